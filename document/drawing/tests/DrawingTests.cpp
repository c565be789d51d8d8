#include "document/drawing/DrawTarget.h"
#include "document/drawing/DrawingRecords.h"
#include "foundation/system/SharedRandom.h"
#include "testsupport/RecordingDrawTarget.h"
#include "foundation/threads/LNullTaskContext.h"
#include "imaging/PixelFormat.h"
#include "graphics/LGdipPath.h"

#include "testsupport/GdiplusSession.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

const bool kGdiplus = RegisterGdiplusSession();

std::vector<LPointF> FlatPoints(const LGdipPath& path)
{
    LArray<LPointF> points;
    const int count = path.GetFlatPoints(points);
    return std::vector<LPointF>(points.items, points.items + (count > 0 ? count : 0));
}

// The figures of a path: the points of each and whether it is closed.
struct Figure {
    std::vector<LPointF> points;
    bool closed = false;
};
std::vector<Figure> Figures(const LGdipPath& path)
{
    std::vector<Figure> figures;
    LGdipPathIterator walk(&path);
    for (int i = 0; i < walk.count; ++i) {
        if ((walk.types[i] & LGdipPathIterator::TypeMask) == LGdipPathIterator::TypeStart)
            figures.emplace_back();
        figures.back().points.push_back(walk.points[i]);
        if (walk.types[i] & LGdipPathIterator::CloseBit)
            figures.back().closed = true;
    }
    return figures;
}

// A format-0 mask whose red bytes are given row by row.
void MakeMask(LImage& mask, int32_t width, int32_t height, const std::vector<uint8_t>& reds)
{
    mask.Create(kPixelFormatBGRA32, width, height);
    ASSERT_TRUE(mask.IsValid());
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x) {
            uint8_t* p = mask.GetPixels() + static_cast<size_t>(y) * mask.rowStride0 + static_cast<size_t>(x) * 4;
            p[0] = p[1] = 0;
            p[2] = reds[static_cast<size_t>(y * width + x)];
            p[3] = 255;
        }
}

} // namespace

TEST(DrawTarget, BaseDefaultsDoNothingAndSendElementsToTheirFallback)
{
    RecordingDrawTarget target;
    EXPECT_FALSE(target.WriteFile(L"x"));
    RenderCacheHandle handle;
    handle.state = kRenderCacheReady;
    EXPECT_FALSE(target.DrawCachedElement(&handle));
    EXPECT_EQ(&target, target.SetClipRect({0, 0, 5, 5}));
    EXPECT_EQ(nullptr, target.BeginBlendLayer(1, nullptr, {0, 0, 5, 5}));
    EXPECT_FALSE(target.WriteTracedPath(nullptr, nullptr));
    EXPECT_FALSE(target.DrawTracedPath(nullptr, LColor{0, 255}));
    ASSERT_NE(nullptr, target.GetImage());
    EXPECT_FALSE(target.GetImage()->IsValid());

    LGdipPath path;
    int status = -1;
    EXPECT_EQ(kDrawNotDrawn, target.FillPath(&status, nullptr, &path, LColor{0, 255}, 1.0f, nullptr, nullptr));
    EXPECT_EQ(kDrawNotDrawn, status);
    status = -1;
    EXPECT_EQ(kDrawNotDrawn, target.CastPathShadow(&status, nullptr, &path, 1.0f, true, nullptr, nullptr, nullptr));
    EXPECT_EQ(kDrawNotDrawn, status);

    target.BeginLayerGroup(L"layer");
    target.ClearClipRect();
    target.EndBlendLayer(nullptr);
    target.CacheElementImage(nullptr, &handle);
    target.ApplyTransform();
    target.SetNodeAttribute(L"id", L"v", L"path", nullptr, 0);
    target.BeginEraseClip(nullptr);
    target.EndEraseClip(nullptr);
    target.BeginTextBox({0, 0, 1, 1}, {0, 0, 1, 1}, 0, 0);
    target.EndTextBox();
    target.BeginErasableGroup();
    target.EndErasableGroup();
    target.FlushTracedPaths();
    target.AttachSourceImage(nullptr, 0, 0, 1, 1, 0);
    EXPECT_TRUE(target.calls.empty());
}

