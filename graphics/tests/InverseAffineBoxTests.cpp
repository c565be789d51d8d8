// A device box taken back through an affine map: the bounds of its four corners in the map's source.
#include "graphics/InverseAffineBox.h"

#include <gtest/gtest.h>

#include <cmath>

TEST(InverseAffineBox, BoundsOfTheCornersTakenBack)
{
    struct Box {
        double left, top, right, bottom;
    };
    const struct {
        const char* name;
        AffineMap2D map;
        Box device;
        Box source;
    } cases[] = {
            // Twice the size, moved by (10, 20).
            {"scale and move", {2, 0, 0, 2, 10, 20}, {10, 20, 30, 40}, {0, 0, 10, 10}},
            // A quarter turn: (u, v) goes to (-v, u).
            {"quarter turn", {0, 1, -1, 0, 0, 0}, {0, 0, 10, 20}, {0, -10, 20, 0}},
            // Mirrored across x = 0.
            {"mirror", {-1, 0, 0, 1, 0, 0}, {0, 0, 30, 20}, {-30, 0, 0, 20}},
            // Sheared: the corners of the device box are not the corners of the source box.
            {"shear", {1, 0, 1, 1, 0, 0}, {0, 0, 10, 10}, {-10, 0, 10, 10}},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        Box out = {};
        ASSERT_TRUE(InverseAffineBox(row.map, row.device.left, row.device.top, row.device.right, row.device.bottom,
                                     out.left, out.top, out.right, out.bottom));
        EXPECT_NEAR(out.left, row.source.left, 1e-9);
        EXPECT_NEAR(out.top, row.source.top, 1e-9);
        EXPECT_NEAR(out.right, row.source.right, 1e-9);
        EXPECT_NEAR(out.bottom, row.source.bottom, 1e-9);
    }
}

TEST(InverseAffineBox, AMapThatCannotBeInvertedLeavesTheOutValues)
{
    const AffineMap2D maps[] = {
            {0, 0, 0, 0, 5, 5}, {1, 2, 2, 4, 0, 0}, {NAN, 0, 0, 1, 0, 0}, {INFINITY, 0, 0, 1, 0, 0}};
    for (const AffineMap2D& map : maps) {
        double l = 7, t = 7, r = 7, b = 7;
        EXPECT_FALSE(InverseAffineBox(map, 0, 0, 10, 10, l, t, r, b));
        EXPECT_EQ(l + t + r + b, 28.0);
    }
}
