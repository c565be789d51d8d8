#include "targets/raster/RasterTarget.h"

#include "document/drawing/DrawingRecords.h"
#include "document/paths/EditablePath.h"
#include "document/paths/PathPoint.h"
#include "document/records/EffectStyles.h"
#include "document/records/PaintValue.h"
#include "document/strokes/EraseStroke.h"
#include "graphics/GdipFlat.h"
#include "graphics/LGdipPath.h"
#include "graphics/LImageGraphics.h"
#include "graphics/LGdiObject.h"
#include "graphics/LSolidBrush.h"

#include "testsupport/GdiplusSession.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

const bool kGdiplusRasterTargetShapes = RegisterGdiplusSession();

struct Pixel {
    int r, g, b, a;
};

Pixel At(LImage& image, int x, int y)
{
    const uint8_t* p = image.GetPixels() + static_cast<size_t>(y) * image.rowStride0 + static_cast<size_t>(x) * 4;
    return Pixel{p[2], p[1], p[0], p[3]};
}

Pixel At(RasterTarget& target, int x, int y)
{
    return At(*target.GetImage(), x, y);
}

bool Transparent(RasterTarget& target, int x, int y)
{
    return At(target, x, y).a == 0;
}

::testing::AssertionResult IsColour(RasterTarget& target, int x, int y, Pixel want, int tolerance = 2)
{
    const Pixel got = At(target, x, y);
    if (std::abs(got.r - want.r) <= tolerance && std::abs(got.g - want.g) <= tolerance &&
        std::abs(got.b - want.b) <= tolerance && std::abs(got.a - want.a) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << x << ", " << y << ") is " << got.r << "," << got.g << "," << got.b
                                         << " alpha " << got.a << ", wanted " << want.r << "," << want.g << ","
                                         << want.b << " alpha " << want.a;
}

// A target cleared to transparent black.
std::unique_ptr<RasterTarget> ClearedRasterTargetShapes(int width, int height)
{
    auto target = std::make_unique<RasterTarget>(width, height);
    int status = -1;
    target->DrawBackground(&status, 0);
    EXPECT_EQ(kDrawDone, status);
    return target;
}

RectRecord Box(float left, float top, float right, float bottom, float strokeWidth, LColor stroke)
{
    RectRecord record;
    record.Init();
    record.bounds = {left, top, right, bottom};
    record.strokeWidth = strokeWidth;
    record.stroke = PaintValue::FromColour(stroke);
    return record;
}

GradientStyle TwoStops(LColor first, LColor last, LPointF start, LPointF end)
{
    GradientStyle gradient;
    gradient.Init(start, end, first, last);
    return gradient;
}

const Pixel kRed{255, 0, 0, 255};
const Pixel kBlue{0, 0, 255, 255};
const LColor kRedColour{0x0000FF, 255};
const LColor kBlueColour{0xFF0000, 255};

} // namespace

