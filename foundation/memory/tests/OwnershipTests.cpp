#include "foundation/memory/LOwnership.h"
#include "foundation/memory/LSharedRef.h"

#include <gtest/gtest.h>
#include <thread>
#include <vector>

namespace {

struct Probe : LObject {
    static int destroyed;
    ~Probe() override { ++destroyed; }
};
int Probe::destroyed = 0;

struct SharedThing {
    static int destroyed;
    volatile LONG refCount = 0;
    ~SharedThing() { ++destroyed; }
};
int SharedThing::destroyed = 0;

struct CountedOwnership : LCountedObject {
    static int destroyed;
    ~CountedOwnership() override { ++destroyed; }
};
int CountedOwnership::destroyed = 0;

} // namespace

TEST(Ownership, ReplaceGivenTheHeldPointerKeepsItAlive)
{
    Probe::destroyed = 0;
    LObject* held = new Probe;
    ResetOwnedObject(held, held);
    EXPECT_EQ(Probe::destroyed, 0);
    ResetOwnedObject(held, new Probe);
    EXPECT_EQ(Probe::destroyed, 1);

    Probe* typed = new Probe;
    ReplaceOwned(typed, typed);
    EXPECT_EQ(Probe::destroyed, 1);
    ReplaceOwned<Probe>(typed, nullptr);
    EXPECT_EQ(Probe::destroyed, 2);
    EXPECT_EQ(typed, nullptr);

    DeleteOwnedAndClear(held);
    EXPECT_EQ(held, nullptr);
    EXPECT_EQ(Probe::destroyed, 3);
    DeleteOwned<Probe>(nullptr);
}

TEST(Ownership, WindowListDeletesEntriesAndObjects)
{
    Probe::destroyed = 0;
    LOwnedNode* head = nullptr;
    LOwnedObjectNode* first = LOwnedObjectNode::AddToWindow(head, new Probe);
    LOwnedObjectNode* second = LOwnedObjectNode::AddToWindow(head, new Probe);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(head, second); // newest at the head
    EXPECT_EQ(second->next, first);
    DeleteOwnedNodeList(head);
    EXPECT_EQ(head, nullptr);
    EXPECT_EQ(Probe::destroyed, 2);
}

TEST(SharedRefTest, CopyAcquireRelease)
{
    SharedThing::destroyed = 0;
    auto* thing = new SharedThing;
    {
        SharedRef<SharedThing> owner;
        owner.Acquire(thing); // a count of 0 becomes 1
        EXPECT_EQ(thing->refCount, 1);
        SharedRef<SharedThing> other;
        other.Copy(thing);
        EXPECT_EQ(thing->refCount, 2);
        other.Release();
        EXPECT_EQ(other.object, nullptr);
        EXPECT_EQ(SharedThing::destroyed, 0);
        thing->refCount = -3; // a damaged count is taken as fresh by Acquire
        other.Acquire(thing);
        EXPECT_EQ(thing->refCount, 1);
        owner.object = nullptr; // that reference was absorbed by the reset
    }
    EXPECT_EQ(SharedThing::destroyed, 1);
}

TEST(SharedRefTest, CountsAreSafeAcrossThreads)
{
    CountedOwnership::destroyed = 0;
    auto* object = new CountedOwnership; // count 1
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([object] {
            for (int i = 0; i < 10000; ++i) {
                object->AddRef();
                object->Release();
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(object->refCount, 1);
    EXPECT_EQ(CountedOwnership::destroyed, 0);
    EXPECT_EQ(object->Release(), 0);
    EXPECT_EQ(CountedOwnership::destroyed, 1);
}

TEST(Ownership, AssignOwnedObjectMovesBetweenFields)
{
    Probe::destroyed = 0;
    Probe* target = new Probe;
    Probe* source = new Probe;
    Probe* moved = source;
    AssignOwnedObject(target, source);
    EXPECT_EQ(Probe::destroyed, 1); // the object held before
    EXPECT_EQ(target, moved);
    EXPECT_EQ(source, nullptr);

    AssignOwnedObject(target, target); // the same field keeps its object
    EXPECT_EQ(target, moved);
    Probe* alias = target; // two fields naming one object: it survives, the source is emptied
    AssignOwnedObject(target, alias);
    EXPECT_EQ(Probe::destroyed, 1);
    EXPECT_EQ(alias, nullptr);

    AssignOwnedObject(target, source); // an empty source empties the target
    EXPECT_EQ(Probe::destroyed, 2);
    EXPECT_EQ(target, nullptr);
}

TEST(SharedRefTest, CopiesOnManyThreadsRaiseTheCountAtomically)
{
    SharedThing::destroyed = 0;
    auto* thing = new SharedThing;
    SharedRef<SharedThing> owner;
    owner.Acquire(thing);
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([thing] {
            for (int i = 0; i < 10000; ++i) {
                SharedRef<SharedThing> copy;
                copy.Copy(thing);
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(thing->refCount, 1);
    EXPECT_EQ(SharedThing::destroyed, 0);
    owner.Release();
    EXPECT_EQ(SharedThing::destroyed, 1);
}
