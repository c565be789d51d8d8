#include "foundation/memory/LOptionalValue.h"

#include <gtest/gtest.h>

TEST(LOptionalValue, SetClearAndCopyKeepCellsOfTheirOwn)
{
    LOptionalValue value;
    EXPECT_FALSE(value.HasValue());
    EXPECT_EQ(7.0f, value.Get(7.0f));

    value.Set(2.5f);
    ASSERT_TRUE(value.HasValue());
    EXPECT_EQ(2.5f, value.Get());

    LOptionalValue copy(value);
    EXPECT_EQ(2.5f, copy.Get());
    EXPECT_NE(value.GetCell(), copy.GetCell());
    copy.Set(4.0f);
    EXPECT_EQ(2.5f, value.Get());

    LOptionalValue empty;
    empty.CopyTo(copy);
    EXPECT_FALSE(copy.HasValue());
    copy = value;
    EXPECT_EQ(2.5f, copy.Get());
    copy = copy;
    EXPECT_EQ(2.5f, copy.Get());

    value.Clear();
    EXPECT_FALSE(value.HasValue());
    EXPECT_EQ(nullptr, value.GetCell());
}
