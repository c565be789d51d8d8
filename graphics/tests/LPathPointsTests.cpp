#include "graphics/LGdipPath.h"
#include "graphics/LPathPoints.h"

#include <gtest/gtest.h>

#include <type_traits>
#include <vector>

namespace {

// One figure-building call, made on a GDI+ path one call at a time and on the built points alike.
struct BuildStep {
    enum Kind { Start, Close, Line, LineTo, Bezier, BezierTo, Quad, QuadTo, Arc } kind;
    float v[7];
};

// The step on either kind of path: the calls are the same but for lines (four coordinates on the GDI+
// path) and arcs (a path of their own added connected, or its points appended).
template <typename Path>
void Apply(Path& path, const BuildStep& s)
{
    constexpr bool kGdip = std::is_same_v<Path, LGdipPath>;
    const float* v = s.v;
    switch (s.kind) {
    case BuildStep::Start:
        path.StartFigure();
        break;
    case BuildStep::Close:
        path.CloseFigure();
        break;
    case BuildStep::Line:
        if constexpr (kGdip)
            path.AddLine(v[0], v[1], v[2], v[3]);
        else
            path.AddLine({v[0], v[1]}, {v[2], v[3]});
        break;
    case BuildStep::LineTo:
        path.LineTo({v[0], v[1]});
        break;
    case BuildStep::Bezier:
        path.AddBezier({v[0], v[1]}, {v[2], v[3]}, {v[4], v[5]}, {v[6], v[0]});
        break;
    case BuildStep::BezierTo:
        path.BezierTo({v[0], v[1]}, {v[2], v[3]}, {v[4], v[5]});
        break;
    case BuildStep::Quad:
        path.AddQuadratic({v[0], v[1]}, {v[2], v[3]}, {v[4], v[5]});
        break;
    case BuildStep::QuadTo:
        path.QuadTo({v[0], v[1]}, {v[2], v[3]});
        break;
    case BuildStep::Arc:
        if constexpr (kGdip) {
            LGdipPath arc;
            arc.AddEllipticArc(v[0], v[1], v[2], v[3], v[4], v[5], v[6]);
            path.AddPath(arc, true);
        } else {
            LPointF arc[kEllipticArcMaxPoints];
            path.AppendConnectedBeziers(arc, EllipticArcPoints(v[0], v[1], v[2], v[3], v[4], v[5], v[6], arc));
        }
        break;
    }
}

} // namespace

// Built in memory and made in one call, a path has the points and types, to the bit, that GDI+ gives
// the same calls made one at a time: joined and dropped first points, closes, empty arcs.
TEST(PathPoints, SameAsGdipCallByCall)
{
    using S = BuildStep;
    const struct {
        const char* name;
        std::vector<BuildStep> steps;
    } cases[] = {
            {"lines joined at the last point",
             {{S::Line, {0, 0, 10, 0}}, {S::LineTo, {10, 10}}, {S::Line, {10, 10, 0, 10}}, {S::Close}}},
            {"a line not starting at the last point",
             {{S::Line, {0, 0, 10, 0}}, {S::Line, {20, 0, 30, 5}}, {S::LineTo, {30, 30}}}},
            {"curves from the last point",
             {{S::Line, {1.5f, 2.5f, 30, 0}},
              {S::BezierTo, {35, 5, 40, 10, 45, 20}},
              {S::QuadTo, {50, 30, 60, 30}},
              {S::Quad, {60, 30, 70, 40, 80, 30}}}},
            {"a Bezier starting away from the last point",
             {{S::Line, {0, 0, 5, 5}}, {S::Bezier, {7, 7, 9, 9, 11, 11, 13}}}},
            {"figures after closes and starts",
             {{S::Line, {0, 0, 10, 0}},
              {S::Close},
              {S::Line, {0, 0, 5, 5}},
              {S::Start},
              {S::Line, {5, 5, 6, 6}},
              {S::Close},
              {S::Close},
              {S::LineTo, {7, 7}}}},
            {"arcs joined, started and of no sweep",
             {{S::Start},
              {S::Arc, {1638.7f, 873.4f, 27.9f, 9.1f, 30, 200, 15}},
              {S::LineTo, {1700, 900}},
              {S::Arc, {0, 0, 20, 10, 0, 0, 0}},
              {S::LineTo, {5, 5}},
              {S::Close},
              {S::Arc, {0, 0, 20, 10, 350, -360, -30}},
              {S::Close},
              {S::Start},
              {S::Arc, {0, 0, 0, 10, 90, 45, 0}}}},
            {"calls on an empty path", {{S::LineTo, {1, 1}}, {S::BezierTo, {1, 2, 3, 4, 5, 6}}, {S::Close}}},
    };
    for (const auto& c : cases) {
        LGdipPath oneByOne;
        LPathPoints built;
        for (const BuildStep& step : c.steps) {
            Apply(oneByOne, step);
            Apply(built, step);
        }
        LGdipPath made;
        made.AddLine(0, 0, 1, 1); // replaced
        EXPECT_TRUE(SetGdipPathPoints(made, built)) << c.name;
        // The iterators copy each path's points and types.
        const LGdipPathIterator expected(&oneByOne);
        const LGdipPathIterator actual(&made);
        ASSERT_EQ(expected.count, actual.count) << c.name;
        for (int i = 0; i < expected.count; ++i) {
            EXPECT_EQ(expected.types[i], actual.types[i]) << c.name << ", point " << i;
            EXPECT_EQ(expected.points[i].x, actual.points[i].x) << c.name << ", point " << i;
            EXPECT_EQ(expected.points[i].y, actual.points[i].y) << c.name << ", point " << i;
        }
    }
}

// SetGdipPathPoints keeps the fill mode; points GDI+ refuses leave the path as it was.
TEST(PathPoints, SetPointsKeepsModeAndRefusals)
{
    LGdipPath path;
    path.SetWinding(true);
    LPathPoints built;
    built.AddLine({0, 0}, {4, 0});
    built.LineTo({4, 4});
    ASSERT_TRUE(SetGdipPathPoints(path, built));
    EXPECT_TRUE(path.IsWinding());
    EXPECT_EQ(3, path.PointCount());

    LPathPoints broken;
    broken.AddLine({0, 0}, {1, 1});
    broken.types[1] = LPathPoints::TypeBezier; // one Bezier point alone
    EXPECT_FALSE(SetGdipPathPoints(path, broken));
    EXPECT_EQ(3, path.PointCount());

    LPathPoints empty;
    ASSERT_TRUE(SetGdipPathPoints(path, empty));
    EXPECT_EQ(0, path.PointCount());
    EXPECT_TRUE(path.IsWinding());
}