// The radial ramp is built as a texture (a path gradient's preset blend is not drawn under Wine): the
// last stop at the start point, stop position p on the ellipse of radii (w, h) x factor shrunk by
// (1 - p), the first stop's colour beyond it.
TEST(RasterGradientBrush, RadialPutsTheLastStopAtTheCentreAndTheFirstOnTheRim)
{
    GradientStyle gradient = TwoStops(kRedColour, kBlueColour, {0.5f, 0.5f}, {1, 1});
    gradient.radial = 1;
    gradient.alpha = 255;
    ASSERT_TRUE(gradient.ResizeStops(3));
    gradient.stopCount = 3;
    gradient.SetStopColour(0, kRedColour);
    gradient.SetStopColour(1, LColor{0x00FF00, 255});
    gradient.SetStopColour(2, kBlueColour);
    gradient.stopPositions[0] = 0.0f;
    gradient.stopPositions[1] = 0.5f;
    gradient.stopPositions[2] = 1.0f;

    LBrushHolder* brush = nullptr;
    CreateGradientBrush(LRectF{10, 20, 110, 70}, &brush, gradient);
    std::unique_ptr<LBrushHolder> owned(brush);
    ASSERT_NE(nullptr, brush);
    ASSERT_NE(nullptr, brush->GdipBrush());
    LImage image;
    image.Create(0, 120, 90);
    ASSERT_TRUE(image.IsValid());
    image.Fill(0);
    {
        LImageGraphics graphics(image);
        graphics.FillRect(0, 0, 120, 90, *brush);
    }
    // Centre (60, 45): blue; half way to the rim along x (radius 50 x 0.5 = 25): green; on and beyond
    // the rim (x 110, and the corner outside the box): red.
    // (The ramp is sampled between its steps: a few levels off the stops' own colours.)
    EXPECT_TRUE(PixelsNear(0xFF0000FFu, PixelAt(image, 60, 45), 16));
    EXPECT_TRUE(PixelsNear(0xFF00FF00u, PixelAt(image, 85, 45), 12));
    EXPECT_TRUE(PixelsNear(0xFF00FF00u, PixelAt(image, 60, 57), 16));
    EXPECT_TRUE(PixelsNear(0xFFFF0000u, PixelAt(image, 111, 45), 8));
    EXPECT_TRUE(PixelsNear(0xFFFF0000u, PixelAt(image, 12, 22), 8));

    // The overall alpha multiplies every stop.
    gradient.alpha = 128;
    owned.release(); // CreateGradientBrush replaces (deletes) the brush it is handed
    CreateGradientBrush(LRectF{10, 20, 110, 70}, &brush, gradient);
    owned.reset(brush);
    ASSERT_NE(nullptr, brush);
    image.Fill(0);
    {
        LImageGraphics graphics(image);
        graphics.FillRect(0, 0, 120, 90, *brush);
    }
    EXPECT_NEAR(128, int(PixelAt(image, 60, 45) >> 24), 2);
}

TEST(RasterGradientBrush, LinearKeepsTwoStopsAsEndColoursAndGivesMoreAPresetBlend)
{
    GradientStyle gradient = TwoStops(kRedColour, kBlueColour, {0, 0}, {1, 0});
    gradient.alpha = 128;
    LBrushHolder* brush = new LSolidBrush;
    CreateGradientBrush(LRectF{0, 0, 100, 10}, &brush, gradient);
    std::unique_ptr<LBrushHolder> owned(brush);
    ASSERT_NE(nullptr, brush);
    auto* native = static_cast<GpLineGradient*>(brush->GdipBrush());
    ARGB ends[2] = {};
    ASSERT_EQ(Ok, GdipGetLineColors(native, ends));
    EXPECT_EQ(0x80FF0000u, ends[0]);
    EXPECT_EQ(0x800000FFu, ends[1]);
    GpWrapMode wrap = WrapModeTile;
    ASSERT_EQ(Ok, GdipGetLineWrapMode(native, &wrap));
    EXPECT_EQ(WrapModeTileFlipXY, wrap);

    ASSERT_TRUE(gradient.ResizeStops(3));
    gradient.stopCount = 3;
    gradient.stopPositions[1] = 0.25f;
    gradient.stopPositions[2] = 1.0f;
    CreateGradientBrush(LRectF{0, 0, 100, 10}, &brush, gradient);
    owned.release();
    owned.reset(brush);
    ASSERT_NE(nullptr, brush);
    INT count = 0;
    ASSERT_EQ(Ok, GdipGetLinePresetBlendCount(static_cast<GpLineGradient*>(brush->GdipBrush()), &count));
    EXPECT_EQ(3, count);

    // No stops: no brush, and the one held before is gone.
    gradient.stopCount = 0;
    CreateGradientBrush(LRectF{0, 0, 100, 10}, &brush, gradient);
    owned.release();
    EXPECT_EQ(nullptr, brush);
}

