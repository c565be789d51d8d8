#include "foundation/geometry/LineGeometry.h"

#include <gtest/gtest.h>

TEST(LineGeometry, PerpendicularOffsetTurnsAQuarterClockwise)
{
    const struct {
        float dx, dy, length;
        float x, y;
    } cases[] = {
            {1, 0, 5, 0, -5}, {-1, 0, 5, 0, 5},   {0, 0, 5, 0, 5},  {0, 1, 5, 5, 0},    {0, -2, 5, -5, 0},
            {3, 4, 5, 4, -3}, {3, -4, 5, -4, -3}, {-3, 4, 5, 4, 3}, {-3, -4, 5, -4, 3}, {6, 8, 10, 8, -6},
    };
    for (const auto& c : cases) {
        const LPointF offset = PerpendicularOffset(c.dx, c.dy, c.length);
        EXPECT_NEAR(c.x, offset.x, 1e-5) << c.dx << "," << c.dy;
        EXPECT_NEAR(c.y, offset.y, 1e-5) << c.dx << "," << c.dy;
    }
}

TEST(LineGeometry, IntersectLinesSolvesVerticalLinesAndRefusesParallelOnes)
{
    const struct {
        LPointF a1, a2, b1, b2;
        bool crosses;
        LPointF at;
    } cases[] = {
            {{0, 0}, {10, 10}, {0, 10}, {10, 0}, true, {5, 5}},
            {{3, -4}, {3, 9}, {0, 1}, {10, 1}, true, {3, 1}},       // vertical first line
            {{0, 0}, {10, 5}, {7, 100}, {7, -3}, true, {7, 3.5f}},  // vertical second line
            {{0, 0}, {10, 10}, {20, 30}, {25, 30}, true, {30, 30}}, // beyond both segments
            {{0, 0}, {10, 10}, {0, 5}, {10, 15}, false, {}},        // parallel
            {{2, 0}, {2, 10}, {5, 0}, {5, 10}, false, {}},          // both vertical
            {{0, 0}, {10, 0}, {20, 0}, {30, 0}, false, {}},         // the same line
            {{1, 1}, {1, 1}, {0, 5}, {10, 5}, false, {}},           // no direction
    };
    for (const auto& c : cases) {
        LPointF out{-99, -99};
        EXPECT_EQ(c.crosses, IntersectLines(c.a1, c.a2, c.b1, c.b2, out)) << c.a1.x << "," << c.a1.y;
        if (c.crosses) {
            EXPECT_NEAR(c.at.x, out.x, 1e-4);
            EXPECT_NEAR(c.at.y, out.y, 1e-4);
        } else {
            EXPECT_EQ(-99.0f, out.x); // untouched
        }
    }
}
