#include "graphics/GdipFlat.h"
#include "graphics/LGdipPath.h"
#include "graphics/LPenStyle.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

struct PathPoints {
    std::vector<LPointF> points;
    std::vector<BYTE> types;
};

PathPoints Read(const LGdipPath& path)
{
    PathPoints data;
    const int n = path.PointCount();
    data.points.resize(n);
    data.types.resize(n);
    if (n > 0) {
        GdipGetPathPoints(path.path, reinterpret_cast<GpPointF*>(data.points.data()), n);
        GdipGetPathTypes(path.path, data.types.data(), n);
    }
    return data;
}

void ExpectNear(LPointF p, float x, float y, float tolerance = 1e-3f)
{
    EXPECT_NEAR(p.x, x, tolerance);
    EXPECT_NEAR(p.y, y, tolerance);
}

void ExpectRect(const LRectF& r, float l, float t, float rr, float b, float tolerance = 1e-3f)
{
    EXPECT_NEAR(r.left, l, tolerance);
    EXPECT_NEAR(r.top, t, tolerance);
    EXPECT_NEAR(r.right, rr, tolerance);
    EXPECT_NEAR(r.bottom, b, tolerance);
}

// Cubic Bezier point at t.
LPointF BezierAt(const LPointF* p, float t)
{
    const float u = 1.0f - t;
    return LPointF{u * u * u * p[0].x + 3 * u * u * t * p[1].x + 3 * u * t * t * p[2].x + t * t * t * p[3].x,
                   u * u * u * p[0].y + 3 * u * u * t * p[1].y + 3 * u * t * t * p[2].y + t * t * t * p[3].y};
}

} // namespace

TEST(GdipPath, EllipticArcSegmentCounts)
{
    struct Case {
        float start;
        float sweep;
        int segments;
    };
    const Case cases[] = {{0, 90, 2}, {0, 100, 3}, {0, 45, 1}, {0, 360, 8}, {10, -100, 3}, {0, 0, 0}, {0, 500, 8}};
    for (const Case& c : cases) {
        LGdipPath path;
        path.AddEllipticArc(0, 0, 20, 20, c.start, c.sweep, 0);
        const int expected = c.segments == 0 ? 0 : 1 + 3 * c.segments;
        EXPECT_EQ(path.PointCount(), expected) << c.sweep;
    }
}

TEST(GdipPath, EllipticArcLiesOnTheEllipse)
{
    // Circle of radius 10 about (10, 10): a 100-degree arc ends 10 degrees past the bottom.
    LGdipPath path;
    path.AddEllipticArc(0, 0, 20, 20, 0, 100, 0);
    const PathPoints data = Read(path);
    ASSERT_EQ(data.points.size(), 10u);
    ExpectNear(data.points[0], 20, 10);
    ExpectNear(data.points[3], 10 + 10 * std::cos(0.785398f), 10 + 10 * std::sin(0.785398f));
    ExpectNear(data.points[9], 10 + 10 * std::cos(1.745329f), 10 + 10 * std::sin(1.745329f));
    // Curve midpoints stay on the circle within a small fraction of a pixel.
    for (int segment = 0; segment < 3; ++segment) {
        const LPointF mid = BezierAt(&data.points[segment * 3], 0.5f);
        EXPECT_NEAR(std::hypot(mid.x - 10, mid.y - 10), 10.0f, 0.01f) << segment;
    }

    // A start of -30 is 330 degrees; a rotation of 90 turns the ellipse about its centre.
    LGdipPath negative;
    negative.AddEllipticArc(0, 0, 20, 20, -30, 10, 0);
    ExpectNear(Read(negative).points[0], 10 + 10 * std::cos(5.759587f), 10 + 10 * std::sin(5.759587f));
    LGdipPath rotated;
    rotated.AddEllipticArc(0, 0, 40, 20, 0, 90, 90); // rx 20, ry 10 about (20, 10)
    const PathPoints turned = Read(rotated);
    ExpectNear(turned.points[0], 20, 30); // (rx, 0) turned by 90 degrees
    ExpectNear(turned.points[6], 10, 10); // (0, ry) turned by 90 degrees
}

TEST(GdipPath, FigureBuildingFromTheLastPoint)
{
    LGdipPath path;
    path.LineTo(LPointF{5, 5});
    path.BezierTo(LPointF{1, 1}, LPointF{2, 2}, LPointF{3, 3});
    path.QuadTo(LPointF{1, 1}, LPointF{2, 2});
    EXPECT_EQ(path.PointCount(), 0); // nothing without a last point

    path.AddLine(0, 0, 10, 0);
    path.LineTo(LPointF{10, 10});
    path.QuadTo(LPointF{10, 20}, LPointF{0, 20});
    const PathPoints data = Read(path);
    ASSERT_EQ(data.points.size(), 6u);
    // Quadratic (10,10) (10,20) (0,20): controls (P0 + 2C) / 3 and (P2 + 2C) / 3.
    ExpectNear(data.points[3], 10, 50.0f / 3.0f);
    ExpectNear(data.points[4], 20.0f / 3.0f, 20);
    EXPECT_EQ(data.types[3] & 7, 3);
}

