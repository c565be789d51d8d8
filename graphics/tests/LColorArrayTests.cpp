#include "graphics/LColorArray.h"

#include <gtest/gtest.h>

TEST(LColorArray, ResizeKeepsEntriesAndAFailureLeavesItEmpty)
{
    LColorArray colours;
    ASSERT_TRUE(colours.Resize(2));
    colours[0] = LColor{0x112233, 9};
    ASSERT_TRUE(colours.Resize(5));
    EXPECT_EQ((LColor{0x112233, 9}), colours[0]);
    EXPECT_EQ((LColor{0, 255}), colours[4]);
    EXPECT_EQ(5u, colours.capacity);
    // More than 4 GB of colours cannot be had: capacity 0, not the request.
    EXPECT_FALSE(colours.Resize(0xFFFFFFFFu));
    EXPECT_EQ(0u, colours.count);
    EXPECT_EQ(0u, colours.capacity);
    EXPECT_EQ(nullptr, colours.items);
}

TEST(LColorArray, AssignTakesCountCapacityAndColours)
{
    LColorArray source;
    ASSERT_TRUE(source.Resize(3));
    source[2] = LColor{0xABCDEF, 1};
    source.count = 2;
    LColorArray copy;
    ASSERT_TRUE(copy.Assign(source));
    EXPECT_EQ(2u, copy.count);
    EXPECT_EQ(3u, copy.capacity);
    EXPECT_EQ((LColor{0xABCDEF, 1}), copy[2]);
    EXPECT_NE(source.items, copy.items);
}
