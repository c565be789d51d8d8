#include "foundation/memory/SortCompare.h"

#include "foundation/memory/LList.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

namespace {

struct Item {
    int rank;
};

bool LowerRankFirst(const Item& a, const Item& b)
{
    return a.rank < b.rank;
}

} // namespace

TEST(CompareForSort, OneWhenThePredicateHoldsOtherwiseMinusOne)
{
    struct Case {
        int a, b, expected;
    } cases[] = {
            {1, 2, 1}, {2, 1, -1}, {3, 3, -1}, // equal records never compare as 0
    };
    for (const Case& c : cases) {
        const Item a{c.a}, b{c.b};
        const Item* pa = &a;
        const Item* pb = &b;
        EXPECT_EQ((CompareForSort<Item, LowerRankFirst>(&pa, &pb)), c.expected) << c.a << " " << c.b;
    }
}

TEST(CompareInt, ThreeWayAndTheDescendingSort)
{
    const int32_t values[] = {-5, 0, 7, 7};
    EXPECT_EQ(CompareInt(&values[0], &values[1]), -1);
    EXPECT_EQ(CompareInt(&values[2], &values[1]), 1);
    EXPECT_EQ(CompareInt(&values[2], &values[3]), 0);
    EXPECT_EQ(CompareIntDescending(&values[0], &values[1]), 1);

    int32_t zooms[] = {25, 100, 5, 75, 50};
    std::qsort(zooms, 5, sizeof(zooms[0]), CompareIntDescending);
    const int32_t expected[] = {100, 75, 50, 25, 5};
    EXPECT_EQ(std::memcmp(zooms, expected, sizeof(zooms)), 0);
}

TEST(CompareTextNodes, SortsListNodesByTheirTextAsUnsignedBytes)
{
    struct TextNode {
        LListNode link;
        char text[8];
    };
    TextNode b{{nullptr}, "b=2"}, a{{nullptr}, "a=1"}, high{{nullptr}, "\xe9"}, a2{{nullptr}, "a=1"};
    const LListNode* pa = &a.link;
    const LListNode* pb = &b.link;
    const LListNode* pHigh = &high.link;
    const LListNode* pa2 = &a2.link;
    EXPECT_EQ(CompareTextNodes(&pa, &pb), -1);
    EXPECT_EQ(CompareTextNodes(&pb, &pa), 1);
    EXPECT_EQ(CompareTextNodes(&pHigh, &pb), 1); // bytes above 127 sort after ASCII
    EXPECT_EQ(CompareTextNodes(&pa, &pa2), 0);   // equal texts compare equal, in both orders
    EXPECT_EQ(CompareTextNodes(&pa2, &pa), 0);

    LList list;
    list.head = &b.link;
    b.link.next = &high.link;
    high.link.next = &a.link;
    a.link.next = nullptr;
    ASSERT_TRUE(list.Sort(CompareTextNodes));
    EXPECT_EQ(list.head, &a.link);
    EXPECT_EQ(a.link.next, &b.link);
    EXPECT_EQ(b.link.next, &high.link);
}