TEST(RasterTargetShapes, LinearGradientAtHalfAlphaDrawsBothEndsAtHalfTheirAlpha)
{
    auto target = ClearedRasterTargetShapes(100, 20);
    GradientStyle gradient = TwoStops(kRedColour, kBlueColour, {0, 0}, {1, 0});
    gradient.alpha = 128;
    PaintValue fill = PaintValue::FromGradient(gradient);
    RectRecord record = Box(0, 0, 100, 20, 0, kRedColour);
    record.fill = &fill;
    int status = -1;
    EXPECT_EQ(kDrawDone, target->FillRect(&status, nullptr, &record));
    EXPECT_TRUE(IsColour(*target, 1, 10, Pixel{255, 0, 0, 128}, 12));
    EXPECT_TRUE(IsColour(*target, 98, 10, Pixel{0, 0, 255, 128}, 12));
}

TEST(RasterTargetShapes, PatternFillIsAnchoredAtTheShape)
{
    // An 8 x 8 pattern of four 4 x 4 quarters: red, green / blue, white.
    LImage pattern;
    pattern.Create(0, 8, 8);
    ASSERT_TRUE(pattern.IsValid());
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            uint8_t* p = pattern.GetPixels() + y * pattern.rowStride0 + x * 4;
            const uint32_t quarter = (y / 4) * 2 + x / 4;
            const uint32_t bgra[4] = {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu, 0xFFFFFFFFu};
            // Bytes blue, green, red, alpha of 0xAARRGGBB words.
            p[0] = bgra[quarter] & 0xFF;
            p[1] = (bgra[quarter] >> 8) & 0xFF;
            p[2] = (bgra[quarter] >> 16) & 0xFF;
            p[3] = 0xFF;
        }
    PaintValue fill;
    fill.pattern = &pattern;
    auto target = ClearedRasterTargetShapes(60, 60);
    RectRecord record = Box(11, 7, 43, 39, 0, kRedColour);
    record.fill = &fill;
    int status = -1;
    target->FillRect(&status, nullptr, &record);
    EXPECT_EQ(kDrawDone, status);
    EXPECT_TRUE(IsColour(*target, 13, 9, kRed));
    EXPECT_TRUE(IsColour(*target, 17, 9, Pixel{0, 255, 0, 255}));
    EXPECT_TRUE(IsColour(*target, 13, 13, kBlue));
    EXPECT_TRUE(IsColour(*target, 21, 9, kRed)); // the next tile
    fill.pattern = nullptr;
}

TEST(RasterTargetShapes, RectanglesAndTheirOutlines)
{
    struct Probe {
        int x, y;
        bool painted;
    };
    struct Case {
        const char* name;
        RectRecord record;
        bool filled;
        std::vector<Probe> probes;
    };
    RectRecord covered = Box(20, 20, 22, 22, 10, kBlueColour);
    RectRecord rounded = Box(10, 10, 50, 30, 0, kBlueColour);
    rounded.cornerRadius = 50; // drawn at 10, half the height
    RectRecord roundedOutline = Box(10, 10, 50, 30, 2, kBlueColour);
    roundedOutline.cornerRadius = 50;
    RectRecord square = Box(10, 10, 40, 30, 4, kBlueColour);
    Case cases[] = {
            // A 2 x 2 box under a 10 wide outline: one filled 12 x 12 square from 15 to 27.
            {"covered",
             covered,
             true,
             {{15, 15, true},
              {26, 26, true},
              {20, 26, true},
              {14, 20, false},
              {27, 20, false},
              {20, 14, false},
              {20, 27, false}}},
            {"radius above half the side",
             rounded,
             true,
             {{30, 11, true},
              {13, 20, true},
              {47, 20, true},
              {10, 10, false},
              {11, 11, false},
              {48, 28, false},
              {30, 8, false},
              {30, 31, false}}},
            {"rounded outline", roundedOutline, false, {{30, 10, true}, {30, 20, false}, {10, 10, false}}},
            {"square outline",
             square,
             false,
             {{10, 20, true}, {39, 20, true}, {25, 30, true}, {25, 20, false}, {5, 20, false}}},
    };
    PaintValue red = PaintValue::FromColour(kRedColour);
    for (Case& c : cases) {
        auto target = ClearedRasterTargetShapes(60, 60);
        c.record.fill = c.filled ? &red : nullptr;
        int status = -1;
        EXPECT_EQ(kDrawDone, target->FillRect(&status, nullptr, &c.record)) << c.name;
        for (const Probe& p : c.probes)
            EXPECT_EQ(p.painted, !Transparent(*target, p.x, p.y)) << c.name << " at " << p.x << ", " << p.y;
    }

    // The covered square is the outline's colour throughout, with no fill showing.
    auto target = ClearedRasterTargetShapes(60, 60);
    covered.fill = &red;
    int status = -1;
    target->FillRect(&status, nullptr, &covered);
    EXPECT_TRUE(IsColour(*target, 21, 21, kBlue));
    EXPECT_TRUE(IsColour(*target, 16, 25, kBlue));
}