TEST(GdipPath, RoundedRectStaysOpen)
{
    LGdipPath path;
    path.AddRoundedRect(0, 0, 40, 20, 5);
    const int before = path.PointCount();
    path.AddLine(0, 5, 0, 30);
    const PathPoints data = Read(path);
    // The line continues the same figure: only the very first point starts a figure.
    int starts = 0;
    for (BYTE type : data.types)
        starts += (type & 7) == 0 ? 1 : 0;
    EXPECT_EQ(starts, 1);
    EXPECT_GT(path.PointCount(), before);
    LRectF bounds;
    LGdipPath closed;
    closed.AddRoundedRect(0, 0, 40, 20, 5);
    closed.GetBoundsRect(bounds);
    ExpectRect(bounds, 0, 0, 40, 20, 0.01f);
}

TEST(GdipPath, BoundsAndTransforms)
{
    LGdipPath path;
    path.AddRectangle(10, 20, 30, 40);
    LRectF bounds;
    path.GetBoundsRect(bounds);
    ExpectRect(bounds, 10, 20, 40, 60);

    path.Translate(5, -5);
    path.GetBoundsRect(bounds);
    ExpectRect(bounds, 15, 15, 45, 55);
    path.Scale(2, 0.5f);
    path.GetBoundsRect(bounds);
    ExpectRect(bounds, 30, 7.5f, 90, 27.5f);
    path.Rotate(90); // (x, y) -> (-y, x)
    path.GetBoundsRect(bounds);
    ExpectRect(bounds, -27.5f, 30, -7.5f, 90);

    LMatrix4 matrix;
    matrix.SetIdentity();
    matrix.m[12] = 100;
    matrix.m[13] = 200;
    LGdipPath unit;
    unit.AddRectangle(0, 0, 1, 1);
    unit.Transform(matrix);
    unit.GetBoundsRect(bounds);
    ExpectRect(bounds, 100, 200, 101, 201);

    LGdipPath circle;
    circle.AddCircle(50, 50, 10);
    ExpectRect(circle.GetFlatBounds(), 40, 40, 60, 60, 0.3f);
}

TEST(GdipPath, StrokeBoundsAndWiden)
{
    LGdipPath empty;
    ExpectRect(empty.GetStrokeBounds(4.0f, nullptr), 0, 0, 0, 0);

    LGdipPath line;
    line.AddLine(0, 0, 10, 0);
    ExpectRect(line.GetStrokeBounds(4.0f, nullptr), 0, -2, 10, 2, 0.01f);
    LPenStyle square;
    square.startCap = LPenStyle::CapSquare;
    square.endCap = LPenStyle::CapSquare;
    LRectF bounds;
    line.GetStrokeBounds(&square, 4.0f, bounds);
    ExpectRect(bounds, -2, -2, 12, 2, 0.01f);

    line.Widen(nullptr, 2.0f);
    EXPECT_TRUE(line.ContainsPoint(5, 0.5f));
    EXPECT_FALSE(line.ContainsPoint(5, 1.5f));
}

TEST(GdipPath, FillModesAndContainment)
{
    // Two nested squares drawn the same way round: the hole shows only with alternate filling.
    LGdipPath path;
    path.AddRectangle(0, 0, 30, 30);
    path.AddRectangle(10, 10, 10, 10);
    EXPECT_FALSE(path.IsWinding());
    EXPECT_TRUE(path.ContainsPoint(5, 5));
    EXPECT_FALSE(path.ContainsPoint(15, 15));
    EXPECT_FALSE(path.ContainsPoint(35, 5));
    path.SetWinding(true);
    EXPECT_TRUE(path.IsWinding());
    EXPECT_TRUE(path.ContainsPoint(15, 15));
}

