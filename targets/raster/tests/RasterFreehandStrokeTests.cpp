// The raster target's freehand strokes and pen fills, checked by probes of small renderings, and the
// stroke elements drawn through it.
#include "targets/raster/RasterTarget.h"
#include "targets/raster/tests/RasterTestSupport.h"

#include "document/drawing/CustomBrushStamp.h"
#include "document/drawing/DrawingRecords.h"
#include "document/paths/EditablePath.h"
#include "document/paths/PathPoint.h"
#include "elements/freehand/PaintedStrokes.h"
#include "elements/freehand/PenStroke.h"
#include "imaging/PixelFormat.h"
#include "imaging/brush/CustomBrushStyle.h"

#include "testsupport/GdiplusSession.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

namespace {

const bool kGdiplusRasterFreehandStroke = RegisterGdiplusSession();

std::unique_ptr<RasterTarget> Cleared(int width, int height)
{
    auto target = std::make_unique<RasterTarget>(width, height);
    int status = -1;
    target->DrawBackground(&status, 0);
    return target;
}

// A straight path of anchors with their control points on them.
struct StraightPath {
    EditablePath path{200, 100};

    explicit StraightPath(const std::vector<LPointF>& points)
    {
        for (const LPointF& p : points)
            path.AddPoint(PathPoint::NewAt(p), false, false);
    }
    PathPoint* First() const { return path.First(); }
};

StrokeRenderParams Params(float width, uint32_t colour, uint8_t alpha, const LRectF& bounds)
{
    StrokeRenderParams params;
    params.fill.strokeWidth = width;
    params.fill.bounds = bounds;
    params.fill.stroke = PaintValue::FromColour(LColor{colour, alpha});
    return params;
}

TEST(RasterFreehandStroke, WhichTipsDraw)
{
    StraightPath line({{10, 20}, {90, 20}});
    struct Case {
        int tip;
        float width;
        int status;
    };
    for (const Case& c :
         {Case{5, 4, 2}, Case{6, 4, 2}, Case{10, 4, 2}, Case{-1, 4, 2}, Case{12, 4, 2}, Case{5, 1, 0}, Case{0, 4, 0},
          Case{3, 4, 0}, Case{4, 4, 0}, Case{7, 4, 0}, Case{9, 4, 0}, Case{1, 4, 0}, Case{11, 4, 0}}) {
        auto target = Cleared(100, 40);
        StrokeRenderParams params = Params(c.width, 0x0000FF, 255, {10, 20 - c.width / 2, 90, 20 + c.width / 2});
        int status = -1;
        EXPECT_EQ(c.status, target->DrawFreehandStroke(&status, nullptr, c.tip, line.First(), &params, nullptr))
                << "tip " << c.tip << " width " << c.width;
        EXPECT_EQ(c.status, status);
        // Whatever draws, draws on the line: width 1.0 goes through the smooth renderer.
        if (c.status == 0 && c.tip != 3 && c.tip != 4 && c.tip != 7 && c.tip != 9) {
            EXPECT_GT(AlphaAt(*target->GetImage(), 50, 20), 0) << "tip " << c.tip;
        }
    }
}

TEST(RasterFreehandStroke, MarkerSquaresCoverTheStroke)
{
    StraightPath line({{10, 20}, {90, 20}});
    auto target = Cleared(120, 60);
    StrokeRenderParams params = Params(10, 0x00FF00, 255, {5, 15, 95, 25});
    int status = -1;
    ASSERT_EQ(0, target->DrawFreehandStroke(&status, nullptr, 8, line.First(), &params, nullptr));
    LImage& image = *target->GetImage();
    EXPECT_EQ(255, AlphaAt(image, 50, 20));
    EXPECT_TRUE(PixelsNear(PixelAt(image, 50, 20), 0xFF00FF00u, 2));
    EXPECT_EQ(0, AlphaAt(image, 50, 30));
    EXPECT_EQ(0, AlphaAt(image, 100, 20));
}

TEST(RasterFreehandStroke, TexturedTipsRenderTheSameTwice)
{
    StraightPath line({{10, 30}, {60, 40}, {110, 20}});
    for (int tip : {3, 4, 7, 9}) {
        std::vector<uint8_t> first;
        for (int round = 0; round < 2; ++round) {
            auto target = Cleared(140, 60);
            StrokeRenderParams params = Params(12, 0x336699, 200, {10, 20, 110, 40});
            params.seed = 5;
            int status = -1;
            ASSERT_EQ(0, target->DrawFreehandStroke(&status, nullptr, tip, line.First(), &params, nullptr));
            LImage& image = *target->GetImage();
            std::vector<uint8_t> pixels(image.GetPixels(), image.GetPixels() + image.rowStride0 * 60);
            if (round == 0)
                first = pixels;
            else
                EXPECT_TRUE(first == pixels) << "tip " << tip;
        }
    }
}

TEST(RasterFreehandStroke, AClickOfATexturedTipIsAWholeDot)
{
    // One anchor: what a click with the brush, crayon or pencil hands over.
    StraightPath click({{40, 30}});
    for (int tip : {3, 7, 9}) {
        auto target = Cleared(80, 60);
        StrokeRenderParams params = Params(10, 0x2040C0, 255, {40, 30, 40, 30});
        int status = -1;
        ASSERT_EQ(0, target->DrawFreehandStroke(&status, nullptr, tip, click.First(), &params, nullptr)) << tip;
        LImage& image = *target->GetImage();
        for (LPointF p : {LPointF{40, 30}, LPointF{37, 30}, LPointF{40, 33}, LPointF{43, 28}}) {
            EXPECT_EQ(255, AlphaAt(image, static_cast<int>(p.x), static_cast<int>(p.y))) << "tip " << tip;
            EXPECT_TRUE(PixelsNear(PixelAt(image, static_cast<int>(p.x), static_cast<int>(p.y)), 0xFFC04020u, 2))
                    << "tip " << tip;
        }
        EXPECT_EQ(0, AlphaAt(image, 47, 30)) << "tip " << tip;
        EXPECT_EQ(0, AlphaAt(image, 40, 37)) << "tip " << tip;
    }
}

TEST(RasterFreehandStroke, SoftnessBlursTheEdge)
{
    StraightPath line({{10, 30}, {90, 30}});
    auto hard = Cleared(100, 60);
    auto soft = Cleared(100, 60);
    StrokeRenderParams params = Params(6, 0xFFFFFF, 255, {10, 27, 90, 33});
    int status = -1;
    ASSERT_EQ(0, hard->DrawFreehandStroke(&status, nullptr, 0, line.First(), &params, nullptr));
    params.softness = 4;
    ASSERT_EQ(0, soft->DrawFreehandStroke(&status, nullptr, 0, line.First(), &params, nullptr));
    EXPECT_EQ(0, AlphaAt(*hard->GetImage(), 50, 36));
    EXPECT_GT(AlphaAt(*soft->GetImage(), 50, 36), 0);
    EXPECT_LT(AlphaAt(*soft->GetImage(), 50, 30), 255);
}

TEST(RasterFreehandStroke, PressureNarrowsTheStamps)
{
    StraightPath line({{10, 30}, {90, 30}});
    const int32_t samples[2] = {0, 0};
    line.path.SetPressureSamples(samples, 2, 1024);
    auto target = Cleared(100, 60);
    StrokeRenderParams params = Params(20, 0xFFFFFF, 255, {10, 20, 90, 40});
    int status = -1;
    ASSERT_EQ(0, target->DrawFreehandStroke(&status, nullptr, 8, line.First(), &params, line.path.pressure));
    // Half the pressure range gives half the width: squares of side 10.
    EXPECT_EQ(255, AlphaAt(*target->GetImage(), 50, 30));
    EXPECT_EQ(0, AlphaAt(*target->GetImage(), 50, 37));
}

TEST(RasterFreehandFill, TranslucentOutlineKeepsTheFillOut)
{
    StraightPath square({{10, 10}, {50, 10}, {50, 50}, {10, 50}});
    const PaintValue fill = PaintValue::FromColour(LColor{0x0000FF, 255});
    LPenStyle pen;
    for (uint8_t alpha : {255, 128}) {
        auto target = Cleared(60, 60);
        PaintValue stroke = PaintValue::FromColour(LColor{0, alpha});
        PaintValue paint = fill;
        int status = -1;
        ASSERT_EQ(0, target->FillFreehandShape(&status, nullptr, square.First(), 8, &stroke, &paint, {10, 10, 50, 50},
                                               pen));
        EXPECT_EQ(255, AlphaAt(*target->GetImage(), 30, 30));
        EXPECT_EQ(alpha == 255 ? 255 : 0, AlphaAt(*target->GetImage(), 12, 30)) << int(alpha);
        EXPECT_EQ(0, AlphaAt(*target->GetImage(), 55, 30));
    }
    auto target = Cleared(10, 10);
    int status = -1;
    EXPECT_EQ(2, target->FillFreehandShape(&status, nullptr, square.First(), 1, nullptr, nullptr, {}, pen));
}

TEST(RasterFreehandStroke, StrokeElementsRenderThroughTheTarget)
{
    EditablePath drawn(200, 100);
    for (LPointF p : {LPointF{10, 20}, LPointF{90, 20}})
        drawn.AddPoint(PathPoint::NewAt(p), false, false);
    MarkerProperties marker;
    marker.size = 10;
    marker.colour = 0x00FF00;
    marker.smoothing = 0;
    MarkerStroke element(marker, new EditablePath(drawn));
    auto target = Cleared(120, 60);
    target->SetElementTile(false);
    int status = -1;
    EXPECT_EQ(0, element.DrawVector(&status, nullptr, target.get()));
    EXPECT_EQ(255, AlphaAt(*target->GetImage(), 50, 20));
    EXPECT_EQ(0, AlphaAt(*target->GetImage(), 50, 30));
    EXPECT_EQ(0, AlphaAt(*target->GetImage(), 100, 20));

    PenProperties pen;
    pen.width = 4;
    pen.smoothing = 0;
    pen.stroke = PaintValue::FromColour(LColor{0xFF0000, 255});
    PenStroke stroke(pen, new EditablePath(drawn));
    auto penTarget = Cleared(120, 60);
    penTarget->SetElementTile(false);
    EXPECT_EQ(0, stroke.DrawVector(&status, nullptr, penTarget.get()));
    EXPECT_EQ(255, AlphaAt(*penTarget->GetImage(), 50, 20));
    EXPECT_EQ(0, AlphaAt(*penTarget->GetImage(), 50, 26));
}

// An opaque picture of the colours, one column each.
void Columns(LImage& image, const std::vector<uint32_t>& colours, int height)
{
    image.Create(kPixelFormatBGRA32, static_cast<int32_t>(colours.size()), height);
    for (int y = 0; y < height; ++y)
        for (size_t x = 0; x < colours.size(); ++x)
            SetPixelAt(image, static_cast<int>(x), y, colours[x]);
}

TEST(CustomBrushStamp, FlipsAndRoundness)
{
    LImage picture;
    Columns(picture, {0xFFFF0000u, 0xFF0000FFu}, 4);
    CustomBrushStyle style;
    style.stampImage = nullptr; // no picture to stamp
    LImage out;
    EXPECT_FALSE(PrepareCustomBrushStamp(style, out));
    EXPECT_FALSE(out.IsValid());
    style.stampImage = &picture;
    ASSERT_TRUE(PrepareCustomBrushStamp(style, out));
    EXPECT_EQ(0xFFFF0000u, PixelAt(out, 0, 0));
    style.flipHorizontally = true;
    ASSERT_TRUE(PrepareCustomBrushStamp(style, out));
    EXPECT_EQ(0xFF0000FFu, PixelAt(out, 0, 0));
    style.roundness = 0.5f;
    ASSERT_TRUE(PrepareCustomBrushStamp(style, out));
    EXPECT_EQ(4, out.format.height);
    EXPECT_EQ(0, AlphaAt(out, 0, 0)); // squeezed to the middle rows
    EXPECT_GT(AlphaAt(out, 0, 2), 0);
    EXPECT_EQ(3, MakeFlipMode(true, true));
    EXPECT_EQ(2, MakeFlipMode(false, true));
}

TEST(RasterCustomBrush, StampsAlongThePath)
{
    StraightPath line({{10, 30}, {90, 30}});
    LImage picture;
    Columns(picture, std::vector<uint32_t>(8, 0xFFFF0000u), 8);
    CustomBrushStyle style;
    style.size = 5; // stamps of side 10
    style.stampImage = &picture;
    LRectF bounds{10, 30, 90, 30};
    auto target = Cleared(120, 60);
    int status = -1;
    EXPECT_EQ(0, target->DrawCustomBrushStroke(&status, nullptr, nullptr, &style, line.First(), &bounds, nullptr));
    EXPECT_EQ(255, AlphaAt(*target->GetImage(), 50, 30));
    EXPECT_EQ(0, AlphaAt(*target->GetImage(), 50, 40));

    style.hardness = 0.5f; // blurred by 3 (round(5 - 2.5))
    auto soft = Cleared(120, 60);
    EXPECT_EQ(0, soft->DrawCustomBrushStroke(&status, nullptr, nullptr, &style, line.First(), &bounds, nullptr));
    EXPECT_GT(AlphaAt(*soft->GetImage(), 50, 37), 0);
    EXPECT_EQ(2, soft->DrawCustomBrushStroke(&status, nullptr, nullptr, nullptr, line.First(), &bounds, nullptr));
}

} // namespace