TEST(RasterTargetShapes, FillsStopAQuarterUnitUnderTheOutline)
{
    // A 9 wide outline of alpha 0 leaves the fill inset by 4.25 visible alone.
    const LColor clear{0xFF0000, 0};
    PaintValue red = PaintValue::FromColour(kRedColour);
    RectRecord record = Box(10, 10, 50, 50, 9, clear);
    record.fill = &red;
    LPointF square[4] = {{10, 10}, {50, 10}, {50, 50}, {10, 50}};

    using Draw = std::function<int(RasterTarget&, int*)>;
    struct Case {
        const char* name;
        Draw draw;
    } cases[] = {
            {"rectangle", [&](RasterTarget& t, int* s) { return t.FillRect(s, nullptr, &record); }},
            {"polygon", [&](RasterTarget& t, int* s) { return t.FillPolygon(s, nullptr, &record, square, 4); }},
    };
    for (const Case& c : cases) {
        auto target = ClearedRasterTargetShapes(60, 60);
        int status = -1;
        EXPECT_EQ(kDrawDone, c.draw(*target, &status)) << c.name;
        EXPECT_TRUE(Transparent(*target, 12, 30)) << c.name;
        EXPECT_TRUE(Transparent(*target, 30, 47)) << c.name;
        EXPECT_TRUE(IsColour(*target, 16, 30, kRed)) << c.name;
        EXPECT_TRUE(IsColour(*target, 30, 30, kRed)) << c.name;
    }

    // The ellipse's fill is inset the same way: its rim at 14.25 on the middle row.
    auto target = ClearedRasterTargetShapes(60, 60);
    int status = -1;
    EXPECT_EQ(kDrawDone, target->FillEllipse(&status, nullptr, &record));
    EXPECT_TRUE(Transparent(*target, 12, 30));
    EXPECT_TRUE(IsColour(*target, 16, 30, kRed));
}

