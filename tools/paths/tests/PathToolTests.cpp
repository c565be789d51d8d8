// The poly-line tool (straight segments, the add/delete mode and its cancel distance) and the crop tool
// (its box from corners in any order, hit only inside its edges).
#include "tools/paths/CropTool.h"
#include "tools/paths/PolylineTool.h"

#include "foundation/settings/LSettings.h"
#include "testsupport/SettingsTestRoot.h"

#include <gtest/gtest.h>

namespace {

void PolyClick(PolylineTool& tool, float x, float y)
{
    bool redraw = false, changed = false;
    tool.OnMouseMove(x, y, redraw, changed, nullptr, nullptr, nullptr);
    tool.OnMouseDown(x, y, redraw, changed);
    tool.OnMouseUp(x, y, redraw, changed);
}

// Three points along y = 20: (10.5, 20.5), (110.5, 20.5), (210.5, 20.5).
void DrawStraightLine(PolylineTool& tool)
{
    for (float x : {10.0f, 110.0f, 210.0f})
        PolyClick(tool, x, 20);
}

TEST(PolylineToolPath, IsKind25AndNeverBendsOrOffersHandles)
{
    PolylineTool tool(400, 300);
    EXPECT_STREQ(L"polyline", tool.GetName());
    EXPECT_EQ(kPolylineToolKind, tool.GetKind());
    bool redraw = false, changed = false;
    // A drag after the press places the point without bending the segment.
    tool.OnMouseDown(50, 50, redraw, changed);
    tool.OnMouseMove(90, 80, redraw, changed, nullptr, nullptr, nullptr);
    tool.OnMouseUp(90, 80, redraw, changed);
    const PathPoint* point = tool.path.First();
    ASSERT_NE(nullptr, point);
    EXPECT_FLOAT_EQ(point->position.x, point->outgoing.x);
    EXPECT_FLOAT_EQ(point->position.y, point->outgoing.y);
    EXPECT_FLOAT_EQ(point->position.x, point->incoming.x);
    int32_t side = 5;
    EXPECT_EQ(nullptr, tool.HitTestControlHandle(point->position.x, point->position.y, side));
    EXPECT_EQ(-1, side);
    void* menu = nullptr;
    tool.OnMouseMove(50.5f, 50.5f, redraw, changed, nullptr, nullptr, nullptr);
    tool.OnRightButtonDown(50.5f, 50.5f, &menu);
    EXPECT_EQ(nullptr, menu);
}

class PolylineSnapSettings : public SettingsTestRoot {};

TEST_F(PolylineSnapSettings, SegmentHitsUseTheMoveSnappingWidth)
{
    WriteSettingInt(L"Options", L"MoveSnapping", 5); // a pen 11 units wide
    PolylineTool tool(400, 300);
    EXPECT_EQ(nullptr, tool.HitTestSegment(60, 20.5f));
    DrawStraightLine(tool);
    EXPECT_EQ(tool.path.GetPointAt(0), tool.HitTestSegment(60, 24.5f));
    EXPECT_EQ(tool.path.GetPointAt(1), tool.HitTestSegment(160, 16.5f));
    EXPECT_EQ(nullptr, tool.HitTestSegment(160, 30.5f));
}

TEST(PolylineToolPath, AddDeleteModeInsertsOnTheChordAndDeletesPoints)
{
    PolylineTool tool(400, 300);
    DrawStraightLine(tool);
    const uint32_t steps = tool.undoList.GetCount();
    tool.SetInsertMode(true);
    EXPECT_EQ(1, tool.insertMode);

    // A release on a segment inserts a point on the chord at the press's distance from its start.
    PolyClick(tool, 40, 22);
    ASSERT_EQ(4u, tool.path.GetPointCount());
    const PathPoint* inserted = tool.path.GetPointAt(1);
    EXPECT_NEAR(40.567f, inserted->position.x, 0.01f); // 10.5 + |(40.5, 22.5) - (10.5, 20.5)| along the chord
    EXPECT_FLOAT_EQ(20.5f, inserted->position.y);
    EXPECT_EQ(steps + 1, tool.undoList.GetCount());

    // A release on a point deletes it.
    PolyClick(tool, 110, 20);
    EXPECT_EQ(3u, tool.path.GetPointCount());
    EXPECT_EQ(steps + 2, tool.undoList.GetCount());
    EXPECT_EQ(nullptr, tool.selectedPoint);
    EXPECT_EQ(nullptr, tool.hoveredPoint);

    // Off again: clicks append.
    tool.SetInsertMode(false);
    PolyClick(tool, 300, 200);
    EXPECT_EQ(4u, tool.path.GetPointCount());
}

TEST(PolylineToolPath, APressDraggedBeyondFivePixelsInsertsOrDeletesNothing)
{
    const struct {
        float pressX, pressY;
        float releaseX, releaseY;
        uint32_t points;
    } cases[] = {
            {60, 20, 66, 20, 3},   // on a segment, 6 pixels: nothing
            {60, 20, 65, 20, 4},   // 5 pixels: still inserts
            {110, 20, 110, 26, 3}, // on a point, 6 pixels: nothing deleted
            {110, 20, 110, 24, 2}, // 4 pixels: deleted
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.pressX << ", " << c.pressY << " to " << c.releaseX << ", " << c.releaseY);
        PolylineTool tool(400, 300);
        tool.SetScale(1.0f);
        DrawStraightLine(tool);
        tool.SetInsertMode(true);
        bool redraw = false, changed = false;
        tool.OnMouseMove(c.pressX, c.pressY, redraw, changed, nullptr, nullptr, nullptr);
        tool.OnMouseDown(c.pressX, c.pressY, redraw, changed);
        tool.OnMouseMove(c.releaseX, c.releaseY, redraw, changed, nullptr, nullptr, nullptr);
        tool.OnMouseUp(c.releaseX, c.releaseY, redraw, changed);
        EXPECT_EQ(c.points, tool.path.GetPointCount());
        EXPECT_EQ(c.points != 3, changed);
    }
}

