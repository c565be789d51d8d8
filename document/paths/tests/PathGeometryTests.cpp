#include "document/paths/EditablePath.h"
#include "document/paths/PathCompare.h"

#include "foundation/threads/LNullTaskContext.h"

#include "testsupport/GdiplusSession.h"
#include "testsupport/StoppedTaskContext.h"

#include <gtest/gtest.h>

#include <initializer_list>

namespace {

const bool kGdiplusPathGeometry = RegisterGdiplusSession();

// A path of corner anchors; a point given with kind 1 begins a new figure.
struct Corner {
    float x;
    float y;
    uint8_t kind = 0;
};
void AddCorners(EditablePath& path, std::initializer_list<Corner> corners)
{
    for (const Corner& c : corners) {
        PathPoint* anchor = PathPoint::NewAt(LPointF{c.x, c.y});
        anchor->kind = c.kind;
        path.AddPoint(anchor, false, false);
    }
}

void ExpectRect(float l, float t, float r, float b, const LRectF& box)
{
    EXPECT_NEAR(l, box.left, 0.01f);
    EXPECT_NEAR(t, box.top, 0.01f);
    EXPECT_NEAR(r, box.right, 0.01f);
    EXPECT_NEAR(b, box.bottom, 0.01f);
}

} // namespace

TEST(PathGeometry, SegmentsFromAnchors)
{
    EditablePath path(100, 100);
    BezierPath segments;
    path.GetSegments(segments);
    EXPECT_EQ(nullptr, segments.head);
    LGdipPath gdip;
    EXPECT_FALSE(path.BuildGdipPath(gdip));

    AddCorners(path, {{3, 4}});
    path.GetSegments(segments);
    ASSERT_EQ(1u, segments.GetCount());
    const BezierSegment* one = segments.First();
    EXPECT_EQ(1, one->kind);
    for (LPointF p : {one->start, one->control1, one->control2, one->end})
        EXPECT_TRUE(p.Equals(LPointF{3, 4}));

    // A new figure in the middle turns the segment before it into a move.
    path.ClearPoints();
    PathPoint* curved = PathPoint::NewWithHandles(LPointF{0, 0}, LPointF{0, 0}, LPointF{1, 2});
    path.AddPoint(curved, false, false);
    AddCorners(path, {{10, 0}, {20, 0, 1}, {30, 0}});
    path.GetSegments(segments);
    ASSERT_EQ(3u, segments.GetCount());
    const BezierSegment* s = segments.First();
    EXPECT_TRUE(s->control1.Equals(LPointF{1, 2}));
    EXPECT_EQ(1, s->kind);
    EXPECT_EQ(0, s->Next()->kind);
    EXPECT_EQ(1, s->Next()->Next()->kind);

    // Drawn: two separate cubics (4 points each); the outline joins all three (1 + 3 x 3 points).
    ASSERT_TRUE(path.BuildGdipPath(gdip));
    EXPECT_EQ(8, gdip.PointCount());
    LGdipPath* outline = path.MakeOutlinePath();
    ASSERT_NE(nullptr, outline);
    EXPECT_EQ(10, outline->PointCount());
    delete outline;
}

TEST(PathGeometry, BoundsOfStraightCurvedAndNegativePaths)
{
    EditablePath horizontal(100, 100);
    AddCorners(horizontal, {{10, 20}, {50, 20}});
    ExpectRect(8, 18, 52, 22, horizontal.GetBounds(4.0f));

    EditablePath negative(100, 100);
    AddCorners(negative, {{-50, -5}, {-10, -5}});
    ExpectRect(-50.5f, -5.5f, -9.5f, -4.5f, negative.GetBounds(1.0f));

    // A curve: the flattened outline's box, without margin. The top of this arch is y = -7.5.
    EditablePath arch(100, 100);
    arch.AddPoint(PathPoint::NewWithHandles(LPointF{0, 0}, LPointF{0, 0}, LPointF{0, -10}), false, false);
    arch.AddPoint(PathPoint::NewWithHandles(LPointF{20, 0}, LPointF{20, -10}, LPointF{20, 0}), false, false);
    ExpectRect(0, -7.5f, 20, 0, arch.GetBounds(8.0f));

    EditablePath empty(100, 100);
    ExpectRect(0, 0, 0, 0, empty.GetBounds(4.0f));
}