TEST(RasterTargetShapes, OutlinesAndWhatTheyRefuse)
{
    PaintValue red = PaintValue::FromColour(kRedColour);
    LPointF triangle[3] = {{10, 10}, {50, 10}, {30, 50}};
    FillRecord thin = Box(10, 10, 50, 50, 0, kBlueColour);
    FillRecord wide = Box(10, 10, 50, 50, 4, kBlueColour);
    FillRecord unfilled = wide;
    FillRecord opaqueStroke = wide;
    opaqueStroke.fill = &red;
    RectRecord thinBox = Box(10, 10, 50, 50, 0, kBlueColour);
    RectRecord roundBox = Box(10, 20, 50, 40, 2, kBlueColour);
    roundBox.cornerRadius = 40; // drawn at 10: the straight top edge runs from 20 to 40

    using Draw = std::function<int(RasterTarget&, int*)>;
    struct Case {
        const char* name;
        Draw draw;
        int status;
        std::vector<std::pair<int, int>> painted; // and (30, 30) stays clear unless listed
    } cases[] = {
            {"stroke polygon of width 0",
             [&](RasterTarget& t, int* s) { return t.StrokePolygon(s, nullptr, &thin, triangle, 3); },
             kDrawDone,
             {}},
            {"stroke polygon",
             [&](RasterTarget& t, int* s) { return t.StrokePolygon(s, nullptr, &wide, triangle, 3); },
             kDrawDone,
             {{30, 10}, {40, 30}}},
            {"fill polygon without a fill",
             [&](RasterTarget& t, int* s) { return t.FillPolygon(s, nullptr, &unfilled, triangle, 3); },
             kDrawNotDrawn,
             {}},
            {"fill polygon with outline",
             [&](RasterTarget& t, int* s) { return t.FillPolygon(s, nullptr, &opaqueStroke, triangle, 3); },
             kDrawDone,
             {{30, 10}, {30, 20}, {30, 30}}},
            {"stroke ellipse of width 0",
             [&](RasterTarget& t, int* s) { return t.StrokeEllipse(s, nullptr, &thin); },
             kDrawDone,
             {}},
            {"stroke ellipse",
             [&](RasterTarget& t, int* s) { return t.StrokeEllipse(s, nullptr, &wide); },
             kDrawDone,
             {{30, 10}, {10, 30}}},
            {"fill ellipse without a fill",
             [&](RasterTarget& t, int* s) { return t.FillEllipse(s, nullptr, &unfilled); },
             kDrawNotDrawn,
             {}},
            {"stroke rectangle of width 0",
             [&](RasterTarget& t, int* s) { return t.StrokeRect(s, nullptr, &thinBox); },
             kDrawDone,
             {}},
            {"stroke rounded rectangle",
             [&](RasterTarget& t, int* s) { return t.StrokeRect(s, nullptr, &roundBox); },
             kDrawDone,
             {{22, 20}, {38, 20}, {10, 30}, {30, 40}}},
    };
    for (const Case& c : cases) {
        auto target = ClearedRasterTargetShapes(60, 60);
        int status = -1;
        EXPECT_EQ(c.status, c.draw(*target, &status)) << c.name;
        EXPECT_EQ(c.status, status) << c.name;
        bool centre = false;
        for (const auto& [x, y] : c.painted) {
            EXPECT_FALSE(Transparent(*target, x, y)) << c.name << " at " << x << ", " << y;
            centre = centre || (x == 30 && y == 30);
        }
        if (!centre) {
            EXPECT_TRUE(Transparent(*target, 30, 30)) << c.name;
        }
        if (c.painted.empty()) {
            EXPECT_TRUE(Transparent(*target, 30, 10)) << c.name;
        }
    }
}

TEST(RasterTargetShapes, StraightLinesAreDrawnWithoutAntiAliasing)
{
    PaintValue black = PaintValue::FromColour(LColor{0, 255});
    auto edgeAlphas = [](RasterTarget& target, int column) {
        int partial = 0;
        for (int y = 0; y < target.GetImage()->format.height; ++y) {
            const int a = At(target, column, y).a;
            partial += a != 0 && a != 255;
        }
        return partial;
    };
    auto horizontal = ClearedRasterTargetShapes(100, 40);
    int status = -1;
    EXPECT_EQ(kDrawDone, horizontal->DrawLine(&status, nullptr, 3.0f, &black, 0, 0, 0, 5, 20.3f, 95, 20.3f));
    EXPECT_EQ(0, edgeAlphas(*horizontal, 50));
    EXPECT_FALSE(Transparent(*horizontal, 50, 20));

    // Wine's GDI+ draws every shape without anti-aliasing, so the diagonal's soft edge cannot be
    // probed here; the smoothing switched off for the straight line must come back afterwards.
    SmoothingMode mode = SmoothingModeNone;
    GdipGetSmoothingMode(horizontal->GetGraphics()->graphics, &mode);
    EXPECT_EQ(SmoothingModeAntiAlias, mode);
}

