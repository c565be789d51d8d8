// The outlines and margins of the shape edit tools: the polygon's first vertex below the centre, the
// margin reported to the canvas, the triangle's stroke reaching beyond its box and the turned bounds,
// the box outline of rectangles and pictures, and the watermark that shows no frame unless placed by
// hand.
#include "document/bases/ElementTypeId.h"
#include "elements/RectangleElement.h"
#include "elements/ShapeEditTools.h"
#include "elements/TriangleElement.h"
#include "elements/images/ImageKinds.h"
#include "elements/images/TransformTool.h"
#include "elements/paths/ShapeEditTool.h"
#include "graphics/LGdipPath.h"
#include "testsupport/DibCanvas.h"
#include "testsupport/GdiplusSession.h"

#include <gtest/gtest.h>

#include <memory>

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

// The tool's outline (or frame) painted at zoom 1 on white: the pixel on the box's left edge and
// whether anything at all was painted.
struct Painted {
    uint32_t onEdge;
    bool anything;
};
template <typename Paint>
Painted PaintOnWhite(Tool& tool, Paint paint)
{
    DibCanvas canvas(120, 100);
    LGraphics graphics;
    canvas.Attach(graphics);
    tool.SetScale(1.0f);
    paint(graphics);
    graphics.ReleaseGdip();
    bool anything = false;
    for (int y = 0; y < canvas.height && !anything; ++y)
        for (int x = 0; x < canvas.width && !anything; ++x)
            anything = canvas.Pixel(x, y) != 0xFFFFFF;
    return Painted{canvas.Pixel(30, 50), anything};
}

TEST(ShapeOutlineTest, RectanglesAndPicturesOutlineTheirBoxUnlessAWatermarkIsNotFramed)
{
    struct Case {
        const char* name;
        bool picture; // the picture's transform tool, else the rectangle's shape tool
        int32_t kind;
        uint8_t frameFlag;
        bool highlight;
        bool drawn;
    };
    const Case cases[] = {
            {"rectangle", false, 2, 0, false, true},
            {"rectangle hovered", false, 2, 0, true, true},
            {"picture", true, 11, 1, false, true},
            {"watermark not framed", true, 29, 0, true, false},
            {"watermark placed by hand", true, 29, 1, true, true},
            {"watermark shape tool not framed", false, 29, 0, false, false},
    };
    for (const Case& c : cases) {
        std::unique_ptr<Tool> tool;
        if (c.picture)
            tool = std::make_unique<TransformTool>(nullptr);
        else
            tool = std::make_unique<ShapeEditTool>(nullptr, false, 2, false);
        tool->kind = c.kind;
        tool->frameFlag = c.frameFlag;
        tool->strokeWidth = 2;
        tool->SetBounds(LRectF{30, 30, 90, 70}, true);
        const Painted painted = PaintOnWhite(*tool, [&](LGraphics& g) { tool->DrawOutline(g, c.highlight); });
        EXPECT_EQ(c.drawn, painted.anything) << c.name;
        if (!c.drawn)
            continue;
        // Black the stroke width wide, or yellow at half strength over white when hovered.
        if (c.highlight) {
            EXPECT_EQ(0xFFFFu, painted.onEdge & 0xFFFF) << c.name;
            EXPECT_NEAR(0x80, static_cast<int>(painted.onEdge >> 16), 2) << c.name;
        } else {
            EXPECT_EQ(0x000000u, painted.onEdge) << c.name;
        }
    }
}

TEST(ShapeOutlineTest, AWatermarkShowsItsFrameOnlyWhenPlacedByHand)
{
    ShapeEditTool tool(nullptr, false, 1, false);
    tool.SetBounds(LRectF{30, 30, 90, 70}, true);
    tool.kind = static_cast<int32_t>(ElementTypeId::Watermark);
    EXPECT_FALSE(PaintOnWhite(tool, [&](LGraphics& g) { tool.PaintFrame(g); }).anything);
    tool.frameFlag = 1;
    EXPECT_TRUE(PaintOnWhite(tool, [&](LGraphics& g) { tool.PaintFrame(g); }).anything);

    // The watermark element hands its manual placement to its tool as the frame flag; a picture's
    // tool is always framed.
    LImage picture;
    picture.Create(0, 4, 4);
    ASSERT_TRUE(picture.IsValid());
    WatermarkElement watermark(picture, 100, 100);
    std::unique_ptr<Tool> placed(watermark.CreateEditTool());
    ASSERT_TRUE(placed);
    EXPECT_EQ(0, placed->frameFlag);
    watermark.SetManualPositioning(true);
    std::unique_ptr<Tool> byHand(watermark.CreateEditTool());
    EXPECT_EQ(1, byHand->frameFlag);
    ImageElement image(picture);
    std::unique_ptr<Tool> imageTool(image.CreateEditTool());
    EXPECT_EQ(1, imageTool->frameFlag);
}

TEST(ShapeOutlineTest, TheRectanglesMarginIsItsEffectReachPlusHalfItsStroke)
{
    RectangleProperties record;
    record.bounds = {0, 0, 40, 20};
    record.strokeWidth = 6;
    RectangleElement element(record);
    std::unique_ptr<Tool> tool(element.CreateEditTool());
    auto* edit = dynamic_cast<ShapeEditTool*>(tool.get());
    ASSERT_NE(nullptr, edit);
    EXPECT_FLOAT_EQ(3.0f, edit->GetMargin());
    // Outside a drag the old margin is kept as the saved one.
    edit->SetMarginX(4.0f, 10.0f);
    EXPECT_FLOAT_EQ(9.0f, edit->GetMarginX());
    EXPECT_FLOAT_EQ(3.0f, edit->savedMargin);
    edit->SetMarginY(1.0f, 2.0f);
    EXPECT_FLOAT_EQ(2.0f, edit->GetMarginY());
    EXPECT_FLOAT_EQ(9.0f, edit->GetMargin());
}

} // namespace