TEST(PolylineToolPath, DraggingTheFirstPointMovesItWithoutClosingThePath)
{
    PolylineTool tool(400, 300);
    DrawStraightLine(tool);
    bool redraw = false, changed = false;
    tool.OnMouseMove(10, 20, redraw, changed, nullptr, nullptr, nullptr);
    tool.OnMouseDown(10, 20, redraw, changed);
    tool.OnMouseMove(30, 60, redraw, changed, nullptr, nullptr, nullptr);
    tool.OnMouseUp(30, 60, redraw, changed);
    EXPECT_EQ(3u, tool.path.GetPointCount()); // a drag is no click on the first point
    EXPECT_FALSE(tool.IsPathClosed());
    EXPECT_FLOAT_EQ(30.0f, tool.path.First()->position.x);
    EXPECT_FLOAT_EQ(60.0f, tool.path.First()->position.y);
}

TEST(PolylineToolPath, UndoAfterAnInsertionLeavesNoHoveredSegmentBehind)
{
    PolylineTool tool(400, 300);
    DrawStraightLine(tool);
    tool.SetInsertMode(true);
    PolyClick(tool, 160, 20);
    bool redraw = false, changed = false;
    tool.OnMouseMove(60, 20, redraw, changed, nullptr, nullptr, nullptr);
    ASSERT_NE(nullptr, tool.hoveredSegment);
    EXPECT_TRUE(tool.OnCommand(kBezierCommandUndo, redraw, changed));
    EXPECT_EQ(nullptr, tool.hoveredSegment);
    // A release now inserts nothing through a stale segment.
    tool.OnMouseDown(300, 250, redraw, changed);
    tool.OnMouseUp(300, 250, redraw, changed);
    EXPECT_EQ(3u, tool.path.GetPointCount());
}

TEST(CropToolFrame, TakesItsBoxFromCornersInAnyOrderAndIsHitOnlyInside)
{
    const LRectF expected = {20, 30, 120, 80};
    for (const LRectF& corners : {LRectF{20, 30, 120, 80}, LRectF{120, 80, 20, 30}}) {
        Tool* made = MakeCropToolForBox(corners);
        ASSERT_NE(nullptr, made);
        EXPECT_EQ(kCropToolKind, made->GetKind());
        EXPECT_EQ(kTopmostStackIndex, made->stackIndex);
        const LRectF box = made->GetBounds();
        EXPECT_FLOAT_EQ(expected.left, box.left);
        EXPECT_FLOAT_EQ(expected.top, box.top);
        EXPECT_FLOAT_EQ(expected.right, box.right);
        EXPECT_FLOAT_EQ(expected.bottom, box.bottom);
        made->SetScale(1.0f);
        EXPECT_TRUE(made->ContainsPointWithMargin(box, 21, 31));
        EXPECT_FALSE(made->ContainsPointWithMargin(box, 16, 31)); // no 8-pixel margin
        delete made;
    }
    CropTool plain;
    EXPECT_STREQ(L"crop", plain.GetCropKey());
    EXPECT_EQ(kCropToolKind, plain.GetCropKind());
}

} // namespace