TEST(GdipPath, OutlineHitTest)
{
    LGdipPath square;
    square.AddRectangle(10, 10, 20, 20);
    struct Case {
        float x;
        float y;
        float width;
        bool hit;
    };
    const Case cases[] = {
            {10, 20, 2, true},                             // on the left edge
            {11.9f, 20, 4, true},                          // inside the pen's half width
            {12.5f, 20, 4, false},                         // beyond it
            {20, 20, 4, false},                            // the middle of the square
            {30, 30, 2, true},                             // a corner of the closed figure
            {30.5f, 30.5f, 2, true}, {20, 30.9f, 2, true}, // bottom edge, the closing one's neighbour
            {40, 40, 2, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(square.IsOnOutline(c.x, c.y, c.width), c.hit) << c.x << "," << c.y;

    // Open line: flat ends, nothing past them.
    LGdipPath line;
    line.AddLine(0, 0, 10, 0);
    EXPECT_TRUE(line.HitTestOutline(5, 1, 3));
    EXPECT_FALSE(line.HitTestOutline(11, 0, 3));
    EXPECT_FALSE(line.HitTestOutline(5, 2, 3));

    // Arcs are tested on the flattened curve.
    LGdipPath circle;
    circle.AddCircle(0, 0, 10);
    EXPECT_TRUE(circle.IsOnOutline(7.071f, 7.071f, 1));
    EXPECT_FALSE(circle.IsOnOutline(0, 0, 1));
    EXPECT_FALSE(LGdipPath().IsOnOutline(0, 0, 10));
}

TEST(GdipPath, FlatPointsAndCopies)
{
    LGdipPath path;
    path.AddEllipticArc(0, 0, 20, 20, 0, 90, 0);
    LArray<LPointF> points;
    const int n = path.GetFlatPoints(points);
    EXPECT_GT(n, 2);
    EXPECT_EQ(points.count, static_cast<uint32_t>(n));
    ExpectNear(points[n - 1], 10, 20, 0.01f);

    LGdipPath copy(path);
    EXPECT_EQ(copy.PointCount(), path.PointCount());
    path.AddLine(0, 0, 1, 1);
    EXPECT_NE(copy.PointCount(), path.PointCount());
    copy = path;
    EXPECT_EQ(copy.PointCount(), path.PointCount());

    LGdipPath other;
    other.AddRectangle(0, 0, 1, 1);
    other.AddPath(path, false);
    EXPECT_EQ(other.PointCount(), 4 + path.PointCount());
}

TEST(GdipPathIterator, StepsThroughSegments)
{
    LGdipPath triangle;
    const LPointF corners[3] = {{0, 0}, {10, 0}, {5, 8}};
    triangle.AddLines(corners, 3);
    triangle.CloseFigure();
    std::vector<int> steps;
    for (LGdipPathIterator it(&triangle); !it.AtEnd(); it.Next())
        steps.push_back(it.GetSegmentType());
    EXPECT_EQ(steps, (std::vector<int>{0, 1, 1, 128}));

    // A closed figure ending in a curve: start, one Bezier step, the close; then the next figure.
    LGdipPath mixed;
    mixed.AddBezier(LPointF{0, 0}, LPointF{1, 1}, LPointF{2, 1}, LPointF{3, 0});
    mixed.CloseFigure();
    mixed.AddLine(5, 5, 6, 6);
    std::vector<int> kinds;
    std::vector<int> types;
    LPointF bezierEnd{};
    for (LGdipPathIterator it(&mixed); !it.AtEnd(); it.Next()) {
        kinds.push_back(it.GetDrawKind());
        types.push_back(it.GetSegmentType());
        if (it.GetSegmentType() == 3)
            bezierEnd = it.CurrentPoints()[2];
    }
    EXPECT_EQ(types, (std::vector<int>{0, 3, 128, 0, 1}));
    EXPECT_EQ(kinds, (std::vector<int>{1, 3, 0, 1, 1}));
    ExpectNear(bezierEnd, 3, 0);

    LGdipPathIterator none(nullptr);
    EXPECT_TRUE(none.AtEnd());
}

// A small ellipse far from the origin, which sends Wine's own flattening into endless splitting: the
// flattened bounds and points, the stroke bounds, widening and the hit tests all end with the ellipse's
// geometry. Curves of not-a-number points flatten to a bounded number of points.
TEST(GdipPath, SmallCurvesFarFromTheOriginFlatten)
{
    const float x = 1638.7f, y = 873.4f, w = 27.9f, h = 9.1f;
    LGdipPath path;
    path.AddEllipse(x + w / 2, y + h / 2, w / 2, h / 2);
    path.CloseFigure();
    ExpectRect(path.GetFlatBounds(), x, y, x + w, y + h, 0.05f);
    LArray<LPointF> points;
    const int n = path.GetFlatPoints(points);
    EXPECT_GT(n, 12);
    for (int i = 0; i < n; ++i) {
        const float dx = (points[i].x - (x + w / 2)) / (w / 2), dy = (points[i].y - (y + h / 2)) / (h / 2);
        EXPECT_NEAR(1.0f, dx * dx + dy * dy, 0.02f) << i;
    }
    // Joins of the flattened outline may reach a little beyond the pen at the pointed ends.
    ExpectRect(path.GetStrokeBounds(2.0f, nullptr), x - 1, y - 1, x + w + 1, y + h + 1, 0.25f);
    EXPECT_TRUE(path.ContainsPoint(x + w / 2, y + h / 2));
    EXPECT_FALSE(path.ContainsPoint(x + 1, y + 1));
    EXPECT_TRUE(path.IsOnOutline(x + w / 2, y, 2.0f));
    LGdipPath wide(path);
    wide.Widen(nullptr, 2.0f);
    EXPECT_GT(wide.PointCount(), 0);
    EXPECT_EQ(0, wide.lastStatus);

    LGdipPath broken;
    const float nan = std::nanf("");
    broken.AddBezier({0, 0}, {nan, 1}, {2, nan}, {3, 3});
    LArray<LPointF> few;
    EXPECT_LE(broken.GetFlatPoints(few), 2);
}
