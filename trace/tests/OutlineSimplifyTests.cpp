// Outline reduction: the Douglas-Peucker run, the step quadrants and the point walk of Simplify.
#include "trace/OutlineSimplify.h"
#include "trace/TracedRegion.h"

#include <gtest/gtest.h>

#include <vector>

TEST(OutlineSimplify, PolylineKeepsTheCornersOfABentRun)
{
    // An L of unit steps: 10 along x, then 10 down; only the ends and the corner stray past 0.5.
    std::vector<LPointF> run;
    for (int x = 0; x <= 10; ++x)
        run.push_back(LPointF{static_cast<float>(x), 0.0f});
    for (int y = 1; y <= 10; ++y)
        run.push_back(LPointF{10.0f, static_cast<float>(y)});
    LPointF out[32] = {};
    ASSERT_EQ(SimplifyPolyline(run.data(), static_cast<uint32_t>(run.size()), 0.5f, out, 32), 3u);
    EXPECT_EQ(out[0].x, 0.0f);
    EXPECT_EQ(out[1].x, 10.0f);
    EXPECT_EQ(out[1].y, 0.0f);
    EXPECT_EQ(out[2].y, 10.0f);

    // Short and straight runs keep their two ends; a capacity of 1 writes nothing.
    const LPointF two[] = {{1, 1}, {5, 5}};
    LPointF single[1] = {{-7, -7}};
    EXPECT_EQ(SimplifyPolyline(two, 2, 1.0f, single, 1), 2u);
    EXPECT_EQ(single[0].x, -7.0f);
    const LPointF straight[] = {{0, 0}, {1, 0.2f}, {2, 0}, {3, 0}};
    EXPECT_EQ(SimplifyPolyline(straight, 4, 1.0f, out, 32), 2u);
    // The count stays right when the output is too small for it.
    EXPECT_EQ(SimplifyPolyline(run.data(), static_cast<uint32_t>(run.size()), 0.5f, out, 2), 3u);
}

TEST(OutlineSimplify, QuadrantsOfSteps)
{
    const struct {
        float bx, by;
        int quadrant;
    } cases[] = {{1, -1, 1}, {0, -1, 1},  {1, 1, 2},  {1, 0, 2}, {-1, 1, 3},
                 {0, 1, 3},  {-1, -1, 4}, {-1, 0, 4}, {0, 0, 0}};
    for (const auto& row : cases)
        EXPECT_EQ(DirectionQuadrant(0, 0, row.bx, row.by), row.quadrant) << row.bx << "," << row.by;
}

namespace {

// A square traced one unit at a time, clockwise from (0, 0), back at its start.
void TraceSquare(TracedRegion& region, int side)
{
    for (int x = 0; x < side; ++x)
        region.AddPoint(static_cast<float>(x), 0.0f);
    for (int y = 0; y < side; ++y)
        region.AddPoint(static_cast<float>(side), static_cast<float>(y));
    for (int x = side; x > 0; --x)
        region.AddPoint(static_cast<float>(x), static_cast<float>(side));
    for (int y = side; y >= 0; --y)
        region.AddPoint(0.0f, static_cast<float>(y));
}

} // namespace

TEST(OutlineSimplify, ATracedSquareKeepsItsCornersAndCloses)
{
    TracedRegion square(0, 0);
    TraceSquare(square, 40);
    TracedRegion reduced(0, 0);
    ASSERT_TRUE(square.Simplify(reduced, 5.0f, 7.0));
    ASSERT_EQ(reduced.GetPointCount(), 5u);
    const LPointF corners[] = {{0, 0}, {40, 0}, {40, 40}, {0, 40}, {0, 0}};
    for (uint32_t i = 0; i < 5; ++i) {
        EXPECT_EQ(reduced.PointAt(i)->position.x, corners[i].x) << i;
        EXPECT_EQ(reduced.PointAt(i)->position.y, corners[i].y) << i;
    }
    // An end within 3 of the start is put exactly on it.
    TracedRegion open(0, 0);
    open.AddPoint(0, 0);
    open.AddPoint(30, 0);
    open.AddPoint(30, 30);
    open.AddPoint(1.5f, 1.0f);
    TracedRegion closed(0, 0);
    ASSERT_TRUE(open.Simplify(closed, 2.5f, 0.0));
    ASSERT_EQ(closed.GetPointCount(), 4u);
    EXPECT_EQ(closed.PointAt(3)->position.x, 0.0f);
    EXPECT_EQ(closed.PointAt(3)->position.y, 0.0f);
}