TEST(DrawTarget, TrianglesDrawWhatThePolygonOperationsDraw)
{
    RecordingDrawTarget target;
    target.result = kDrawCancelled; // the polygon's status passes through
    FillRecord record;
    record.Init();
    record.strokeWidth = 3;
    PaintValue stroke = PaintValue::FromRgba(0, 0, 0, 200);
    PaintValue fill = PaintValue::FromRgba(0, 0, 0, 100);
    ShadowStyle shadow;
    LRectF bounds = {0, 0, 9, 9};
    float bevel = 4;
    LPointF points[3] = {{1, 2}, {3, 4}, {5, 6}};
    int status = 0;

    target.StrokePolygon(&status, nullptr, &record, points, 3);
    target.FillPolygon(&status, nullptr, &record, points, 3);
    target.CastPolygonShadow(&status, nullptr, points, 3, &bounds, 3, true, &shadow);
    target.BevelPolygon(&status, nullptr, 3, &stroke, points, 3, &bounds, &bevel);
    target.BevelFilledPolygon(&status, nullptr, 3, &stroke, &fill, points, 3, &bounds, &bevel);
    const std::vector<std::string> polygonCalls = target.calls;
    target.calls.clear();

    int results[5];
    results[0] = target.StrokeTriangle(&status, nullptr, 1, 2, 3, 4, 5, 6, &record);
    results[1] = target.FillTriangle(&status, nullptr, 1, 2, 3, 4, 5, 6, &record);
    results[2] = target.CastTriangleShadow(&status, nullptr, 1, 2, 3, 4, 5, 6, &bounds, 3, true, &shadow);
    results[3] = target.BevelTriangle(&status, nullptr, 3, &stroke, 1, 2, 3, 4, 5, 6, &bounds, &bevel);
    results[4] = target.BevelFilledTriangle(&status, nullptr, 3, &stroke, &fill, 1, 2, 3, 4, 5, 6, &bounds, &bevel);
    EXPECT_EQ(polygonCalls, target.calls);
    for (int result : results)
        EXPECT_EQ(kDrawCancelled, result);
    EXPECT_EQ(kDrawCancelled, status);
}

TEST(DrawTarget, TextLinesStackDownTheBoxAndStopEarly)
{
    RecordingDrawTarget target;
    LNullTaskContext task;
    int status = -1;
    EXPECT_EQ(kDrawNotDrawn, target.DrawTextLines(&status, &task, nullptr, 20, false, false, false, L"Arial", 0, 1.0f,
                                                  LColor{0x0000FF, 255}, {0, 0, 200, 500}));
    EXPECT_EQ(kDrawNotDrawn, status);
    EXPECT_TRUE(target.calls.empty());

    TextLineNode third{nullptr, L"c"};
    TextLineNode second{&third, nullptr};
    TextLineNode first{&second, L"a"};
    float lineHeight = 0;
    ASSERT_EQ(0, MeasureLineHeight(lineHeight, L"Arial", 20, false, false, false, 0, {0, 0, 200, 500}));
    ASSERT_GT(lineHeight, 0.0f);

    EXPECT_EQ(kDrawDone, target.DrawTextLines(&status, &task, &first, 20, false, false, false, L"Arial", 0, 2.0f,
                                              LColor{0x0000FF, 255}, {0, 10, 200, 500}));
    ASSERT_EQ(3u, target.calls.size());
    EXPECT_EQ("Text a 20 top10 c255 task", target.calls[0]);
    EXPECT_EQ("Text  20 top" + RecordingDrawTarget::Number(10 + lineHeight * 2) + " c255 task", target.calls[1]);

    // The box runs out of height after the first line.
    target.calls.clear();
    target.CastTextLinesShadow(&status, &task, &first, 20, false, false, false, L"Arial", 0, 1.0f,
                               {0, 0, 200, lineHeight}, nullptr);
    ASSERT_EQ(1u, target.calls.size());
    EXPECT_EQ("TextShadow a top0", target.calls[0]);

    // The first failing line ends the layout with its status.
    target.calls.clear();
    target.failAfter = 1;
    EXPECT_EQ(kDrawNotDrawn, target.BevelTextLines(&status, nullptr, &first, 20, false, false, false, L"Arial", 0, 1.0f,
                                                   {0, 0, 200, 500}, nullptr));
    EXPECT_EQ(2u, target.calls.size());
    EXPECT_EQ(kDrawNotDrawn, status);
}

