#include "targets/raster/RasterTarget.h"

#include "targets/raster/tests/RasterTestSupport.h"

#include "document/paths/PathPoint.h"
#include "document/strokes/EraseStroke.h"
#include "testsupport/StoppedTaskContext.h"

#include <gtest/gtest.h>

#include <initializer_list>

namespace {

constexpr uint32_t kOpaqueBlue = 0xFF0000FFu;

// A brush stroke along the points, width w.
void SetCentreLine(EraseStroke& stroke, std::initializer_list<LPointF> points, float width)
{
    for (LPointF p : points)
        stroke.centreLine.AddPoint(PathPoint::NewAt(p), false, false);
    stroke.width = width;
}

struct Probe {
    int x, y;
    int alpha;
};

void ExpectAlphas(RasterTarget& target, std::initializer_list<Probe> probes, const char* name)
{
    for (const Probe& p : probes)
        EXPECT_EQ(p.alpha, AlphaAt(*target.GetImage(), p.x, p.y)) << name << " at " << p.x << "," << p.y;
}

} // namespace

TEST(RasterEraseMask, OnePointStrokeClearsADiscOfItsWidth)
{
    RasterTarget target(100, 60);
    int status = 0;
    target.DrawBackground(&status, kOpaqueBlue);
    EraseStroke stroke;
    SetCentreLine(stroke, {{50, 30}}, 20);
    EXPECT_EQ(kDrawDone, target.DrawEraseMask(&status, nullptr, &stroke));
    ExpectAlphas(target,
                 {{50, 30, 0},
                  {57, 30, 0},
                  {50, 23, 0},
                  {45, 35, 0},
                  {65, 30, 255},
                  {50, 45, 255},
                  {59, 39, 255},
                  {5, 5, 255}},
                 "disc");
    // Erased pixels are written, not blended: transparent.
    EXPECT_EQ(0u, PixelAt(*target.GetImage(), 50, 30) >> 24);
}

TEST(RasterEraseMask, StrokesAreaAndKeepInsideClearWhatTheyCover)
{
    struct Case {
        const char* name;
        bool area;
        bool keepInside;
        std::initializer_list<Probe> probes;
    } cases[] = {
            // A brush stroke along y = 30 from x = 20 to 80, 10 wide.
            {"brush", false, false, {{50, 30, 0}, {22, 32, 0}, {50, 45, 255}, {50, 15, 255}, {5, 30, 255}}},
            // The outline (30, 10) .. (70, 50) filled.
            {"area", true, false, {{50, 30, 0}, {35, 15, 0}, {20, 30, 255}, {80, 55, 255}}},
            // Everything outside the outline cleared.
            {"keep inside", false, true, {{50, 30, 255}, {35, 15, 255}, {20, 30, 0}, {80, 55, 0}, {2, 2, 0}}},
    };
    for (const Case& c : cases) {
        RasterTarget target(100, 60);
        int status = 0;
        target.DrawBackground(&status, kOpaqueBlue);
        EraseStroke stroke;
        SetCentreLine(stroke, {{20, 30}, {50, 30}, {80, 30}}, 10);
        stroke.outline.AddRectangle(30, 10, 40, 40);
        stroke.area = c.area;
        stroke.clear = c.keepInside;
        EXPECT_EQ(kDrawDone, target.DrawEraseMask(&status, nullptr, &stroke)) << c.name;
        ExpectAlphas(target, c.probes, c.name);
    }
}

TEST(RasterEraseMask, StrokeTransformAndClipOutlineApply)
{
    RasterTarget target(100, 60);
    int status = 0;
    target.DrawBackground(&status, kOpaqueBlue);
    EraseStroke stroke;
    SetCentreLine(stroke, {{0, 30}, {100, 30}}, 10);
    stroke.secondOutline.AddRectangle(40, 0, 20, 60); // only x in 40 .. 60 is erased
    stroke.transform.SetIdentity();
    stroke.transform.m[13] = -10; // moved up by 10: the stroke runs along y = 20
    EXPECT_EQ(kDrawDone, target.DrawEraseMask(&status, nullptr, &stroke));
    ExpectAlphas(target, {{50, 20, 0}, {50, 30, 255}, {20, 20, 255}, {80, 20, 255}}, "moved and clipped");
}

TEST(RasterEraseMask, UnusableStrokesStopTheListWithTheirStatus)
{
    RasterTarget target(40, 40);
    int status = 0;
    target.DrawBackground(&status, kOpaqueBlue);

    EraseStroke empty; // a brush stroke without points
    EXPECT_EQ(kDrawNotDrawn, target.DrawEraseMask(&status, nullptr, &empty));
    EXPECT_EQ(kDrawNotDrawn, status);
    EXPECT_EQ(kDrawNotDrawn, target.DrawEraseMask(&status, nullptr, nullptr));

    EraseStroke second;
    SetCentreLine(second, {{10, 10}}, 8);
    EraseStroke first;
    SetCentreLine(first, {{30, 30}}, 8);
    first.next = &second;
    StoppedContext stopped;
    EXPECT_EQ(kDrawCancelled, target.DrawEraseMask(&status, &stopped, &first));
    ExpectAlphas(target, {{30, 30, 255}, {10, 10, 255}}, "stopped before drawing");
    first.next = nullptr;

    // Both strokes of a list are applied in order.
    first.next = &second;
    EXPECT_EQ(kDrawDone, target.DrawEraseMask(&status, nullptr, &first));
    ExpectAlphas(target, {{30, 30, 0}, {10, 10, 0}, {20, 20, 255}}, "both");
    first.next = nullptr;
}