TEST(OutlineSimplify, ThePointWalkDropsShortStraightAndSameCoursePoints)
{
    const struct {
        const char* name;
        LPointF b; // the middle point after (0, 0)
        LPointF c;
        float tolerance;
        double straight;
        bool kept;
    } cases[] = {
            {"a neighbour 2 away at tolerance 5 is short", {2, 0}, {2, 30}, 5.0f, 7.0, false},
            {"a right angle with far neighbours stays", {20, 0}, {20, 20}, 5.0f, 7.0, true},
            {"a bend of 10 degrees stays below a straight limit of 7", {20, 0}, {40, 3.53f}, 2.5f, 7.0, true},
            {"a bend of 10 degrees goes under a straight limit of 12", {20, 0}, {40, 3.53f}, 2.5f, 12.0, false},
            {"within the tolerance on the same course", {3, -3}, {30, -10}, 5.0f, 0.0, false},
            {"within the tolerance turning quadrant", {3, -3}, {30, 10}, 5.0f, 0.0, true},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        // The reduction at 1.25 keeps all three points of these (each stands off the chord).
        TracedRegion region(0, 0);
        region.AddPoint(0, 0);
        region.AddPoint(row.b.x, row.b.y);
        region.AddPoint(row.c.x, row.c.y);
        TracedRegion reduced(0, 0);
        ASSERT_TRUE(region.Simplify(reduced, row.tolerance, row.straight));
        EXPECT_EQ(reduced.GetPointCount(), row.kept ? 3u : 2u);
    }
}

TEST(OutlineSimplify, SmoothRoundsGentleBendsAndKeepsCorners)
{
    // A closed outline whose top side bends by 10 degrees at (50, 0): the bend survives Simplify (its
    // straight limit is 173 degrees) and Smooth drops it, stretching the handles of its neighbours.
    const LPointF c{99.24f, 8.68f};
    const LPointF outline[] = {{0, 0}, {50, 0}, c, {99.24f, 80}, {0, 80}, {0, 0}};
    TracedRegion region(0, 0);
    for (const LPointF& p : outline)
        region.AddPoint(p.x, p.y);
    TracedRegion reduced(0, 0);
    ASSERT_TRUE(region.Simplify(reduced, 5.0f, 7.0));
    ASSERT_EQ(reduced.GetPointCount(), 6u);
    reduced.Smooth();
    ASSERT_EQ(reduced.GetPointCount(), 5u);
    EXPECT_EQ(reduced.PointAt(1)->position.x, c.x);

    // (0, 0) is a corner: its outgoing handle went 0.3 of the way to (50, 0), then was stretched by
    // (|C B| + |A C|) / |A C| over the dropped point.
    const float ac = PointDistance(LPointF{0, 0}, c);
    const float stretch = (PointDistance(c, LPointF{50, 0}) + ac) / ac;
    EXPECT_NEAR(reduced.PointAt(0)->outgoing.x, 15.0f * stretch, 1e-3f);
    EXPECT_NEAR(reduced.PointAt(0)->outgoing.y, 0.0f, 1e-4f);
    // (99.24, 80) is a right angle: handles 0.3 of the way towards each neighbour.
    const PathPoint* corner = reduced.PointAt(2);
    EXPECT_NEAR(corner->incoming.x, 99.24f, 1e-4f);
    EXPECT_NEAR(corner->incoming.y, 80.0f + 0.3f * (8.68f - 80.0f), 1e-3f);
    EXPECT_NEAR(corner->outgoing.x, 99.24f - 0.3f * 99.24f, 1e-3f);
    EXPECT_NEAR(corner->outgoing.y, 80.0f, 1e-4f);
}

TEST(OutlineSimplify, TangentHandlesFollowTheCourseThroughAPoint)
{
    // A bend of 150 degrees: the handles lie on the line from the previous to the next point, half
    // the distance to each neighbour away.
    PathPoint a, b, c;
    a.InitAtXY(0, 0);
    b.InitAtXY(10, 0);
    c.InitAtXY(10 + 8.660254f, 5);
    SetTangentHandles(&c, b, &a, true);
    const float length = PointDistance(a.position, c.position);
    const float tx = c.position.x / length, ty = c.position.y / length;
    EXPECT_NEAR(b.outgoing.x, 10 + 5 * tx, 1e-4f);
    EXPECT_NEAR(b.outgoing.y, 5 * ty, 1e-4f);
    EXPECT_NEAR(b.incoming.x, 10 - 5 * tx, 1e-4f);
    EXPECT_NEAR(b.incoming.y, -5 * ty, 1e-4f);
    // Without neighbours the handles stay on the point; a removed point between two that coincide
    // changes nothing.
    PathPoint lone;
    lone.InitAtXY(3, 4);
    SetTangentHandles(nullptr, lone, nullptr, true);
    EXPECT_EQ(lone.outgoing.x, 3.0f);
    EXPECT_EQ(lone.incoming.y, 4.0f);
    PathPoint same;
    same.InitAtXY(0, 0);
    EXPECT_FALSE(ExtendHandlesOverRemovedPoint(a, same, a));
}
