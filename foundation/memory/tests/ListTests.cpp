#include "foundation/memory/LKeyedLists.h"
#include "foundation/memory/LList.h"
#include "foundation/memory/LMemory.h"
#include "foundation/memory/LObjectChain.h"
#include "foundation/memory/LOwnership.h"
#include "foundation/text/LString.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

struct IntNode : LListNode {
    int32_t key;
    int32_t tag;
};

IntNode* MakeNode(int32_t key, int32_t tag = 0)
{
    auto* node = static_cast<IntNode*>(LMalloc(sizeof(IntNode)));
    node->next = nullptr;
    node->key = key;
    node->tag = tag;
    return node;
}

std::vector<int32_t> Keys(const LList& list)
{
    std::vector<int32_t> keys;
    for (LListNode* walk = list.head; walk; walk = walk->next)
        keys.push_back(static_cast<IntNode*>(walk)->key);
    return keys;
}

std::vector<int32_t> Tags(const LList& list)
{
    std::vector<int32_t> tags;
    for (LListNode* walk = list.head; walk; walk = walk->next)
        tags.push_back(static_cast<IntNode*>(walk)->tag);
    return tags;
}

int32_t KeyOf(const LListNode* node)
{
    return static_cast<const IntNode*>(node)->key;
}

int CompareKeys(const void* a, const void* b)
{
    const int32_t ka = KeyOf(*static_cast<LListNode* const*>(a));
    const int32_t kb = KeyOf(*static_cast<LListNode* const*>(b));
    return ka < kb ? -1 : ka > kb ? 1 : 0;
}

// A list of nodes with the keys given, in order.
void Build(LList& list, std::initializer_list<int32_t> keys)
{
    for (int32_t key : keys)
        list.Append(MakeNode(key));
}

} // namespace

TEST(List, AppendCountAndIndex)
{
    LList list;
    EXPECT_EQ(list.GetCount(), 0u);
    EXPECT_EQ(list.GetLast(), nullptr);
    Build(list, {1, 2, 3});
    EXPECT_EQ(list.GetCount(), 3u);
    EXPECT_EQ(KeyOf(list.GetAt(0)), 1);
    EXPECT_EQ(KeyOf(list.GetAt(2)), 3);
    EXPECT_EQ(list.GetAt(3), nullptr);
    EXPECT_EQ(list.GetLast(), list.tail);

    // A list that keeps no tail finds its last node by walking.
    LList headOnly{list.head, nullptr};
    EXPECT_EQ(KeyOf(headOnly.GetLast()), 3);

    LListNode* cursor = list.head;
    int steps = 0;
    while (LList::Advance(cursor))
        ++steps;
    EXPECT_EQ(steps, 2);
    EXPECT_FALSE(LList::Advance(cursor));
    list.FreeAll();
    EXPECT_EQ(list.head, nullptr);
    EXPECT_EQ(list.tail, nullptr);
}

TEST(List, RemoveFixesHeadAndTail)
{
    LList list;
    Build(list, {1, 2, 3});
    LListNode* cursor = list.tail;
    LListNode* removed = list.RemoveAtCursor(cursor);
    EXPECT_EQ(KeyOf(removed), 3);
    EXPECT_EQ(cursor, nullptr);
    EXPECT_EQ(KeyOf(list.tail), 2);
    LFree(removed);

    cursor = list.head;
    removed = list.RemoveAtCursor(cursor);
    EXPECT_EQ(KeyOf(removed), 1);
    EXPECT_EQ(cursor, list.head);
    EXPECT_EQ(list.head, list.tail);
    LFree(removed);

    // A cursor on a node of another list removes nothing.
    LList other;
    Build(other, {9});
    cursor = other.head;
    EXPECT_EQ(list.RemoveAtCursor(cursor), nullptr);
    EXPECT_EQ(list.GetCount(), 1u);

    // The head-only form.
    LListNode* head = list.head;
    cursor = head;
    EXPECT_EQ(UnlinkNodeAtIterator(head, cursor), list.head);
    EXPECT_EQ(head, nullptr);
    LFree(list.head);
    other.FreeAll();

    LList three;
    Build(three, {4, 5, 6});
    LListNode* last = three.RemoveLast();
    EXPECT_EQ(KeyOf(last), 6);
    EXPECT_EQ(KeyOf(three.tail), 5);
    LFree(last);
    three.FreeFirst();
    EXPECT_EQ(Keys(three), std::vector<int32_t>({5}));
    three.FreeFirst();
    EXPECT_EQ(three.head, nullptr);
    EXPECT_EQ(three.tail, nullptr);
    three.FreeFirst(); // empty: nothing
}

