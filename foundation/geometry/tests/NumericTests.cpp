#include "foundation/geometry/LNumeric.h"

#include <cmath>
#include <cstdint>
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

TEST(Numeric, Gcd64FollowsEuclid)
{
    EXPECT_EQ(6, Gcd64(54, 24));
    EXPECT_EQ(7, Gcd64(7, 0));
    EXPECT_EQ(0, Gcd64(0, 0));
    EXPECT_EQ(5, Gcd64(0, 5));
    EXPECT_EQ(-1, Gcd64(INT64_MIN, -1)); // no overflow on the smallest value
}

TEST(Numeric, ApproximateFractionIsExactWithinTheLimitElseTheBestConvergent)
{
    const struct {
        uint64_t numerator, denominator;
        uint32_t wantNumerator, wantDenominator;
        bool exact;
    } cases[] = {
            {1, 3, 1, 3, true},
            {300, 100, 3, 1, true},
            {5, 0, 0, 1, true}, // no denominator
            {0, 7, 0, 1, true},
            {1001000, 1, 1001000, 1, true},  // at the limit
            {1001001, 1001000, 1, 1, false}, // just past it
            {314159265, 100000000, 411357, 130939, false},
            {5000000000ull, 1, 1001000, 1, false}, // above every representable value
            {UINT64_MAX, UINT64_MAX - 1, 1, 1, false},
    };
    for (const auto& c : cases) {
        uint32_t numerator = 99, denominator = 99;
        EXPECT_EQ(c.exact, ApproximateFraction(c.numerator, c.denominator, numerator, denominator)) << c.numerator;
        EXPECT_EQ(c.wantNumerator, numerator) << c.numerator << "/" << c.denominator;
        EXPECT_EQ(c.wantDenominator, denominator) << c.numerator << "/" << c.denominator;
    }
}

TEST(Numeric, DoubleToFraction)
{
    const struct {
        double value;
        int32_t numerator, denominator;
    } cases[] = {
            {0.5, 1, 2},       {3.14159265, 411357, 130939},
            {1.0 / 3.0, 1, 3}, {0.1, 1, 10},
            {72.0, 72, 1},     {2.54, 127, 50},
            {0.0, 0, 1},       {NAN, 0, 0},
            {INFINITY, 1, 0},  {-INFINITY, -1, 0},
            {-0.5, -1, 2},     {1e30, 1001000, 1},
    };
    for (const auto& c : cases) {
        const LFraction fraction = DoubleToFraction(c.value);
        EXPECT_EQ(c.numerator, fraction.numerator) << c.value;
        EXPECT_EQ(c.denominator, fraction.denominator) << c.value;
    }
}
