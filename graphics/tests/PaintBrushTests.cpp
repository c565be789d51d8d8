#include "graphics/GdipFlat.h"
#include "graphics/LPaint.h"
#include "graphics/PaintBrush.h"

#include "imaging/LImage.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

struct BlendStop {
    ARGB colour;
    float position;
};

// A paint of kind with three stops: red at 0.2, green at 0.5, blue at 0.9, half-transparent green.
void SetThreeStops(LPaint& paint, int32_t kind)
{
    paint.kind = kind;
    paint.geometry[0] = 10;
    paint.geometry[1] = 20;
    paint.geometry[2] = 110;
    paint.geometry[3] = 70;
    paint.SetStopCount(3);
    const float positions[3] = {0.2f, 0.5f, 0.9f};
    const LColor colours[3] = {{0x0000FF, 255}, {0x00FF00, 128}, {0xFF0000, 255}};
    for (uint32_t i = 0; i < 3; ++i) {
        paint.stopPositions.items[i] = positions[i];
        paint.SetStopColor(i, colours[i]);
    }
}

std::vector<BlendStop> LineBlend(GpLineGradient* gradient)
{
    INT count = 0;
    EXPECT_EQ(Ok, GdipGetLinePresetBlendCount(gradient, &count));
    std::vector<ARGB> colours(count);
    std::vector<float> positions(count);
    std::vector<BlendStop> stops;
    if (count > 0 && GdipGetLinePresetBlend(gradient, colours.data(), positions.data(), count) == Ok) {
        for (INT i = 0; i < count; ++i)
            stops.push_back({colours[i], positions[i]});
    }
    return stops;
}

std::vector<BlendStop> PathBlend(GpPathGradient* gradient)
{
    INT count = 0;
    EXPECT_EQ(Ok, GdipGetPathGradientPresetBlendCount(gradient, &count));
    std::vector<ARGB> colours(count);
    std::vector<float> positions(count);
    std::vector<BlendStop> stops;
    if (count > 0 && GdipGetPathGradientPresetBlend(gradient, colours.data(), positions.data(), count) == Ok) {
        for (INT i = 0; i < count; ++i)
            stops.push_back({colours[i], positions[i]});
    }
    return stops;
}

void ExpectStops(const std::vector<BlendStop>& actual, const std::vector<BlendStop>& expected)
{
    ASSERT_EQ(expected.size(), actual.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(expected[i].colour, actual[i].colour) << "stop " << i;
        EXPECT_NEAR(expected[i].position, actual[i].position, 1e-6) << "stop " << i;
    }
}

GpBrushType TypeOf(LBrushHolder* brush)
{
    GpBrushType type = BrushTypeSolidColor;
    EXPECT_EQ(Ok, GdipGetBrushType(brush->GdipBrush(), &type));
    return type;
}

} // namespace

TEST(PaintBrush, SolidPaintGivesASolidFillWithAlpha)
{
    LPaint paint;
    paint.InitSolid(LColor{0x336699, 200});
    LBrushHolder* brush = nullptr;
    MakeBrushFromPaint(paint, brush, 0);
    ASSERT_NE(nullptr, brush);
    ASSERT_EQ(BrushTypeSolidColor, TypeOf(brush));
    ARGB colour = 0;
    GdipGetSolidFillColor(static_cast<GpSolidFill*>(brush->GdipBrush()), &colour);
    EXPECT_EQ(0xC8996633u, colour);
    delete brush;
}

