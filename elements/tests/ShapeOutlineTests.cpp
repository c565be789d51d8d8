// The outlines and margins of the shape edit tools: the polygon's first vertex below the centre, the
// margin reported to the canvas, the triangle's stroke reaching beyond its box and the turned bounds.
#include "elements/ShapeEditTools.h"
#include "elements/TriangleElement.h"
#include "graphics/LGdipPath.h"
#include "testsupport/GdiplusSession.h"

#include <gtest/gtest.h>

namespace {

const bool kGdiplusForOutlines = RegisterGdiplusSession();

TEST(ShapeOutlineTest, APolygonOfThreeSidesPointsDown)
{
    LGdipPath path;
    BuildPolygonOutline(path, LRectF{0, 0, 100, 100}, 3);
    ASSERT_EQ(3, path.PointCount());
    LRectF bounds{};
    path.GetBoundsRect(bounds);
    // Vertex 0 at (50, 100); the other two at y = 50 + 50 cos(120 degrees) = 25.
    EXPECT_NEAR(100.0f, bounds.bottom, 0.01f);
    EXPECT_NEAR(25.0f, bounds.top, 0.01f);
    EXPECT_NEAR(6.70f, bounds.left, 0.01f);
    BuildPolygonOutline(path, LRectF{0, 0, 100, 100}, 2);
    EXPECT_EQ(0, path.PointCount());
}

TEST(ShapeOutlineTest, TheMarginAndTheTrianglesStrokeBeyondItsBox)
{
    TriangleEditTool triangle(4);
    triangle.corner = kTriangleBottomLeft;
    triangle.SetOutlineMargin(3.0f, 10.0f);
    EXPECT_FLOAT_EQ(8.0f, triangle.GetMargin());

    // Stroke 10 with no effects: the inset is 0. The 45-degree corner at the top left mitres out
    // 5 / sin(22.5 degrees) = 13.07 along its bisector, 12.07 above the box; the left edge 5 beyond.
    triangle.SetOutlineMargin(0.0f, 10.0f);
    float dx = 0.0f;
    float dy = 0.0f;
    triangle.GetStrokeOvershoot(LRectF{0, 0, 100, 100}, 0.0f, &dx, &dy);
    EXPECT_NEAR(-5.0f, dx, 1.0f);
    EXPECT_NEAR(-12.07f, dy, 1.0f);
    // With an effect margin the inset grows by it.
    triangle.SetOutlineMargin(4.0f, 10.0f);
    float insetX = 0.0f;
    float insetY = 0.0f;
    triangle.GetStrokeOvershoot(LRectF{0, 0, 100, 100}, 0.0f, &insetX, &insetY);
    EXPECT_NEAR(dx - 4.0f, insetX, 0.01f);
    EXPECT_NEAR(dy - 4.0f, insetY, 0.01f);

    // Turned a quarter the triangle's bounds stay the box's (a square turns into itself).
    const LRectF turned = triangle.GetRotatedBounds(LRectF{0, 0, 100, 100}, 90.0f);
    EXPECT_NEAR(0.0f, turned.left, 0.01f);
    EXPECT_NEAR(100.0f, turned.bottom, 0.01f);
}

} // namespace
