#include "document/paths/EditablePath.h"

#include "testsupport/GdiplusSession.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

const bool kGdiplusEditablePath = RegisterGdiplusSession();

// Anchors named by their x: a path "A B C" is built from x = 1, 2, 3 (y = 0) with named handles.
PathPoint* NamedEditablePath(float x, float y = 0)
{
    return PathPoint::NewWithHandles(LPointF{x, y}, LPointF{x, y - 1}, LPointF{x, y + 1});
}

std::vector<float> Xs(const EditablePath& path)
{
    std::vector<float> xs;
    for (const PathPoint* a = path.First(); a; a = a->Next())
        xs.push_back(a->position.x);
    return xs;
}

} // namespace

TEST(EditablePath, AddPointDropsDuplicatesAndKeepsTheCachedOutlineInStep)
{
    EditablePath path(100, 100);
    path.AddPoint(nullptr, true, true);
    path.AddPoint(NamedEditablePath(1), true, true);
    path.AddPoint(NamedEditablePath(1), true, true); // equal to the last one: freed
    EXPECT_EQ(1u, path.GetPointCount());
    PathPoint* kindOnly = NamedEditablePath(1);
    kindOnly->kind = 1;
    path.AddPoint(kindOnly, true, true);
    EXPECT_EQ(2u, path.GetPointCount());

    // Live drawing: the outline grows by one cubic (3 points) per anchor after the first two.
    path.ClearPoints();
    path.outline.Reset();
    path.AddPoint(NamedEditablePath(1), false, true);
    path.AddPoint(NamedEditablePath(2), false, true);
    EXPECT_EQ(4, path.outline.PointCount());
    path.AddPoint(NamedEditablePath(3), false, true);
    path.AddPoint(NamedEditablePath(4), false, true);
    EXPECT_EQ(10, path.outline.PointCount());

    // A copy has the anchors but not the cached outline.
    EditablePath copy(path);
    EXPECT_EQ(4u, copy.GetPointCount());
    EXPECT_EQ(0, copy.outline.PointCount());
    EXPECT_NE(path.First(), copy.First());
    EXPECT_TRUE(path.Last()->Equals(*copy.Last()));
    EXPECT_EQ(copy.Last(), copy.GetPointAt(3));
}

TEST(EditablePath, IndexOperationsAndPressureSamples)
{
    EditablePath path(100, 100);
    for (float x : {1.0f, 2.0f, 3.0f})
        path.AddPoint(NamedEditablePath(x), false, false);
    const int32_t pressure[3] = {10, 20, 30};
    path.SetPressureSamples(pressure, 3, 1024);

    EXPECT_EQ(nullptr, path.GetPointAt(-1));
    EXPECT_EQ(nullptr, path.GetPointAt(3));
    EXPECT_EQ(path.Last(), path.GetPointAtOrLast(7));
    path.RemovePointAt(9); // past the end: nothing
    EXPECT_EQ(3u, path.GetPointCount());

    path.RemovePointAt(2);
    EXPECT_EQ((std::vector<float>{1, 2}), Xs(path));
    ASSERT_NE(nullptr, path.pressure);
    EXPECT_EQ(2u, path.pressure->count);
    path.AddPoint(NamedEditablePath(5), false, false);
    EXPECT_EQ((std::vector<float>{1, 2, 5}), Xs(path));

    // The samples after the index move down; the count never exceeds the samples there are.
    path.RemovePointAt(0);
    EXPECT_EQ(2u, path.pressure->count);
    EXPECT_EQ(20, path.pressure->values[0]);

    PathPoint* late = NamedEditablePath(7);
    EXPECT_FALSE(path.InsertPointAt(late, 2)); // not below the count 2: not taken
    EXPECT_TRUE(path.InsertPointAt(late, 1));  // after the last: it becomes the last
    EXPECT_EQ(late, path.Last());
    path.InsertPointAfter(NamedEditablePath(0), nullptr);
    EXPECT_EQ((std::vector<float>{0, 2, 5, 7}), Xs(path));

    PathPoint* replacement = NamedEditablePath(8);
    path.ReplaceLastPoint(replacement);
    EXPECT_EQ((std::vector<float>{0, 2, 5, 8}), Xs(path));
    EXPECT_EQ(1024, path.pressure->maximum);
}

