// Sorted insertion, removal at an iterator and deletion of the first node of object chains.
#include "foundation/memory/ObjectChainOps.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct Keyed {
    virtual ~Keyed() { ++deleted; }
    Keyed* next = nullptr;
    int32_t key = 0;
    int id = 0;
    static int deleted;
};
int Keyed::deleted = 0;

std::vector<int> Ids(const Keyed* head)
{
    std::vector<int> ids;
    for (; head; head = head->next)
        ids.push_back(head->id);
    return ids;
}

TEST(ObjectChainOps, SortedInsertGoesAfterEqualKeys)
{
    const struct {
        int32_t key;
        std::vector<int> order; // ids after inserting a node with id 9 and this key
    } cases[] = {{2, {1, 2, 3, 9, 4}}, {0, {9, 1, 2, 3, 4}}, {5, {1, 2, 3, 4, 9}}, {1, {1, 9, 2, 3, 4}}};
    for (const auto& c : cases) {
        Keyed nodes[4];
        const int32_t keys[] = {1, 2, 2, 3};
        Keyed* head = nullptr;
        for (int i = 0; i < 4; ++i) {
            nodes[i].key = keys[i];
            nodes[i].id = i + 1;
            InsertObjectSorted(&nodes[i], head, &Keyed::next, &Keyed::key);
        }
        Keyed added;
        added.key = c.key;
        added.id = 9;
        InsertObjectSorted(&added, head, &Keyed::next, &Keyed::key);
        EXPECT_EQ(c.order, Ids(head)) << c.key;
    }
}

TEST(ObjectChainOps, UnlinkAtIteratorAndPopFirst)
{
    Keyed* head = nullptr;
    for (int id = 3; id >= 1; --id) {
        auto* node = new Keyed;
        node->id = id;
        node->next = head;
        head = node;
    }
    Keyed* iterator = head->next;
    Keyed* taken = UnlinkObjectAtIterator(iterator, head, &Keyed::next);
    ASSERT_NE(nullptr, taken);
    EXPECT_EQ(2, taken->id);
    EXPECT_EQ(3, iterator->id);
    EXPECT_EQ((std::vector<int>{1, 3}), Ids(head));
    // A node outside the chain: null, the iterator still moves on.
    Keyed stranger;
    stranger.next = head;
    Keyed* outside = &stranger;
    EXPECT_EQ(nullptr, UnlinkObjectAtIterator(outside, head, &Keyed::next));
    EXPECT_EQ(head, outside);
    Keyed* end = nullptr;
    EXPECT_EQ(nullptr, UnlinkObjectAtIterator(end, head, &Keyed::next));
    delete taken;

    Keyed::deleted = 0;
    PopAndDeleteFirstObject(&head, &Keyed::next);
    EXPECT_EQ(1, Keyed::deleted);
    EXPECT_EQ((std::vector<int>{3}), Ids(head));
    PopAndDeleteFirstObject(&head, &Keyed::next);
    EXPECT_EQ(nullptr, head);
    PopAndDeleteFirstObject(&head, &Keyed::next); // empty: nothing
    PopAndDeleteFirstObject<Keyed>(nullptr, &Keyed::next);
    EXPECT_EQ(2, Keyed::deleted);
}

} // namespace
