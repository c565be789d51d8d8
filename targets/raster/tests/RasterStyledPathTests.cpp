#include "targets/raster/RasterTarget.h"

#include "targets/raster/tests/RasterTestSupport.h"

#include "document/drawing/DrawingRecords.h"
#include "testsupport/TestElementKind.h"

#include <gtest/gtest.h>

#include <initializer_list>

namespace {

struct ProbeRasterStyledPath {
    int x, y;
    int alpha;
};

void ExpectAlphasRasterStyledPath(RasterTarget& target, std::initializer_list<ProbeRasterStyledPath> probes,
                                  const char* name)
{
    for (const ProbeRasterStyledPath& p : probes)
        EXPECT_EQ(p.alpha, AlphaAt(*target.GetImage(), p.x, p.y)) << name << " at " << p.x << "," << p.y;
}

// A rectangle shape of the bounds, filled opaque green, outlined opaque blue of the width.
void MakeRectShape(StyledPath& shape, LRectF bounds, float strokeWidth, bool filled)
{
    shape.outline.AddRectangle(bounds.left, bounds.top, bounds.Width(), bounds.Height());
    shape.bounds = bounds;
    shape.strokeWidth = strokeWidth;
    shape.stroke = PaintValue::FromRgba(0, 0, 255, 255);
    if (filled) {
        shape.fill = new PaintValue(PaintValue::FromRgba(0, 255, 0, 255));
        shape.fillOutline = new LGdipPath(shape.outline);
    }
}

} // namespace

TEST(RasterStyledPath, FillAndOutlineOfAShape)
{
    RasterTarget target(60, 60);
    int status = 0;
    target.DrawBackground(&status, 0);
    StyledPath shape;
    MakeRectShape(shape, LRectF{10, 10, 50, 40}, 4, true);
    ASSERT_TRUE(target.DrawStyledPath(shape));
    EXPECT_EQ(0xFF00FF00u, PixelAt(*target.GetImage(), 30, 25)); // fill
    EXPECT_EQ(0xFF0000FFu, PixelAt(*target.GetImage(), 30, 10)); // outline on the edge
    ExpectAlphasRasterStyledPath(target, {{5, 5, 0}, {30, 45, 0}}, "outside");
}

TEST(RasterStyledPath, OutlineWiderThanTheShapeIsOneFilledShape)
{
    // 2 x 2 with an outline 10 wide: the bounds grown by 5 on each side, 12 x 12, filled whole.
    struct Case {
        const char* name;
        float radius;
    } cases[] = {{"square corners", 0}, {"rounded", 0.5f}};
    for (const Case& c : cases) {
        RasterTarget target(40, 40);
        int status = 0;
        target.DrawBackground(&status, 0);
        StyledPath shape;
        MakeRectShape(shape, LRectF{20, 20, 22, 22}, 10, false);
        shape.cornerRadius = c.radius;
        ASSERT_TRUE(target.DrawStyledPath(shape));
        ExpectAlphasRasterStyledPath(
                target,
                {{21, 21, 255}, {16, 20, 255}, {25, 21, 255}, {21, 16, 255}, {13, 21, 0}, {28, 21, 0}, {21, 28, 0}},
                c.name);
    }
}

TEST(RasterStyledPath, FillStaysOutFromUnderATranslucentOutline)
{
    RasterTarget target(60, 60);
    int status = 0;
    target.DrawBackground(&status, 0);
    StyledPath shape;
    MakeRectShape(shape, LRectF{10, 10, 50, 50}, 10, true);
    shape.stroke = PaintValue::FromRgba(0, 0, 255, 128);
    ASSERT_TRUE(target.DrawStyledPath(shape));
    EXPECT_EQ(0xFF00FF00u, PixelAt(*target.GetImage(), 30, 30));
    // Under the outline's inner half only the outline shows: blue at about half alpha, no green.
    const uint32_t under = PixelAt(*target.GetImage(), 30, 12);
    EXPECT_NEAR(128, int(under >> 24), 2);
    EXPECT_EQ(0u, (under >> 8) & 0xFF);
}

TEST(RasterStyledPath, AxisAlignedLineIsDrawnWithoutAntialiasing)
{
    RasterTarget target(60, 30);
    int status = 0;
    target.DrawBackground(&status, 0);
    StyledPath line;
    line.outline.AddLine(10, 15.3f, 50, 15.3f);
    line.bounds = LRectF{10, 15.3f, 50, 15.3f};
    line.strokeWidth = 5;
    line.stroke = PaintValue::FromRgba(255, 0, 0, 255);
    line.lineStart = new LPointF{10, 15.3f};
    line.lineEnd = new LPointF{50, 15.3f};
    line.startCap = new int32_t(0);
    line.endCap = new int32_t(0);
    ASSERT_TRUE(target.DrawStyledPath(line));
    int covered = 0;
    for (int y = 0; y < 30; ++y) {
        const int alpha = AlphaAt(*target.GetImage(), 30, y);
        EXPECT_TRUE(alpha == 0 || alpha == 255) << "row " << y << " alpha " << alpha;
        covered += alpha == 255;
    }
    EXPECT_EQ(5, covered);
    EXPECT_EQ(0xFFFF0000u, PixelAt(*target.GetImage(), 30, 15));
    ExpectAlphasRasterStyledPath(target, {{5, 15, 0}, {55, 15, 0}}, "flat caps end at the points");
}

TEST(RasterStyledPath, RotationTurnsAboutTheBoundsCentre)
{
    RasterTarget target(60, 60);
    int status = 0;
    target.DrawBackground(&status, 0);
    StyledPath shape;
    MakeRectShape(shape, LRectF{10, 25, 50, 35}, 0, true);
    shape.rotation = 90;
    ASSERT_TRUE(target.DrawStyledPath(shape));
    // 40 x 10 about (30, 30) becomes 10 x 40: x 25 .. 35, y 10 .. 50.
    ExpectAlphasRasterStyledPath(target, {{30, 12, 255}, {30, 48, 255}, {15, 30, 0}, {45, 30, 0}}, "turned");
}

TEST(RasterStyledPath, CachingAnElementAsksTheStoreForItsRender)
{
    TestElement element;
    RasterTarget target(30, 20);
    EXPECT_EQ(kRenderCacheNotReady, element.cacheHandle.state);
    target.CacheElementImage(&element, &element.cacheHandle);
    EXPECT_EQ(kRenderCacheRequested, element.cacheHandle.state);
    // A handle that is not ready draws nothing and leaves the element to its vector form.
    EXPECT_FALSE(target.DrawCachedElement(&element.cacheHandle));
}