TEST(PathGeometry, TolerantComparisons)
{
    EXPECT_TRUE(FloatsNearUlp(1.0f, 1.0f));
    EXPECT_TRUE(FloatsNearUlp(1.0f, 1.0000001f));
    EXPECT_FALSE(FloatsNearUlp(1.0f, 1.0000003f));
    EXPECT_TRUE(FloatsNearUlp(-2.0f, -2.0f));
    EXPECT_TRUE(PointsNearUlp(LPointF{1.0f, 5.0f}, LPointF{1.0000001f, 5.0f}));
    EXPECT_TRUE(PointInBoxUlp(0, 0, 10, 10, 10.000001f, 0));
    EXPECT_FALSE(PointInBoxUlp(0, 0, 10, 10, 10.01f, 0));

    EXPECT_TRUE(PointsNear(2, LPointF{10.004f, 20.0f}, LPointF{10.0f, 20.009f}));
    EXPECT_FALSE(PointsNear(2, LPointF{10.0f, 20.0f}, LPointF{10.0f, 20.011f}));
    EXPECT_TRUE(PointsNear(0, LPointF{0, 0}, LPointF{0.9f, -1.0f}));
    EXPECT_FALSE(PointsNear(3, LPointF{0, 0}, LPointF{0.0011f, 0}));
    EXPECT_TRUE(FloatsNearThousandth(5.0f, 5.0009f));
    EXPECT_FALSE(FloatsNearThousandth(5.0f, 5.0011f));
}

TEST(PathGeometry, PointSplitAndIntervalBoundsOfACubic)
{
    BezierSegment s;
    const LPointF arch[4] = {{0, 0}, {0, 10}, {10, 10}, {10, 0}};
    s.InitFromPoints(arch);
    const LPointF mid = s.PointAt(0.5f);
    EXPECT_FLOAT_EQ(5.0f, mid.x);
    EXPECT_FLOAT_EQ(7.5f, mid.y);

    LPointF halves[8];
    s.SplitAt(0.5f, halves);
    EXPECT_TRUE(halves[0].Equals(arch[0]));
    EXPECT_TRUE(halves[3].Equals(mid));
    EXPECT_TRUE(halves[4].Equals(mid));
    EXPECT_TRUE(halves[7].Equals(arch[3]));
    EXPECT_FLOAT_EQ(0.0f, halves[1].x);
    EXPECT_FLOAT_EQ(5.0f, halves[1].y);

    // The top of the arch lies inside [0, 1]: the box is taller than the chord box.
    bool monotone = false;
    LRectF box = s.GetIntervalBounds(0.0f, 1.0f, monotone);
    EXPECT_FALSE(monotone);
    ExpectRect(0, 0, 10, 7.5f, box);
    // Given as monotone, the chord box comes back unchanged.
    monotone = true;
    ExpectRect(0, 0, 10, 0, s.GetIntervalBounds(0.0f, 1.0f, monotone));

    // An S curve: two extrema of y (a full cubic derivative), one above and one below the chord.
    BezierSegment wave;
    const LPointF wavePoints[4] = {{0, 0}, {0, 10}, {10, -10}, {10, 0}};
    wave.InitFromPoints(wavePoints);
    monotone = false;
    box = wave.GetIntervalBounds(0.0f, 1.0f, monotone);
    EXPECT_FALSE(monotone);
    EXPECT_NEAR(2.887f, box.bottom, 0.01f);
    EXPECT_NEAR(-2.887f, box.top, 0.01f);
    // Only the part before the first extremum: monotone.
    monotone = false;
    box = wave.GetIntervalBounds(0.0f, 0.1f, monotone);
    EXPECT_TRUE(monotone);

    BezierSegment line;
    const LPointF straight[4] = {{0, 0}, {1, 1}, {2, 2}, {3, 3}};
    line.InitFromPoints(straight);
    monotone = false;
    ExpectRect(0, 0, 3, 3, line.GetIntervalBounds(0.0f, 1.0f, monotone));
    EXPECT_TRUE(monotone);

    BezierSegment copy;
    copy.Init();
    copy.CopyFrom(s);
    EXPECT_TRUE(copy.Equals(s));
    copy.end.x += 1e-8f;
    EXPECT_TRUE(copy.EqualsTolerant(s));
    copy.kind = 0;
    EXPECT_FALSE(copy.EqualsTolerant(s));
}

TEST(PathGeometry, PolynomialSegmentsSetTheControlPoints)
{
    EditablePath path(100, 100);
    AddCorners(path, {{1, 1}, {4, 1}, {9, 9}});
    const double pairs[4][2] = {{1, 1}, {3, 0}, {0, 0}, {0, 0}};
    PowerSegment segment;
    segment.InitFromPairs(pairs);
    path.SetFromPolynomialSegments(&segment);
    const PathPoint* a = path.First();
    const PathPoint* b = a->Next();
    EXPECT_TRUE(a->incoming.Equals(LPointF{1, 1}));
    EXPECT_TRUE(a->outgoing.Equals(LPointF{2, 1}));
    EXPECT_TRUE(b->incoming.Equals(LPointF{3, 1}));
    EXPECT_TRUE(a->position.Equals(LPointF{1, 1}));
    EXPECT_TRUE(b->position.Equals(LPointF{4, 1}));
    // The anchor after the last segment keeps what it had.
    EXPECT_TRUE(b->Next()->incoming.Equals(LPointF{9, 9}));
}