TEST(DrawingRecords, LineCapFigures)
{
    for (int kind : {-1, 0, 1, 2, 3, 8})
        EXPECT_EQ(nullptr, MakeLineCapPath(kind, 3, 10, 10, 20, 10)) << kind;

    // The circle is never turned.
    std::unique_ptr<LGdipPath> right(MakeLineCapPath(kLineCapCircle, 3, 10, 10, 20, 10));
    std::unique_ptr<LGdipPath> down(MakeLineCapPath(kLineCapCircle, 3, 10, 10, 10, 20));
    ASSERT_TRUE(right && down);
    const std::vector<LPointF> a = FlatPoints(*right);
    const std::vector<LPointF> b = FlatPoints(*down);
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i)
        EXPECT_TRUE(a[i].Equals(b[i]));

    // The arrow's tip points away from the line: with the line going down, the tip is above.
    std::unique_ptr<LGdipPath> arrow(MakeLineCapPath(kLineCapArrow, 3, 10, 10, 10, 20));
    ASSERT_TRUE(arrow);
    const std::vector<Figure> figures = Figures(*arrow);
    ASSERT_EQ(1u, figures.size());
    EXPECT_TRUE(figures[0].closed);
    ASSERT_EQ(4u, figures[0].points.size());
    EXPECT_NEAR(10, figures[0].points[2].x, 1e-4);
    EXPECT_NEAR(7, figures[0].points[2].y, 1e-4);

    // The diamond is the square turned a further 45 degrees: corners on the axes.
    std::unique_ptr<LGdipPath> diamond(MakeLineCapPath(kLineCapDiamond, 1, 0, 0, 5, 0));
    ASSERT_TRUE(diamond);
    for (const LPointF& p : FlatPoints(*diamond))
        EXPECT_NEAR(std::sqrt(2.0f), std::fabs(p.x) + std::fabs(p.y), 1e-4);
}

TEST(DrawingRecords, MaskOutlines)
{
    struct Case {
        const char* name;
        int32_t width, height;
        std::vector<uint8_t> reds;
        std::vector<std::vector<LPointF>> figures;
    };
    const Case cases[] = {
            {"one pixel", 3, 3, {0, 0, 0, 0, 255, 0, 0, 0, 0}, {{{1, 1}, {2, 1}, {2, 2}, {1, 2}}}},
            {"below 255 is outside", 2, 1, {254, 128}, {}},
            {"an L", 2, 2, {255, 0, 255, 255}, {{{0, 0}, {1, 0}, {1, 1}, {2, 1}, {2, 2}, {0, 2}}}},
            {"ring with a hole",
             3,
             3,
             {255, 255, 255, 255, 0, 255, 255, 255, 255},
             {{{0, 0}, {3, 0}, {3, 3}, {0, 3}}, {{1, 2}, {2, 2}, {2, 1}, {1, 1}}}},
            {"diagonal neighbours are separate",
             2,
             2,
             {255, 0, 0, 255},
             {{{0, 0}, {1, 0}, {1, 1}, {0, 1}}, {{1, 1}, {2, 1}, {2, 2}, {1, 2}}}},
    };
    for (const Case& c : cases) {
        LImage mask;
        MakeMask(mask, c.width, c.height, c.reds);
        LGdipPath path;
        TraceMaskOutline(mask, c.width, c.height, path);
        EXPECT_FALSE(path.IsWinding()) << c.name;
        const std::vector<Figure> figures = Figures(path);
        ASSERT_EQ(c.figures.size(), figures.size()) << c.name;
        for (size_t f = 0; f < figures.size(); ++f) {
            EXPECT_TRUE(figures[f].closed) << c.name;
            ASSERT_EQ(c.figures[f].size(), figures[f].points.size()) << c.name << " figure " << f;
            for (size_t i = 0; i < figures[f].points.size(); ++i)
                EXPECT_TRUE(figures[f].points[i].Equals(c.figures[f][i])) << c.name << " figure " << f << " " << i;
        }
    }
}