TEST(EditablePath, RotateStartOfClosedAndOpenPaths)
{
    // Closed: A B C D A' from index 2 gives C D A' B C', A' taking A's outgoing point.
    EditablePath closed(100, 100);
    for (float x : {1.0f, 2.0f, 3.0f, 4.0f})
        closed.AddPoint(NamedEditablePath(x), false, false);
    PathPoint* closing = PathPoint::NewWithHandles(LPointF{1, 0}, LPointF{1, -5}, LPointF{1, 5});
    closed.AddPoint(closing, false, false);
    closed.RotateStart(2);
    EXPECT_EQ((std::vector<float>{3, 4, 1, 2, 3}), Xs(closed));
    EXPECT_TRUE(closed.GetPointAt(2)->outgoing.Equals(LPointF{1, 1}));
    EXPECT_TRUE(closed.GetPointAt(2)->incoming.Equals(LPointF{1, -5}));
    EXPECT_TRUE(closed.Last()->Equals(*closed.First()));
    EXPECT_EQ(closed.Last(), closed.GetPointAt(4));

    EditablePath open(100, 100);
    for (float x : {1.0f, 2.0f, 3.0f})
        open.AddPoint(NamedEditablePath(x), false, false);
    open.RotateStart(1);
    EXPECT_EQ((std::vector<float>{2, 3, 1}), Xs(open));
    EXPECT_EQ(open.GetPointAt(2), open.Last());
    open.RotateStart(5); // past the end: unchanged
    EXPECT_EQ((std::vector<float>{2, 3, 1}), Xs(open));
}

TEST(EditablePath, NeighboursWrapAcrossTheClosingAnchor)
{
    EditablePath path(100, 100);
    for (float x : {1.0f, 2.0f, 3.0f, 4.0f, 1.0f})
        path.AddPoint(NamedEditablePath(x), false, false);
    PathPoint* first = path.First();

    EditablePath::Neighbours plain = path.FindNeighbours(first, false);
    EXPECT_EQ(nullptr, plain.previous);
    EXPECT_EQ(-1, plain.previousIndex);
    EXPECT_EQ(1, plain.followingIndex);

    EditablePath::Neighbours wrapped = path.FindNeighbours(first, true);
    EXPECT_EQ(3, wrapped.previousIndex);
    EXPECT_EQ(path.GetPointAt(3), wrapped.previous);
    EXPECT_EQ(1, wrapped.followingIndex);

    EditablePath::Neighbours last = path.FindNeighbours(path.Last(), true);
    EXPECT_EQ(3, last.previousIndex);
    EXPECT_EQ(1, last.followingIndex);
    EXPECT_TRUE(path.IsClosed());

    PathPoint stranger;
    stranger.InitAtXY(1, 0);
    EditablePath::Neighbours none = path.FindNeighbours(&stranger, true);
    EXPECT_EQ(nullptr, none.previous);
    EXPECT_EQ(nullptr, none.following);
}