TEST(List, InsertBefore)
{
    LList list;
    Build(list, {1, 3});
    list.InsertBefore(MakeNode(0), nullptr);
    list.InsertBefore(MakeNode(2), list.GetAt(2));
    IntNode stranger{};
    list.InsertBefore(MakeNode(4), &stranger); // not in the list: at the end
    EXPECT_EQ(Keys(list), std::vector<int32_t>({0, 1, 2, 3, 4}));
    EXPECT_EQ(KeyOf(list.tail), 4);
    list.FreeAll();

    LList empty;
    empty.InsertBefore(MakeNode(7), nullptr);
    EXPECT_EQ(empty.GetLast(), empty.head);
    empty.FreeAll();
}

TEST(List, SortedInsertsKeepEqualKeysInInsertionOrder)
{
    LList list;
    const int32_t keys[] = {5, 1, 5, 3, 1, 9};
    for (int i = 0; i < 6; ++i)
        list.InsertSortedByInt(MakeNode(keys[i], i), KeyOf);
    EXPECT_EQ(Keys(list), std::vector<int32_t>({1, 1, 3, 5, 5, 9}));
    EXPECT_EQ(Tags(list), std::vector<int32_t>({1, 4, 3, 0, 2, 5}));
    EXPECT_EQ(KeyOf(list.tail), 9);
    list.FreeAll();
}

namespace {

struct TextNode : LListNode {
    LString name;
    int tag;
};

const LString& NameOf(const LListNode* node)
{
    return static_cast<const TextNode*>(node)->name;
}

} // namespace

TEST(List, InsertSortedByTextIsOrdinal)
{
    LList list;
    const wchar_t* names[] = {L"b", L"a", L"B", L"a", nullptr};
    for (int i = 0; i < 5; ++i) {
        auto* node = new TextNode;
        node->next = nullptr;
        node->name.Assign(names[i]);
        node->tag = i;
        list.InsertSortedByText(node, NameOf);
    }
    std::vector<std::wstring> order;
    std::vector<int> tags;
    for (LListNode* walk = list.head; walk; walk = walk->next) {
        order.push_back(NameOf(walk).Text());
        tags.push_back(static_cast<TextNode*>(walk)->tag);
    }
    // A null name sorts as "", then 'B' (0x42) before 'a' (0x61); the later 'a' after the first.
    EXPECT_EQ(order, std::vector<std::wstring>({L"", L"B", L"a", L"a", L"b"}));
    EXPECT_EQ(tags, std::vector<int>({4, 2, 1, 3, 0}));
    while (list.head) {
        LListNode* cursor = list.head;
        delete static_cast<TextNode*>(list.RemoveAtCursor(cursor));
    }
}

TEST(List, SortAndCopy)
{
    LList list;
    Build(list, {4, 2, 8, 1});
    ASSERT_TRUE(list.Sort(CompareKeys));
    EXPECT_EQ(Keys(list), std::vector<int32_t>({1, 2, 4, 8}));
    EXPECT_EQ(KeyOf(list.tail), 8);
    EXPECT_EQ(list.tail->next, nullptr);

    LList copy;
    Build(copy, {99});
    copy.CopyFrom(list, sizeof(IntNode));
    EXPECT_EQ(Keys(copy), Keys(list));
    EXPECT_NE(copy.head, list.head);

    LList single;
    Build(single, {3});
    LListNode* before = single.head;
    EXPECT_TRUE(single.Sort(CompareKeys));
    EXPECT_EQ(single.head, before);
    list.FreeAll();
    copy.FreeAll();
    single.FreeAll();
}

namespace {

// A polymorphic record: the link is not the first word.
struct Shape {
    static int destroyed;
    Shape* next = nullptr;
    int id = 0;
    virtual ~Shape() { ++destroyed; }
};
int Shape::destroyed = 0;

struct Circle : Shape {
    ~Circle() override { ++destroyed; }
};

} // namespace

