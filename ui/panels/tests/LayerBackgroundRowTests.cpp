#include "ui/panels/LayerBackgroundRow.h"

#include <gtest/gtest.h>

TEST(LayerBackgroundRow, CaptionAndSwatchFollowTheWidth)
{
    struct Case {
        int32_t width, charWidth, rowHeight;
        LRectF caption;
        RECT swatch;
    } cases[] = {
            {200, 7, 36, {7, 7, 146, 29}, {153, 3, 193, 29}},
            {203, 7, 36, {7, 7, 148.4f, 29}, {155, 3, 196, 29}},
            {100, 6, 30, {6, 6, 68, 24}, {74, 3, 94, 24}},
            {10, 7, 36, {7, 7, -6, 29}, {1, 3, 3, 29}}, // nothing is clamped
    };
    for (const Case& c : cases) {
        BackgroundRowGeometry geometry = ComputeBackgroundRowGeometry(c.width, c.charWidth, c.rowHeight);
        EXPECT_FLOAT_EQ(c.caption.left, geometry.caption.left) << c.width;
        EXPECT_FLOAT_EQ(c.caption.top, geometry.caption.top) << c.width;
        EXPECT_FLOAT_EQ(c.caption.right, geometry.caption.right) << c.width;
        EXPECT_FLOAT_EQ(c.caption.bottom, geometry.caption.bottom) << c.width;
        EXPECT_EQ(c.swatch.left, geometry.swatch.left) << c.width;
        EXPECT_EQ(c.swatch.top, geometry.swatch.top) << c.width;
        EXPECT_EQ(c.swatch.right, geometry.swatch.right) << c.width;
        EXPECT_EQ(c.swatch.bottom, geometry.swatch.bottom) << c.width;
    }
    // The caption's right edge keeps its fraction: 0.8 x 203 - 14 is stored as a float, not rounded.
    EXPECT_EQ(static_cast<float>(0.8 * 203 - 14.0), ComputeBackgroundRowGeometry(203, 7, 36).caption.right);

    // A row without an owner dialog measures 6 pixels a character and 13 a line (2.343 lines: 30).
    LayerBackgroundRow row;
    row.Layout(100);
    EXPECT_FLOAT_EQ(6, row.caption.left);
    EXPECT_FLOAT_EQ(68, row.caption.right);
    EXPECT_FLOAT_EQ(24, row.caption.bottom);
    EXPECT_EQ(74, row.swatch.left);
    EXPECT_EQ(3, row.swatch.top);
    EXPECT_EQ(94, row.swatch.right);
    EXPECT_EQ(24, row.swatch.bottom);
}