TEST(PaintBrush, LinearStopsArePaddedAtBothEnds)
{
    LPaint paint;
    SetThreeStops(paint, LPaint::KindLinear);
    paint.matrix.Translate(5, 7);
    LBrushHolder* brush = nullptr;
    MakeBrushFromPaint(paint, brush, 0);
    ASSERT_NE(nullptr, brush);
    ASSERT_EQ(BrushTypeLinearGradient, TypeOf(brush));
    auto* gradient = static_cast<GpLineGradient*>(brush->GdipBrush());
    ExpectStops(
            LineBlend(gradient),
            {{0xFFFF0000u, 0.0f}, {0xFFFF0000u, 0.2f}, {0x8000FF00u, 0.5f}, {0xFF0000FFu, 0.9f}, {0xFF0000FFu, 1.0f}});
    GpWrapMode wrap = WrapModeClamp;
    GdipGetLineWrapMode(gradient, &wrap);
    EXPECT_EQ(WrapModeTileFlipXY, wrap);
    GpMatrix* transform = nullptr;
    GdipCreateMatrix(&transform);
    GdipGetLineTransform(gradient, transform);
    REAL elements[6] = {};
    GdipGetMatrixElements(transform, elements);
    GdipDeleteMatrix(transform);
    EXPECT_FLOAT_EQ(5, elements[4]);
    EXPECT_FLOAT_EQ(7, elements[5]);

    // Repeat spreads tile the stops; a second call replaces the brush it was given.
    MakeBrushFromPaint(paint, brush, kPaintSpreadRepeat);
    ASSERT_NE(nullptr, brush);
    GdipGetLineWrapMode(static_cast<GpLineGradient*>(brush->GdipBrush()), &wrap);
    EXPECT_EQ(WrapModeTile, wrap);
    delete brush;
}

TEST(PaintBrush, RadialStopsAreReversedFromTheRim)
{
    LPaint paint;
    SetThreeStops(paint, LPaint::KindRadial);
    LBrushHolder* brush = nullptr;
    MakeBrushFromPaint(paint, brush, 0);
    ASSERT_NE(nullptr, brush);
    ASSERT_EQ(BrushTypePathGradient, TypeOf(brush));
    auto* gradient = static_cast<GpPathGradient*>(brush->GdipBrush());
    RectF bounds;
    GdipGetPathGradientRect(gradient, &bounds);
    EXPECT_NEAR(-100, bounds.X, 0.01); // centre (10, 20), radii 110 and 70
    EXPECT_NEAR(-50, bounds.Y, 0.01);
    EXPECT_NEAR(220, bounds.Width, 0.01);
    EXPECT_NEAR(140, bounds.Height, 0.01);
    ExpectStops(
            PathBlend(gradient),
            {{0xFF0000FFu, 0.0f}, {0xFF0000FFu, 0.1f}, {0x8000FF00u, 0.5f}, {0xFFFF0000u, 0.8f}, {0xFFFF0000u, 1.0f}});
    delete brush;
}

TEST(PaintBrush, PaintsWithoutABrushLeaveNull)
{
    LPaint none;
    LPaint noStops;
    noStops.kind = LPaint::KindLinear;
    LPaint tooManyStops; // a count the arrays cannot hold, as after a failed allocation
    tooManyStops.kind = LPaint::KindRadial;
    tooManyStops.stopCount = 21;
    LImage empty;
    LPaint emptyImage;
    emptyImage.InitImage(empty);
    LPaint unknown;
    unknown.kind = 9;
    for (const LPaint* paint : {&none, &noStops, &tooManyStops, &emptyImage, &unknown}) {
        LBrushHolder* brush = nullptr;
        MakeBrushFromPaint(LPaint().InitSolid(LColor{0, 255}), brush, 0);
        ASSERT_NE(nullptr, brush);
        MakeBrushFromPaint(*paint, brush, 0);
        EXPECT_EQ(nullptr, brush) << "kind " << paint->kind;
    }
}

TEST(PaintBrush, ImagePaintTilesTheImageTurnedByTheMatrix)
{
    LImage picture;
    picture.Create(0, 4, 4);
    ASSERT_TRUE(picture.IsValid());
    LPaint paint;
    paint.InitImage(picture);
    paint.matrix.Rotate(0.5f);
    LBrushHolder* brush = nullptr;
    MakeBrushFromPaint(paint, brush, 0);
    ASSERT_NE(nullptr, brush);
    ASSERT_EQ(BrushTypeTextureFill, TypeOf(brush));
    GpMatrix* transform = nullptr;
    GdipCreateMatrix(&transform);
    GdipGetTextureTransform(static_cast<GpTexture*>(brush->GdipBrush()), transform);
    REAL elements[6] = {};
    GdipGetMatrixElements(transform, elements);
    GdipDeleteMatrix(transform);
    EXPECT_NEAR(std::cos(0.5), elements[0], 1e-5);
    EXPECT_NEAR(std::sin(0.5), elements[1], 1e-5);
    delete brush;
}