TEST(RasterTargetShapes, LineDashesAndCaps)
{
    PaintValue black = PaintValue::FromColour(LColor{0, 255});
    struct Case {
        const char* name;
        int dash, startCap;
        int status;
        bool gaps;   // some pixels along the line stay clear
        bool capped; // the round start cap reaches left of the start point
    } cases[] = {
            {"solid", 0, 0, kDrawDone, false, false},
            {"dashes of the library", 1, 0, kDrawDone, true, false},
            {"pattern from the table", 6, 0, kDrawDone, true, false},
            {"custom without a pattern", 5, 0, kDrawNotDrawn, false, false},
            {"round cap", 0, 2, kDrawDone, false, true},
            {"circle figure", 0, kLineCapCircle, kDrawDone, false, true},
    };
    for (const Case& c : cases) {
        auto target = ClearedRasterTargetShapes(120, 30);
        int status = -1;
        EXPECT_EQ(c.status, target->DrawLine(&status, nullptr, 4.0f, &black, c.startCap, 0, c.dash, 20, 15, 110, 15))
                << c.name;
        int clear = 0;
        for (int x = 22; x < 108; ++x)
            clear += Transparent(*target, x, 15);
        if (c.status != kDrawDone) {
            EXPECT_EQ(86, clear) << c.name;
            continue;
        }
        EXPECT_EQ(c.gaps, clear > 0) << c.name;
        EXPECT_EQ(c.capped, !Transparent(*target, 18, 15)) << c.name;
    }
}

TEST(RasterTargetShapes, PixelCellsAreWholePixels)
{
    PixelCell second(5, 6, 0xFF0000, 128);
    PixelCell first(2, 3, 0x0000FF, 255);
    first.next = &second;
    auto target = ClearedRasterTargetShapes(10, 10);
    int status = -1;
    EXPECT_EQ(kDrawDone, target->FillPixelCells(&status, &first));
    EXPECT_TRUE(IsColour(*target, 2, 3, kRed, 0));
    EXPECT_TRUE(IsColour(*target, 5, 6, Pixel{0, 0, 255, 128}, 1));
    int painted = 0;
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x)
            painted += !Transparent(*target, x, y);
    EXPECT_EQ(2, painted);
}