TEST(ObjectChain, CountAppendRemoveAndDelete)
{
    Shape* head = nullptr;
    for (int i = 0; i < 3; ++i) {
        Shape* shape = i == 1 ? new Circle : new Shape;
        shape->id = i;
        shape->next = reinterpret_cast<Shape*>(0x1); // cleared by the append
        AppendLinkedNode(head, shape, &Shape::next);
    }
    EXPECT_EQ(CountObjectChain(head, &Shape::next), 3u);
    Shape* cursor = head;
    EXPECT_TRUE(AdvanceObjectChainIterator(cursor, &Shape::next));
    EXPECT_EQ(cursor->id, 1);
    Shape* ending = cursor->next;
    EXPECT_FALSE(AdvanceObjectChainIterator(ending, &Shape::next)); // reaches the end
    EXPECT_FALSE(AdvanceObjectChainIterator(ending, &Shape::next)); // already there
    EXPECT_EQ(nullptr, ending);

    Shape* last = RemoveLastInChain(head, &Shape::next);
    EXPECT_EQ(last->id, 2);
    EXPECT_EQ(CountObjectChain(head, &Shape::next), 2u);
    delete last;

    Shape::destroyed = 0;
    DeleteObjectChain(head, &Shape::next);
    EXPECT_EQ(head, nullptr);
    EXPECT_EQ(Shape::destroyed, 3); // the circle runs both destructors
}

TEST(KeyedLists, SetReplacesOrPushesAtHead)
{
    LKeyedList<int> numbers;
    EXPECT_TRUE(numbers.Set(1, 10));
    EXPECT_TRUE(numbers.Set(2, 20));
    EXPECT_TRUE(numbers.Set(1, 11));
    EXPECT_EQ(numbers.head->key, 2u);
    EXPECT_EQ(numbers.FindNode(1)->value, 11);
    EXPECT_EQ(numbers.FindNode(3), nullptr);

    LKeyedPointerList named;
    void* first = LMalloc(8);
    void* second = LMalloc(8);
    EXPECT_TRUE(named.Set(L"Mutex", first));
    EXPECT_TRUE(named.Set(L"mutex", second)); // case matters: a second node
    EXPECT_EQ(named.Find(L"Mutex"), first);
    EXPECT_TRUE(named.Set(L"Mutex", first)); // same pointer: kept alive
    EXPECT_EQ(named.Find(L"Mutex"), first);
    void* third = LMalloc(8);
    EXPECT_TRUE(named.Set(L"Mutex", third)); // frees first
    EXPECT_EQ(named.Find(L"Mutex"), third);

    const std::wstring longKey(300, L'k');
    EXPECT_TRUE(named.Set(longKey.c_str(), nullptr));
    EXPECT_EQ(std::wcslen(named.head->key), 259u);
}

namespace {

struct Counted : LObject {
    static int destroyed;
    ~Counted() override { ++destroyed; }
};
int Counted::destroyed = 0;

} // namespace

TEST(KeyedLists, NamedListDestroysReplacedObjects)
{
    Counted::destroyed = 0;
    {
        LNamedList list;
        auto* a = new Counted;
        EXPECT_TRUE(list.Set("brush", a));
        EXPECT_TRUE(list.Set("brush", a)); // the same object stays alive
        EXPECT_EQ(Counted::destroyed, 0);
        EXPECT_TRUE(list.Set("brush", new Counted));
        EXPECT_EQ(Counted::destroyed, 1);
        EXPECT_TRUE(list.Set("pen", new Counted));
        EXPECT_STREQ(list.head->name, "pen");
    }
    EXPECT_EQ(Counted::destroyed, 3);
}

TEST(KeyedLists, IndexedListIsOneBased)
{
    struct Payload {
        int a;
        int b;
    };
    LIndexedList<Payload> list;
    EXPECT_TRUE(list.Append(Payload{1, 2}, 7));
    EXPECT_TRUE(list.Append(Payload{3, 4}, 8));
    EXPECT_EQ(list.count, 2u);
    Payload out{0, 0};
    EXPECT_TRUE(list.GetAt(2, out));
    EXPECT_EQ(out.a, 3);
    EXPECT_EQ(list.GetAt(2)->value, 8u);
    EXPECT_EQ(list.GetAt(2)->reserved[15], 0);
    EXPECT_FALSE(list.GetAt(3, out));
    EXPECT_EQ(list.GetAt(0), nullptr);
    EXPECT_EQ(list.GetAt(1)->payload.b, 2);
}