TEST(EditablePath, RescaleAndRotate)
{
    EditablePath path(1000, 1000);
    path.AddPoint(PathPoint::NewWithHandles(LPointF{10, 20}, LPointF{30, 40}, LPointF{50, 60}), false, false);
    path.Rescale(2000, 1000);
    const PathPoint* a = path.First();
    EXPECT_TRUE(a->position.Equals(LPointF{20, 20}));
    EXPECT_TRUE(a->incoming.Equals(LPointF{60, 40}));
    EXPECT_TRUE(a->outgoing.Equals(LPointF{100, 60}));
    EXPECT_EQ(2000u, path.referenceWidth);

    EditablePath unsized(0, 1000);
    unsized.AddPoint(NamedEditablePath(5, 5), false, false);
    unsized.Rescale(2000, 2000);
    EXPECT_TRUE(unsized.First()->position.Equals(LPointF{5, 5}));
    EXPECT_EQ(0u, unsized.referenceWidth);

    EditablePath turn(100, 100);
    turn.AddPoint(PathPoint::NewAt(LPointF{1, 0}), false, false);
    turn.Rotate(90, 0, 0);
    EXPECT_NEAR(0.0f, turn.First()->position.x, 1e-6f);
    EXPECT_NEAR(1.0f, turn.First()->position.y, 1e-6f);
    turn.Rotate(90, 1, 1); // (0, 1) about (1, 1) goes to (1, 0)
    EXPECT_NEAR(1.0f, turn.First()->outgoing.x, 1e-6f);
    EXPECT_NEAR(0.0f, turn.First()->outgoing.y, 1e-6f);
}

TEST(EditablePath, CopiesMovesAndSegmentsBackToAnchors)
{
    EditablePath source(100, 100);
    for (float x : {1.0f, 2.0f, 3.0f})
        source.AddPoint(NamedEditablePath(x), false, false);

    PathArray array;
    ASSERT_TRUE(source.CopyPointsToArray(array));
    ASSERT_EQ(3u, array.count);
    EXPECT_TRUE(array.data[2].Equals(*source.Last()));
    LGdipPath drawn;
    AddPointArrayToGdipPath(drawn, array.data, array.count);
    EXPECT_EQ(7, drawn.PointCount()); // one figure: a cubic, then a cubic from its end

    LList copies;
    source.CopyPointList(copies);
    EXPECT_EQ(3u, copies.GetCount());
    copies.FreeAll();

    EditablePath target(100, 100);
    target.AddPoint(NamedEditablePath(9), false, false);
    EXPECT_TRUE(source.MovePointsTo(target));
    EXPECT_EQ(0u, source.GetPointCount());
    EXPECT_EQ((std::vector<float>{9, 1, 2, 3}), Xs(target));
    EXPECT_EQ(1, target.GetPointAt(1)->kind);
    EXPECT_TRUE(target.MovePointsTo(target)); // onto itself: nothing moves
    EXPECT_EQ(4u, target.GetPointCount());

    // Segments back to anchors: one segment with its end gives two anchors.
    BezierPath segments;
    EditablePath two(100, 100);
    two.AddPoint(NamedEditablePath(1), false, false);
    two.AddPoint(NamedEditablePath(4), false, false);
    two.GetSegments(segments);
    EditablePath rebuilt(100, 100);
    rebuilt.AppendSegments(segments, true);
    ASSERT_EQ(2u, rebuilt.GetPointCount());
    EXPECT_TRUE(rebuilt.First()->incoming.Equals(LPointF{1, 0}));
    EXPECT_TRUE(rebuilt.First()->outgoing.Equals(LPointF{1, 1}));
    EXPECT_TRUE(rebuilt.Last()->incoming.Equals(LPointF{4, -1}));
    EXPECT_TRUE(rebuilt.Last()->outgoing.Equals(LPointF{4, 0}));

    // A move segment gives an anchor that begins a new figure.
    target.GetSegments(segments);
    EditablePath figures(100, 100);
    figures.AppendSegments(segments, false);
    EXPECT_EQ((std::vector<float>{9, 1, 2}), Xs(figures));
    EXPECT_EQ(1, figures.GetPointAt(1)->kind);
}

TEST(EditablePath, TakesOverAnAnchorList)
{
    LList anchors;
    anchors.Append(NamedEditablePath(1));
    anchors.Append(NamedEditablePath(2));
    EditablePath path(10, 20, &anchors);
    EXPECT_EQ(nullptr, anchors.head);
    EXPECT_EQ(2u, path.GetPointCount());
    EXPECT_EQ(path.GetPointAt(1), path.Last());
    path.AddPoint(NamedEditablePath(3), false, false);
    EXPECT_EQ((std::vector<float>{1, 2, 3}), Xs(path));
}
