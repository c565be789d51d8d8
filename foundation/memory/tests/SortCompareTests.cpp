#include "foundation/memory/SortCompare.h"

#include <gtest/gtest.h>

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