TEST(RasterTargetShapes, PathsImagesAndText)
{
    LGdipPath path;
    path.AddRectangle(10, 10, 20, 20);
    PaintValue red = PaintValue::FromColour(kRedColour);

    auto target = ClearedRasterTargetShapes(60, 60);
    int status = -1;
    EXPECT_EQ(kDrawDone, target->FillPath(&status, nullptr, &path, kBlueColour, 2.0f, &red, nullptr));
    EXPECT_TRUE(IsColour(*target, 20, 20, kRed));
    EXPECT_TRUE(IsColour(*target, 10, 20, kBlue, 40));

    // With a bevel size the path is drawn and lit: the flat middle of the red fill takes the grey of
    // the flat light over it, opaque.
    auto bevelled = ClearedRasterTargetShapes(60, 60);
    float bevel = 5.0f;
    EXPECT_EQ(kDrawDone, bevelled->FillPath(&status, nullptr, &path, kBlueColour, 2.0f, &red, &bevel));
    EXPECT_FALSE(Transparent(*bevelled, 20, 20));
    EXPECT_FALSE(IsColour(*bevelled, 20, 20, kRed));

    auto traced = ClearedRasterTargetShapes(60, 60);
    EXPECT_TRUE(traced->DrawTracedPath(&path, kBlueColour));
    EXPECT_TRUE(IsColour(*traced, 20, 20, kBlue));

    // A 2 x 2 image stretched over 20 x 20.
    LImage image;
    image.Create(0, 2, 2);
    ASSERT_EQ(0, image.Fill(0xFF00FF00u));
    auto pictured = ClearedRasterTargetShapes(60, 60);
    EXPECT_EQ(kDrawDone, pictured->DrawImage(&status, nullptr, &image, 30, 30, 20, 20));
    EXPECT_TRUE(IsColour(*pictured, 40, 40, Pixel{0, 255, 0, 255}));
    EXPECT_TRUE(Transparent(*pictured, 25, 40));
    EXPECT_EQ(kDrawNotDrawn, pictured->DrawImage(&status, nullptr, nullptr, 0, 0, 5, 5));

    // Text in the record's stroke colour, inside its box.
    auto written = ClearedRasterTargetShapes(200, 60);
    FillRecord box = Box(20, 10, 150, 50, 1, kBlueColour);
    EXPECT_EQ(kDrawDone,
              written->DrawText(&status, nullptr, L"Wide text", 20, true, false, false, L"DejaVu Sans", 0, &box));
    int inside = 0, outside = 0;
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 200; ++x) {
            const Pixel p = At(*written, x, y);
            if (p.a == 0)
                continue;
            (x >= 19 && y >= 9 && y <= 51 ? inside : outside)++;
            EXPECT_GT(p.b, p.r) << x << ", " << y;
        }
    EXPECT_GT(inside, 50);
    EXPECT_EQ(0, outside);
}

TEST(RasterTargetShapes, TargetWithoutGraphicsAnswersTwo)
{
    RasterTarget target(0, 0);
    PaintValue red = PaintValue::FromColour(kRedColour);
    RectRecord record = Box(0, 0, 10, 10, 2, kRedColour);
    record.fill = &red;
    LPointF points[3] = {{0, 0}, {5, 0}, {0, 5}};
    PixelCell cell(1, 1, 0, 255);
    LGdipPath path;
    path.AddRectangle(0, 0, 4, 4);
    LImage image;
    image.Create(0, 2, 2);
    using Draw = std::function<int(int*)>;
    const Draw draws[] = {
            [&](int* s) { return target.StrokePolygon(s, nullptr, &record, points, 3); },
            [&](int* s) { return target.FillPolygon(s, nullptr, &record, points, 3); },
            [&](int* s) { return target.StrokeEllipse(s, nullptr, &record); },
            [&](int* s) { return target.FillEllipse(s, nullptr, &record); },
            [&](int* s) { return target.StrokeRect(s, nullptr, &record); },
            [&](int* s) { return target.FillRect(s, nullptr, &record); },
            [&](int* s) { return target.FillPixelCells(s, &cell); },
            [&](int* s) { return target.DrawLine(s, nullptr, 2, &red, 0, 0, 0, 0, 0, 5, 5); },
            [&](int* s) { return target.FillPath(s, nullptr, &path, kRedColour, 1, &red, nullptr); },
            [&](int* s) { return target.DrawImage(s, nullptr, &image, 0, 0, 4, 4); },
            [&](int* s) {
                return target.DrawText(s, nullptr, L"a", 10, false, false, false, L"DejaVu Sans", 0, &record);
            },
    };
    for (size_t i = 0; i < sizeof(draws) / sizeof(draws[0]); ++i) {
        int status = -1;
        EXPECT_EQ(kDrawNotDrawn, draws[i](&status)) << i;
        EXPECT_EQ(kDrawNotDrawn, status) << i;
    }
    EXPECT_FALSE(target.DrawTracedPath(&path, kRedColour));
}

