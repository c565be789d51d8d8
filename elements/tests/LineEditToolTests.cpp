#include "document/history/UndoAction.h"
#include "elements/LineEditTool.h"
#include "elements/LineElement.h"
#include "graphics/LImageGraphics.h"
#include "imaging/LImage.h"
#include "imaging/PixelFormat.h"
#include "testsupport/GdiplusSession.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

const bool kGdiplusLineEditTool = RegisterGdiplusSession();

LineElement MakeToolLine(LPointF start, LPointF end, float width, uint32_t colour = 0)
{
    LineProperties record;
    record.start = start;
    record.end = end;
    record.strokeWidth = width;
    record.stroke.colour = colour;
    return LineElement(record);
}

// The shift key as the tools read it, for one scope.
struct ToolShiftHeld {
    ToolShiftHeld() { SetToolKeyStateForTesting(1, 0); }
    ~ToolShiftHeld() { SetToolKeyStateForTesting(-1, -1); }
};

} // namespace

TEST(LineEditTool, TheBoxCoversTheStrokedSegmentAndFollowsANewBox)
{
    LineElement line = MakeToolLine({10, 20}, {10, 20}, 4);
    std::unique_ptr<Tool> made(line.CreateEditTool());
    auto* tool = dynamic_cast<LineEditTool*>(made.get());
    ASSERT_NE(nullptr, tool);
    // No length: the square of the stroke width about the point.
    LRectF box = tool->GetBounds();
    EXPECT_FLOAT_EQ(8, box.left);
    EXPECT_FLOAT_EQ(18, box.top);
    EXPECT_FLOAT_EQ(12, box.right);
    EXPECT_FLOAT_EQ(22, box.bottom);

    tool->SetEndpoints(0, 0, 100, 0);
    box = tool->GetBounds();
    EXPECT_NEAR(0, box.left, 0.01);
    EXPECT_NEAR(100, box.right, 0.01);
    EXPECT_NEAR(-2, box.top, 0.01);
    EXPECT_NEAR(2, box.bottom, 0.01);
    // A box twice as wide takes the ends with it.
    tool->SetBounds(LRectF{0, -2, 200, 2}, false);
    EXPECT_NEAR(200, tool->EndPoint().x, 0.01);
    EXPECT_NEAR(0, tool->StartPoint().x, 0.01);
}

TEST(LineEditTool, ShiftSnapsTheAngleAboutTheOtherEnd)
{
    const struct {
        double degrees;
        float x, y; // where the moved end lands for a point 100 away from (0, 0)
    } cases[] = {
            {40, 70.7107f, 70.7107f},   {25, 90.6308f, 0}, {-40, 70.7107f, -70.7107f},
            {130, -70.7107f, 70.7107f}, {80, 0, 98.4808f}, {170, -98.4808f, 0},
    };
    for (const auto& row : cases) {
        const double radians = row.degrees * 3.141592653589793 / 180.0;
        const LPointF moving{static_cast<float>(100 * std::cos(radians)), static_cast<float>(100 * std::sin(radians))};
        const LPointF snapped = LineEditTool::SnapAngle(moving, LPointF{0, 0});
        EXPECT_NEAR(row.x, snapped.x, 0.01) << row.degrees;
        EXPECT_NEAR(row.y, snapped.y, 0.01) << row.degrees;
    }

    // Dragging the end handle with Shift held: 40 degrees lands on 45 at the same distance.
    LineElement line = MakeToolLine({0, 0}, {100, 0}, 2);
    std::unique_ptr<Tool> made(line.CreateEditTool());
    auto* tool = dynamic_cast<LineEditTool*>(made.get());
    ASSERT_NE(nullptr, tool);
    bool redraw = false, changed = false;
    ASSERT_TRUE(tool->OnMouseDown(100, 0, redraw, changed));
    EXPECT_EQ(LineEditTool::PartEnd, tool->LastPart());
    {
        ToolShiftHeld shift;
        const double radians = 40 * 3.141592653589793 / 180.0;
        tool->OnPointerMove(static_cast<float>(50 * std::cos(radians)), static_cast<float>(50 * std::sin(radians)),
                            redraw, changed, nullptr);
    }
    EXPECT_TRUE(redraw);
    EXPECT_NEAR(35.3553, tool->EndPoint().x, 0.01);
    EXPECT_NEAR(35.3553, tool->EndPoint().y, 0.01);
    EXPECT_TRUE(tool->OnMouseUp(0, 0, redraw, changed));
    EXPECT_TRUE(changed);
}

