#include "testsupport/HostileInputTimeLimit.h"
#include "document/paths/EditablePath.h"
#include "document/paths/PathCombine.h"
#include "document/paths/PathCrossing.h"
#include "document/paths/SharedEdgeNudge.h"

#include "testsupport/GdiplusSession.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <vector>

namespace {

const bool kGdiplusPathCombine = RegisterGdiplusSession();

// A closed square of corner anchors, clockwise on the canvas, its last anchor on its first.
EditablePath* NewSquare(float x, float y, float size)
{
    auto* path = new EditablePath(1000, 800);
    const LPointF corners[5] = {{x, y}, {x + size, y}, {x + size, y + size}, {x, y + size}, {x, y}};
    for (const LPointF& c : corners)
        path->AddPoint(PathPoint::NewAt(c), false, false);
    return path;
}

// A closed circle of four cubic arcs starting at its right-most point.
EditablePath* NewCircle(float cx, float cy, float r)
{
    const float k = 0.5522847498f * r;
    auto* path = new EditablePath(1000, 800);
    const LPointF at[5] = {{cx + r, cy}, {cx, cy + r}, {cx - r, cy}, {cx, cy - r}, {cx + r, cy}};
    const LPointF in[5] = {{cx + r, cy - k}, {cx + k, cy + r}, {cx - r, cy + k}, {cx - k, cy - r}, {cx + r, cy - k}};
    const LPointF out[5] = {{cx + r, cy + k}, {cx - k, cy + r}, {cx - r, cy - k}, {cx + k, cy - r}, {cx + r, cy + k}};
    for (int i = 0; i < 5; ++i)
        path->AddPoint(PathPoint::NewWithHandles(at[i], in[i], out[i]), false, false);
    return path;
}

// The areas of a path's figures, each from its outline flattened into 64 chords per segment.
std::vector<double> FigureAreas(const EditablePath& path)
{
    std::vector<double> areas;
    BezierPath segments;
    path.GetSegments(segments);
    double twice = 0.0;
    for (const BezierSegment* s = segments.First(); s; s = s->Next()) {
        if (s->kind == 0) {
            areas.push_back(std::fabs(twice) / 2.0);
            twice = 0.0;
            continue;
        }
        LPointF a = s->start;
        for (int i = 1; i <= 64; ++i) {
            const LPointF b = s->PointAt(static_cast<float>(i) / 64.0f);
            twice += static_cast<double>(a.x) * b.y - static_cast<double>(b.x) * a.y;
            a = b;
        }
    }
    areas.push_back(std::fabs(twice) / 2.0);
    return areas;
}

// The results of one operation, freed with the fixture.
struct Results {
    EditablePath* head = nullptr;
    ~Results() { DeleteEditablePathList(head); }
    std::vector<EditablePath*> List() const
    {
        std::vector<EditablePath*> list;
        for (EditablePath* p = head; p; p = p->next)
            list.push_back(p);
        return list;
    }
};

} // namespace

// The outlines' summed areas, as a polygon clipper gives them on the flattened outlines.
TEST(PathCombine, OverlappingShapes)
{
    struct Case {
        const char* name;
        bool circle; // the second path: the square of 100 at (50, 50), or the circle of radius 50 at (60, 40)
        int operation;
        size_t outlines;
        double area;
    } const cases[] = {
            {"squares union", false, PathCombineUnion, 1, 17500.0},
            {"squares subtract", false, PathCombineSubtract, 1, 7500.0},
            {"squares intersect", false, PathCombineIntersect, 1, 2500.0},
            {"circle union", true, PathCombineUnion, 1, 10818.56},
            {"circle subtract", true, PathCombineSubtract, 2, 2962.42}, // and the square's corner outside it
            {"circle intersect", true, PathCombineIntersect, 1, 7037.58},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EditablePath* a = NewSquare(0, 0, 100);
        EditablePath* b = c.circle ? NewCircle(60, 40, 50) : NewSquare(50, 50, 100);
        Results results;
        ASSERT_TRUE(CombinePaths(*a, *b, results.head, c.operation));
        const std::vector<EditablePath*> list = results.List();
        ASSERT_EQ(c.outlines, list.size());
        double area = 0.0;
        for (const EditablePath* p : list) {
            EXPECT_TRUE(p->IsClosed());
            EXPECT_EQ(1000u, p->referenceWidth);
            for (double figure : FigureAreas(*p))
                area += figure;
        }
        EXPECT_NEAR(c.area, area, c.area * 0.005);
        DeleteEditablePath(a);
        DeleteEditablePath(b);
    }
}

// Subtracting a square from a circle leaves two caps: the second trace starts where the first left off.
TEST(PathCombine, SubtractLeavingTwoPieces)
{
    EditablePath* circle = NewCircle(60, 40, 50);
    EditablePath* square = NewSquare(0, 0, 100);
    Results results;
    ASSERT_TRUE(CombinePaths(*circle, *square, results.head, PathCombineSubtract));
    const std::vector<EditablePath*> list = results.List();
    ASSERT_EQ(2u, list.size());
    double area = 0.0;
    for (const EditablePath* p : list)
        area += FigureAreas(*p)[0];
    EXPECT_NEAR(818.56, area, 818.56 * 0.005);
    DeleteEditablePath(circle);
    DeleteEditablePath(square);
}