TEST(RasterTargetShapes, EraseStrokesClearWhatTheyCover)
{
    PaintValue red = PaintValue::FromColour(kRedColour);
    RectRecord all = Box(0, 0, 60, 60, 0, kRedColour);
    all.fill = &red;

    // One point: a disc of the stroke's width around it.
    EditablePath centre(60, 60);
    centre.AddPoint(PathPoint::NewAt({30, 30}), false, false);
    EraseStroke dot(centre, 20, 0, 0xFFFFFF, 255, nullptr, nullptr, false, false);
    dot.transform.SetIdentity();
    auto target = ClearedRasterTargetShapes(60, 60);
    int status = -1;
    target->FillRect(&status, nullptr, &all);
    EXPECT_EQ(kDrawDone, target->DrawEraseMask(&status, nullptr, &dot));
    EXPECT_TRUE(Transparent(*target, 30, 30));
    EXPECT_TRUE(Transparent(*target, 38, 30));
    EXPECT_TRUE(Transparent(*target, 30, 22));
    EXPECT_TRUE(IsColour(*target, 42, 30, kRed));
    EXPECT_TRUE(IsColour(*target, 37, 37, kRed)); // outside the disc, inside its box

    // Keep inside: everything outside the outline is cleared.
    LGdipPath outline;
    outline.AddRectangle(20, 20, 20, 20);
    EditablePath none(60, 60);
    EraseStroke keep(none, 4, 0, 0xFFFFFF, 255, &outline, nullptr, false, true);
    keep.transform.SetIdentity();
    auto kept = ClearedRasterTargetShapes(60, 60);
    kept->FillRect(&status, nullptr, &all);
    EXPECT_EQ(kDrawDone, kept->DrawEraseMask(&status, nullptr, &keep));
    EXPECT_TRUE(IsColour(*kept, 30, 30, kRed));
    EXPECT_TRUE(IsColour(*kept, 22, 37, kRed));
    EXPECT_TRUE(Transparent(*kept, 10, 30));
    EXPECT_TRUE(Transparent(*kept, 30, 45));
    EXPECT_TRUE(Transparent(*kept, 2, 2));
}

TEST(RasterTextImage, WhiteStaysTransparentAndInkTakesTheColour)
{
    LImage output;
    ASSERT_EQ(kDrawDone, RenderTextToImage(20, output, L"  Hello  ", true, false, false, L"DejaVu Sans", 0, 100, 30,
                                           0x0000FF, 200));
    ASSERT_TRUE(output.IsValid());
    EXPECT_EQ(120, output.format.width);
    EXPECT_EQ(30, output.format.height);
    int ink = 0;
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 120; ++x) {
            const Pixel p = At(output, x, y);
            if (p.a == 0) {
                EXPECT_EQ(0, p.r + p.g + p.b) << x << ", " << y;
                continue;
            }
            ++ink;
            EXPECT_EQ(255, p.r);
            EXPECT_EQ(0, p.g + p.b);
            EXPECT_LE(p.a, 200);
        }
    EXPECT_GT(ink, 30);
    // Leading blanks are trimmed: the text starts at the left edge.
    int leftInk = 0;
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 6; ++x)
            leftInk += At(output, x, y).a != 0;
    EXPECT_GT(leftInk, 0);
    EXPECT_TRUE(At(output, 119, 0).a == 0 && At(output, 0, 29).a == 0);
}

TEST(RasterTextImage, TintAndWhitenTouchOnlyTheirPixels)
{
    LImage image;
    image.Create(0, 2, 1);
    uint8_t* p = image.GetPixels();
    const uint8_t start[8] = {10, 20, 30, 0, 40, 50, 60, 7};
    std::copy(start, start + 8, p);
    TintOpaquePixels(image, 0x112233); // red 0x33, green 0x22, blue 0x11
    EXPECT_EQ((std::vector<int>{10, 20, 30, 0, 0x11, 0x22, 0x33, 7}), std::vector<int>(p, p + 8));
    WhitenTransparentPixels(image);
    EXPECT_EQ((std::vector<int>{255, 255, 255, 0, 0x11, 0x22, 0x33, 7}), std::vector<int>(p, p + 8));
}