TEST(LineEditTool, GrabbingTheLineMovesBothEndsAndTheLineTakesThem)
{
    LineElement line = MakeToolLine({0, 0}, {100, 100}, 2);
    std::unique_ptr<Tool> made(line.CreateEditTool());
    auto* tool = dynamic_cast<LineEditTool*>(made.get());
    ASSERT_NE(nullptr, tool);
    const struct {
        float x, y;
        int32_t part;
    } hits[] = {{0, 0, LineEditTool::PartStart},
                {100, 100, LineEditTool::PartEnd},
                {50, 52, LineEditTool::PartLine},
                {80, 10, LineEditTool::PartNone},
                {150, 150, LineEditTool::PartNone}};
    for (const auto& row : hits)
        EXPECT_EQ(row.part, tool->HitPart(row.x, row.y)) << row.x << "," << row.y;

    bool redraw = false, changed = false;
    // A press on nothing is not taken, and a release after it changes nothing.
    EXPECT_FALSE(tool->OnMouseDown(80, 10, redraw, changed));
    EXPECT_FALSE(tool->OnMouseUp(80, 10, redraw, changed));
    EXPECT_FALSE(changed);

    ASSERT_TRUE(tool->OnMouseDown(50, 52, redraw, changed));
    tool->OnPointerMove(60, 57, redraw, changed, nullptr);
    EXPECT_TRUE(tool->OnMouseUp(60, 57, redraw, changed));
    EXPECT_TRUE(changed);
    EXPECT_FLOAT_EQ(10, tool->StartPoint().x);
    EXPECT_FLOAT_EQ(5, tool->StartPoint().y);
    EXPECT_FLOAT_EQ(110, tool->EndPoint().x);
    EXPECT_FLOAT_EQ(105, tool->EndPoint().y);

    ASSERT_TRUE(line.ApplyEditTool(tool, false, nullptr));
    const LineProperties record = line.GetProperties();
    EXPECT_FLOAT_EQ(10, record.start.x);
    EXPECT_FLOAT_EQ(105, record.end.y);
    // Nothing moved since: nothing to take.
    EXPECT_FALSE(line.ApplyEditTool(tool, false, nullptr));
}

TEST(LineEditTool, TheContrastLineShowsFromAStrokeWidthOfThree)
{
    for (float width : {2.0f, 3.0f}) {
        SCOPED_TRACE(width);
        // A black line: its contrast colour is grey 128.
        LineElement line = MakeToolLine({10, 50}, {90, 50}, width, 0x000000);
        std::unique_ptr<Tool> made(line.CreateEditTool());
        auto* tool = dynamic_cast<LineEditTool*>(made.get());
        ASSERT_NE(nullptr, tool);
        EXPECT_EQ(0x808080u, tool->ContrastColour());
        LImage picture;
        picture.Create(kPixelFormatBGRA32, 100, 100);
        picture.Fill(0xFFFFFFFFu);
        {
            LImageGraphics graphics(picture);
            ASSERT_TRUE(graphics.HasGdip());
            graphics.SetAntiAlias(false);
            tool->PaintFrame(graphics);
        }
        const uint32_t middle =
                reinterpret_cast<const uint32_t*>(picture.GetPixels() + 50 * picture.format.stride0)[50];
        if (width >= 3.0f)
            EXPECT_EQ(0xFF808080u, middle);
        else
            EXPECT_EQ(0xFFFFFFFFu, middle);
    }
}
