#include "foundation/geometry/LNumeric.h"

#include <cmath>
#include <gtest/gtest.h>

TEST(Numeric, FloatsEqualUsesSingleEpsilon)
{
    const float step23 = std::ldexp(1.0f, -23);
    const float step22 = std::ldexp(1.0f, -22);
    EXPECT_TRUE(FloatsEqual(1.0f, 1.0f + step23));
    EXPECT_TRUE(FloatsEqual(1.0f + step23, 1.0f));
    EXPECT_FALSE(FloatsEqual(1.0f, 1.0f + step22));
    EXPECT_FALSE(FloatsEqual(1.0f + step22, 1.0f));
    // The difference is absolute, not relative.
    EXPECT_FALSE(FloatsEqual(1000.0f, 1000.0f + std::ldexp(1.0f, -13)));
}

TEST(Numeric, IsNearlyZeroTakesNoAbsoluteValue)
{
    EXPECT_TRUE(IsNearlyZero(0.0));
    EXPECT_TRUE(IsNearlyZero(std::ldexp(1.0, -52)));
    EXPECT_FALSE(IsNearlyZero(std::ldexp(1.0, -51)));
    EXPECT_TRUE(IsNearlyZero(-5.0));
}

TEST(Numeric, RoundingGoesHalfAwayFromZero)
{
    struct Case {
        double in;
        double out;
    } cases[] = {
            {2.5, 3.0}, {-2.5, -3.0}, {2.4999, 2.0}, {-0.4, 0.0}, {0.5, 1.0}, {-0.5, -1.0}, {7.0, 7.0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(RoundDouble(c.in), c.out) << c.in;
        EXPECT_EQ(RoundFloat(static_cast<float>(c.in)), c.out) << c.in;
    }
    EXPECT_FALSE(std::signbit(RoundFloat(0.4f)));
}

TEST(Numeric, MinMaxReturnSecondOnEquality)
{
    // +0 and -0 compare equal, so the sign tells which argument came back.
    EXPECT_TRUE(std::signbit(MinFloat(0.0f, -0.0f)));
    EXPECT_FALSE(std::signbit(MinFloat(-0.0f, 0.0f)));
    EXPECT_TRUE(std::signbit(MaxFloat(0.0f, -0.0f)));
    EXPECT_TRUE(std::signbit(MaxDouble(0.0, -0.0)));
    EXPECT_EQ(MinFloat(1.0f, 2.0f), 1.0f);
    EXPECT_EQ(MaxFloat(1.0f, 2.0f), 2.0f);
    EXPECT_EQ(MaxDouble(3.0, -2.0), 3.0);
    EXPECT_EQ(MinUInt64(0xFFFFFFFFFFFFFFFFull, 5u), 5u);
    EXPECT_EQ(MinInt64(-0x7FFFFFFFFFFFFFFFll - 1, 5), -0x7FFFFFFFFFFFFFFFll - 1);
}

TEST(Numeric, Clamp)
{
    struct Case {
        int value, low, high, out;
    } cases[] = {
            {5, 10, 20, 10},
            {25, 10, 20, 20},
            {15, 10, 20, 15},
            {10, 10, 20, 10},
            {20, 10, 20, 20},
            // low wins over high when they cross.
            {5, 10, 0, 10},
            {15, 10, 0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ClampInt(c.value, c.low, c.high), c.out) << c.value;
        EXPECT_EQ(ClampFloat(float(c.value), float(c.low), float(c.high)), float(c.out)) << c.value;
    }
}