// A square inside another, given either way round: the outer, the inner, or the outer with a hole.
TEST(PathCombine, NestedSquares)
{
    struct Case {
        int operation;
        std::vector<double> figures;
    } const cases[] = {
            {PathCombineUnion, {10000.0}},
            {PathCombineIntersect, {2500.0}},
            {PathCombineSubtract, {10000.0, 2500.0}},
    };
    for (bool innerFirst : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << "operation " << c.operation << " inner first " << innerFirst);
            EditablePath* outer = NewSquare(0, 0, 100);
            EditablePath* inner = NewSquare(25, 25, 50);
            Results results;
            ASSERT_TRUE(CombinePaths(innerFirst ? *inner : *outer, innerFirst ? *outer : *inner, results.head,
                                     c.operation));
            ASSERT_EQ(1u, results.List().size());
            const std::vector<double> figures = FigureAreas(*results.head);
            ASSERT_EQ(c.figures.size(), figures.size());
            for (size_t i = 0; i < figures.size(); ++i)
                EXPECT_NEAR(c.figures[i], figures[i], 1.0);
            DeleteEditablePath(outer);
            DeleteEditablePath(inner);
        }
    }
}

// Squares sharing a piece of edge from outside unite as two figures and have no difference or overlap;
// squares far apart have no result at all.
TEST(PathCombine, TouchingAndSeparateSquares)
{
    struct Case {
        float x;
        float y;
        int operation;
        bool united;
    } const cases[] = {
            {100, 50, PathCombineUnion, true},      {100, 50, PathCombineSubtract, false},
            {100, 50, PathCombineIntersect, false}, {500, 500, PathCombineUnion, false},
            {500, 500, PathCombineSubtract, false}, {500, 500, PathCombineIntersect, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << " " << c.operation);
        EditablePath* a = NewSquare(0, 0, 100);
        EditablePath* b = NewSquare(c.x, c.y, 100);
        Results results;
        EXPECT_EQ(c.united, CombinePaths(*a, *b, results.head, c.operation));
        if (c.united) {
            ASSERT_NE(nullptr, results.head);
            EXPECT_EQ(2u, FigureAreas(*results.head).size());
            EXPECT_EQ(10u, results.head->GetPointCount());
        }
        // The inputs are never changed.
        EXPECT_FLOAT_EQ(c.x, b->First()->position.x);
        DeleteEditablePath(a);
        DeleteEditablePath(b);
    }
}

// Coinciding edges of the second path move 0.001 into the first path, or out of it in mode 1; the
// first path never moves.
TEST(SharedEdgeNudge, MovesCoincidingEdgesOfTheSecondPath)
{
    struct Case {
        int mode;
        float x; // the second square's left edge afterwards
    } const cases[] = {{PathCombineUnion, 99.999f}, {PathCombineSubtract, 100.001f}, {PathCombineIntersect, 99.999f}};
    for (const Case& c : cases) {
        EditablePath* a = NewSquare(0, 0, 100);
        EditablePath* b = NewSquare(100, 50, 100); // its left edge lies on half of a's right edge
        NudgeSharedEdges(*a, *b, c.mode);
        EXPECT_FLOAT_EQ(c.x, b->GetPointAt(3)->position.x) << c.mode;
        EXPECT_FLOAT_EQ(c.x, b->GetPointAt(4)->position.x) << c.mode;
        EXPECT_FLOAT_EQ(200.0f, b->GetPointAt(1)->position.x) << c.mode;
        EXPECT_FLOAT_EQ(100.0f, a->GetPointAt(1)->position.x) << c.mode;
        DeleteEditablePath(a);
        DeleteEditablePath(b);
    }
    // An equal curve moves in x and y; a square far away does not move.
    EditablePath* circle = NewCircle(60, 40, 50);
    EditablePath* copy = NewCircle(60, 40, 50);
    EditablePath* distant = NewSquare(500, 500, 10);
    NudgeSharedEdges(*circle, *copy, PathCombineUnion);
    NudgeSharedEdges(*circle, *distant, PathCombineUnion);
    EXPECT_NE(circle->GetPointAt(1)->position.x, copy->GetPointAt(1)->position.x);
    EXPECT_NE(circle->GetPointAt(1)->position.y, copy->GetPointAt(1)->position.y);
    EXPECT_FLOAT_EQ(500.0f, distant->First()->position.x);
    DeleteEditablePath(circle);
    DeleteEditablePath(copy);
    DeleteEditablePath(distant);
}

// A circle and its copy moved by a millionth: coinciding curves must not run the search away.
TEST(PathCombine, NearlyCoincidingCirclesEndSoon)
{
    EditablePath* a = NewCircle(200, 200, 80);
    EditablePath* b = NewCircle(200.000001f, 200.000001f, 80);
    for (int operation : {PathCombineUnion, PathCombineSubtract, PathCombineIntersect}) {
        const auto begin = std::chrono::steady_clock::now();
        Results results;
        CombinePaths(*a, *b, results.head, operation);
        const auto elapsed = std::chrono::steady_clock::now() - begin;
        EXPECT_LT(elapsed, kHostileInputTimeLimit) << operation;
    }
    DeleteEditablePath(a);
    DeleteEditablePath(b);
}