TEST(DrawingRecords, BrushTips)
{
    // Type 9 below size 20 is the size-20 tip scaled down, at a stronger alpha.
    float spacing = -1;
    LGdipPath small;
    SeedSharedRandom(7);
    const LColor smallColour = BuildBrushTipPath(spacing, 0x112233, small, 10, 9);
    LGdipPath full;
    SeedSharedRandom(7);
    const LColor fullColour = BuildBrushTipPath(spacing, 0x112233, full, 20, 9);
    full.Scale(0.5f, 0.5f);
    EXPECT_EQ(25, fullColour.alpha); // round(80 * 0.2133) + 8
    EXPECT_EQ(50, smallColour.alpha);
    EXPECT_EQ(0x112233u, smallColour.colour);
    EXPECT_FLOAT_EQ(0.6666667f, spacing);
    const std::vector<LPointF> a = FlatPoints(small);
    const std::vector<LPointF> b = FlatPoints(full);
    ASSERT_FALSE(a.empty());
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i)
        EXPECT_TRUE(a[i].Equals(b[i])) << i;

    struct Case {
        int type;
        float size;
        float spacing;
        int alpha;
    };
    const Case cases[] = {{0, 10, 0.5f, 255},  {8, 10, 1.0f, 255},   {3, 100, 3.75f, 127}, {4, 30, 15.0f, 8},
                          {6, 30, 15.0f, 108}, {6, 490, 245.0f, 30}, {42, 10, -1.0f, 255}, {9, 0, -1.0f, 255}};
    for (const Case& c : cases) {
        float factor = -1;
        LGdipPath path;
        const LColor colour = BuildBrushTipPath(factor, 0, path, c.size, c.type);
        EXPECT_FLOAT_EQ(c.spacing, factor) << c.type;
        EXPECT_EQ(c.alpha, colour.alpha) << c.type;
    }
}

TEST(DrawingRecords, OwnedCopies)
{
    StyledPath styled;
    EXPECT_EQ(1.0f, styled.strokeWidth);
    styled.fill = new PaintValue(PaintValue::FromRgba(1, 2, 3, 4));
    styled.lineStart = new LPointF{1, 2};
    styled.startCap = new int32_t(5);
    styled.outline.AddLine(0, 0, 5, 5);
    StyledPath copy(styled);
    ASSERT_NE(nullptr, copy.fill);
    EXPECT_NE(styled.fill, copy.fill);
    EXPECT_EQ(4, copy.fill->alpha);
    EXPECT_EQ(5, *copy.startCap);
    EXPECT_EQ(nullptr, copy.endCap);
    EXPECT_EQ(2, copy.outline.PointCount());

    StrokeRenderParams params;
    EXPECT_EQ(1.0f, params.fill.strokeWidth);
    EXPECT_EQ(0, params.softness);
    PixelCell cell(3, 4, 0xFF, 9);
    EXPECT_EQ(nullptr, cell.next);
}
