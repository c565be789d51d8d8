#include "testsupport/DibCanvas.h"

#include "graphics/GdipFlat.h"
#include "graphics/LRadialBrush.h"

#include <gtest/gtest.h>

TEST(RadialBrush, BuiltFromCentreAndRadii)
{
    LRadialBrush brush(LPointF{50, 40}, LPointF{5, -5}, 30, 20, LColor{0x0000FF, 255}, LColor{0xFF0000, 128});
    ASSERT_NE(brush.GdipBrush(), nullptr);
    auto* gradient = static_cast<GpPathGradient*>(brush.GdipBrush());
    PointF centre;
    GdipGetPathGradientCenterPoint(gradient, &centre);
    EXPECT_FLOAT_EQ(centre.X, 45);
    EXPECT_FLOAT_EQ(centre.Y, 45);
    ARGB colour = 0;
    GdipGetPathGradientCenterColor(gradient, &colour);
    EXPECT_EQ(colour, 0xFFFF0000u);
    RectF bounds;
    GdipGetPathGradientRect(gradient, &bounds);
    EXPECT_NEAR(bounds.X, 20, 0.01);
    EXPECT_NEAR(bounds.Y, 20, 0.01);
    EXPECT_NEAR(bounds.Width, 60, 0.01);
    EXPECT_NEAR(bounds.Height, 40, 0.01);
    GpWrapMode wrap = WrapModeTile;
    GdipGetPathGradientWrapMode(gradient, &wrap);
    EXPECT_EQ(wrap, WrapModeClamp);

    const LColor colours[3] = {{0, 255}, {0x808080, 255}, {0xFFFFFF, 255}};
    const float positions[3] = {0.0f, 0.75f, 1.0f};
    brush.SetGradientColours(3, colours, positions);
    EXPECT_EQ(brush.LastStatus(), 0);
    INT count = 0;
    GdipGetPathGradientPresetBlendCount(gradient, &count);
    EXPECT_EQ(count, 3);
    brush.SetGradientColours(0, colours, positions);
    EXPECT_EQ(brush.LastStatus(), InvalidParameter);
}

TEST(RadialBrush, FillsFromTheCentreOut)
{
    DibCanvas canvas(40, 40);
    LGraphics context;
    canvas.Attach(context);
    LRadialBrush brush(LPointF{20, 20}, LPointF{0, 0}, 20, 20, LColor{0x0000FF, 255}, LColor{0xFF0000, 255});
    context.FillRect(0, 0, 40, 40, brush);
    const uint32_t centre = canvas.Pixel(20, 20);
    const uint32_t rim = canvas.Pixel(20, 1);
    EXPECT_GT(centre & 0xFF, 200u);    // red at the centre
    EXPECT_GT(rim >> 16 & 0xFF, 200u); // blue at the rim
    context.ReleaseGdip();
}