TEST(PathGeometry, ContainmentAndTouching)
{
    EditablePath big(100, 100);
    AddCorners(big, {{0, 0}, {100, 0}, {100, 100}, {0, 100}, {0, 0}});
    EditablePath small(100, 100);
    AddCorners(small, {{10, 10}, {30, 10}, {30, 30}, {10, 30}, {10, 10}});
    EditablePath beside(100, 100);
    AddCorners(beside, {{100, 20}, {140, 20}, {140, 60}, {100, 60}, {100, 20}});
    EditablePath line(100, 100);
    AddCorners(line, {{0, 0}, {50, 0}});

    EXPECT_TRUE(big.ContainsPoint(LPointF{50, 50}));
    EXPECT_FALSE(big.ContainsPoint(LPointF{150, 50}));
    EXPECT_FALSE(EditablePath(100, 100).ContainsPoint(LPointF{0, 0}));

    EXPECT_TRUE(small.IsInside(big, false));
    EXPECT_TRUE(small.IsInside(big, true));
    EXPECT_FALSE(big.IsInside(small, false));
    EXPECT_FALSE(beside.IsInside(big, true));

    EXPECT_TRUE(big.TouchesFromOutside(beside));
    EXPECT_FALSE(big.TouchesFromOutside(small)); // inside, not touching
    EXPECT_FALSE(big.TouchesFromOutside(EditablePath(100, 100)));
}

TEST(PathGeometry, ReadFiguresOfTwoRectanglesNewestFirst)
{
    PathFigureSet set;
    set.referenceWidth = 640;
    set.referenceHeight = 480;
    set.path.AddRectangle(0, 0, 10, 10);
    set.path.AddRectangle(100, 100, 20, 20);
    LNullTaskContext task;
    ASSERT_EQ(0, set.ReadFigures(task));
    ASSERT_NE(nullptr, set.figures);
    EditablePath* second = set.figures;
    EditablePath* first = second->next;
    ASSERT_NE(nullptr, first);
    EXPECT_EQ(nullptr, first->next);
    EXPECT_EQ(5u, second->GetPointCount());
    EXPECT_EQ(5u, first->GetPointCount());
    EXPECT_TRUE(second->First()->position.Equals(LPointF{100, 100}));
    EXPECT_TRUE(first->Last()->position.Equals(LPointF{0, 0}));
    EXPECT_TRUE(first->IsClosed());
    EXPECT_EQ(640u, first->referenceWidth);
    EXPECT_EQ(480u, first->referenceHeight);

    PathFigureSet stopped;
    stopped.path.AddRectangle(0, 0, 10, 10);
    stopped.path.AddRectangle(100, 100, 20, 20);
    StoppedContext stop;
    EXPECT_EQ(1, stopped.ReadFigures(stop));
    ASSERT_NE(nullptr, stopped.figures);
    EXPECT_EQ(nullptr, stopped.figures->next);

    // An open Bezier figure: start, then one cubic; the pending end anchor closes the walk.
    PathFigureSet open;
    open.path.AddBezier(LPointF{0, 0}, LPointF{1, 5}, LPointF{9, 5}, LPointF{10, 0});
    ASSERT_EQ(0, open.ReadFigures(task));
    ASSERT_NE(nullptr, open.figures);
    ASSERT_EQ(2u, open.figures->GetPointCount());
    EXPECT_TRUE(open.figures->First()->outgoing.Equals(LPointF{1, 5}));
    EXPECT_TRUE(open.figures->Last()->incoming.Equals(LPointF{9, 5}));
    EXPECT_TRUE(open.figures->Last()->position.Equals(LPointF{10, 0}));
}

TEST(PathGeometry, TracedContourSumsColoursAndResets)
{
    TracedContour contour;
    contour.Init(50, 60);
    ASSERT_TRUE(contour.AddPoint(3, 4));
    ASSERT_TRUE(contour.AddPoint(5, 6));
    EXPECT_EQ(2u, contour.anchors.GetCount());
    contour.AddColor(0x80102030);
    contour.AddColor(0xFF000010);
    EXPECT_EQ(0x10u, contour.sumRed);
    EXPECT_EQ(0x20u, contour.sumGreen);
    EXPECT_EQ(0x40u, contour.sumBlue);
    EXPECT_FLOAT_EQ(128.0f + 255.0f, contour.sumAlpha);
    EXPECT_EQ(2u, contour.pixelCount);
    contour.resetColors = 1;
    contour.AddColor(0x01020304);
    EXPECT_EQ(2u, contour.sumRed);
    EXPECT_EQ(1u, contour.pixelCount);
    EXPECT_EQ(0, contour.resetColors);
    contour.FreeAnchors();
}