TEST(PathCrossing, MergeKeepsOneCrossingPerPlace)
{
    // Two lines crossing at (50, 50), and a curve that crosses a line twice.
    BezierSegment down;
    const LPointF downPoints[4] = {{0, 0}, {0, 0}, {100, 100}, {100, 100}};
    down.InitFromPoints(downPoints);
    BezierSegment up;
    const LPointF upPoints[4] = {{0, 100}, {0, 100}, {100, 0}, {100, 0}};
    up.InitFromPoints(upPoints);
    BezierSegment arch;
    const LPointF archPoints[4] = {{0, 100}, {30, -60}, {70, -60}, {100, 100}};
    arch.InitFromPoints(archPoints);
    BezierSegment level;
    const LPointF levelPoints[4] = {{-10, 20}, {-10, 20}, {110, 20}, {110, 20}};
    level.InitFromPoints(levelPoints);

    struct Case {
        const BezierSegment* first;
        const BezierSegment* second;
        uint32_t places;
    } const cases[] = {{&down, &up, 1}, {&arch, &level, 2}};
    for (const Case& c : cases) {
        CrossingList found;
        ASSERT_TRUE(FindSegmentCrossings(found, SegmentInterval{c.first, 0, 1}, false, SegmentInterval{c.second, 0, 1},
                                         false));
        ASSERT_GE(found.count, c.places);
        CrossingList merged;
        MergeCrossings(found, merged);
        EXPECT_EQ(nullptr, found.head);
        EXPECT_EQ(c.places, merged.count);
        for (const PathCrossing* p = merged.head; p; p = p->Next()) {
            const LPointF onFirst = c.first->PointAt(p->firstParameter);
            const LPointF onSecond = c.second->PointAt(p->secondParameter);
            EXPECT_NEAR(onFirst.x, onSecond.x, 0.01f);
            EXPECT_NEAR(onFirst.y, onSecond.y, 0.01f);
        }
        // Crossings at different places stay apart.
        if (merged.count == 2) {
            EXPECT_FALSE(merged.head->SameAs(*merged.head->Next()));
            EXPECT_GT(std::fabs(merged.head->firstPoint.x - merged.head->Next()->firstPoint.x), 10.0f);
        }
    }
}

// A search that would hold more crossings than its list allows stops and answers false.
TEST(PathCrossing, SearchStopsAtTheListLimit)
{
    BezierSegment arch;
    const LPointF archPoints[4] = {{0, 100}, {30, -60}, {70, -60}, {100, 100}};
    arch.InitFromPoints(archPoints);
    BezierSegment level;
    const LPointF levelPoints[4] = {{-10, 20}, {-10, 20}, {110, 20}, {110, 20}};
    level.InitFromPoints(levelPoints);
    CrossingList found;
    found.limit = 1;
    EXPECT_FALSE(
            FindSegmentCrossings(found, SegmentInterval{&arch, 0, 1}, false, SegmentInterval{&level, 0, 1}, false));
    EXPECT_TRUE(found.exhausted);
    EXPECT_EQ(1u, found.count);
}

TEST(PathCrossing, CrossingAtParameterOrEmpty)
{
    BezierSegment down;
    const LPointF downPoints[4] = {{0, 0}, {0, 0}, {100, 100}, {100, 100}};
    down.InitFromPoints(downPoints);
    BezierSegment up;
    const LPointF upPoints[4] = {{0, 100}, {0, 100}, {100, 0}, {100, 0}};
    up.InitFromPoints(upPoints);
    PathCrossing found;
    FindCrossingAt(found, down, up, 0.5f);
    ASSERT_FALSE(found.IsEmpty());
    EXPECT_NEAR(0.5f, found.firstParameter, 0.001f);
    FindCrossingAt(found, down, up, 0.25f);
    EXPECT_TRUE(found.IsEmpty());
    EXPECT_FALSE(found.SameAs(found));
}

TEST(EditablePath, SameOutline)
{
    EditablePath* square = NewSquare(0, 0, 100);
    // The same corners from another start, run the other way, and a corner off by more than 0.001.
    const std::vector<LPointF> rotated = {{100, 100}, {0, 100}, {0, 0}};
    const std::vector<LPointF> reversed = {{0, 100}, {100, 100}, {100, 0}, {0, 0}};
    const std::vector<LPointF> off = {{100, 0}, {100, 100.01f}, {0, 100}};
    struct Case {
        const std::vector<LPointF>* points;
        bool same;
    } const cases[] = {{&rotated, true}, {&reversed, true}, {&off, false}};
    for (const Case& c : cases) {
        EditablePath other(1000, 800);
        for (const LPointF& p : *c.points)
            other.AddPoint(PathPoint::NewAt(p), false, false);
        EXPECT_EQ(c.same, square->SameOutline(other));
    }
    DeleteEditablePath(square);
}
