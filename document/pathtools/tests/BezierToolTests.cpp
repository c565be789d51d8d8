// The path widget: pixel-centre snapping, anchors placed, dragged and closed, handle drags, the tool's
// own undo list, the delete command and anchor pointers that never outlive their anchors.
#include "document/pathtools/BezierTool.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cwchar>

namespace {

struct Flags {
    bool redraw = false;
    bool changed = false;
};

Flags Press(BezierTool& tool, float x, float y)
{
    Flags f;
    tool.OnMouseDown(x, y, f.redraw, f.changed);
    return f;
}

Flags Move(BezierTool& tool, float x, float y)
{
    Flags f;
    tool.OnMouseMove(x, y, f.redraw, f.changed, nullptr, nullptr, nullptr);
    return f;
}

Flags Release(BezierTool& tool, float x, float y)
{
    Flags f;
    tool.OnMouseUp(x, y, f.redraw, f.changed);
    return f;
}

// A click as the canvas delivers it: hover move, press, release.
void Click(BezierTool& tool, float x, float y)
{
    Move(tool, x, y);
    Press(tool, x, y);
    Release(tool, x, y);
}

Flags Command(BezierTool& tool, int id)
{
    Flags f;
    EXPECT_TRUE(tool.OnCommand(id, f.redraw, f.changed));
    return f;
}

LPointF At(const BezierTool& tool, int index)
{
    const PathPoint* point = tool.path.GetPointAt(index);
    return point ? point->position : LPointF{-1, -1};
}

bool PointsIntoPath(const BezierTool& tool, const PathPoint* anchor)
{
    if (!anchor)
        return true;
    for (const PathPoint* point = tool.path.First(); point; point = point->Next())
        if (point == anchor)
            return true;
    return false;
}

void ExpectNoStalePointers(const BezierTool& tool, const char* after)
{
    SCOPED_TRACE(after);
    EXPECT_TRUE(PointsIntoPath(tool, tool.selectedPoint));
    EXPECT_TRUE(PointsIntoPath(tool, tool.hoveredPoint));
    EXPECT_TRUE(PointsIntoPath(tool, tool.hoveredSegment));
    EXPECT_TRUE(PointsIntoPath(tool, tool.handlePoint));
    EXPECT_TRUE(PointsIntoPath(tool, tool.newPoint));
}

TEST(BezierToolPath, IsTheCanvasWideDrawingToolOfKind21)
{
    BezierTool tool(800, 600);
    EXPECT_STREQ(L"beziertool", tool.GetName());
    EXPECT_EQ(kBezierToolKind, tool.GetKind());
    EXPECT_EQ(kTopmostStackIndex, tool.stackIndex);
    const LRectF box = tool.GetBounds();
    EXPECT_FLOAT_EQ(0.0f, box.left);
    EXPECT_FLOAT_EQ(800.0f, box.right);
    EXPECT_FLOAT_EQ(600.0f, box.bottom);
}

TEST(BezierToolPath, ClicksSnapToPixelCentresAndHitTheSameAnchor)
{
    BezierTool tool(200, 200);
    const Flags first = Press(tool, 10.2f, 10.9f);
    EXPECT_TRUE(first.changed); // fewer than 3 anchors
    Release(tool, 10.2f, 10.9f);
    ASSERT_EQ(1u, tool.path.GetPointCount());
    EXPECT_FLOAT_EQ(10.5f, At(tool, 0).x);
    EXPECT_FLOAT_EQ(10.5f, At(tool, 0).y);
    // The second click lands on the same pixel: it grabs the anchor instead of adding one.
    Press(tool, 10.7f, 10.1f);
    EXPECT_EQ(tool.path.First(), tool.selectedPoint);
    EXPECT_EQ(nullptr, tool.newPoint);
}

TEST(BezierToolPath, DraggingANewAnchorPullsMirroredHandles)
{
    BezierTool tool(200, 200);
    Press(tool, 50, 50);
    Move(tool, 60, 40);
    Release(tool, 60, 40);
    const PathPoint* anchor = tool.path.First();
    ASSERT_NE(nullptr, anchor);
    EXPECT_FLOAT_EQ(60.5f, anchor->outgoing.x);
    EXPECT_FLOAT_EQ(40.5f, anchor->outgoing.y);
    EXPECT_FLOAT_EQ(40.5f, anchor->incoming.x);
    EXPECT_FLOAT_EQ(60.5f, anchor->incoming.y);
}

TEST(BezierToolPath, AnAnchorMovesOnlyBeyondTwoUnitsAndAStillPressIsAClick)
{
    const struct {
        float dx, dy;
        bool moves;
    } cases[] = {{2, 0, false}, {0, -2, false}, {2, 2, false}, {3, 0, true}, {0, -3, true}};
    for (const auto& c : cases) {
        BezierTool tool(200, 200);
        Click(tool, 10, 10);
        Click(tool, 50, 50);
        const uint32_t steps = tool.undoList.GetCount();
        Press(tool, 50, 50);
        Move(tool, 50 + c.dx, 50 + c.dy);
        Release(tool, 50 + c.dx, 50 + c.dy);
        SCOPED_TRACE(testing::Message() << c.dx << ", " << c.dy);
        EXPECT_EQ(c.moves ? 50.5f + c.dx : 50.5f, At(tool, 1).x);
        EXPECT_EQ(c.moves ? 50.5f + c.dy : 50.5f, At(tool, 1).y);
        // A still press acts as a double click on an anchor that is not the first: no step.
        EXPECT_EQ(c.moves ? steps + 1 : steps, tool.undoList.GetCount());
        EXPECT_EQ(2u, tool.path.GetPointCount());
    }
}

TEST(BezierToolPath, ADoubleClickOnTheOnlyAnchorClosesThePathAndUndoRestoresIt)
{
    for (bool realDoubleClick : {false, true}) {
        SCOPED_TRACE(realDoubleClick ? "down, up, double click, up" : "a click on the anchor");
        BezierTool tool(200, 200);
        Click(tool, 20, 20);
        ASSERT_FALSE(tool.IsPathClosed());
        Click(tool, 20, 20);
        if (realDoubleClick) {
            Flags f;
            EXPECT_TRUE(tool.OnDoubleClick(20.5f, 20.5f, f.redraw, f.changed));
            Release(tool, 20, 20);
        }
        ASSERT_EQ(2u, tool.path.GetPointCount());
        EXPECT_TRUE(tool.IsPathClosed());
        // A closed path takes no more anchors.
        Click(tool, 90, 90);
        EXPECT_EQ(2u, tool.path.GetPointCount());

        Command(tool, kBezierCommandUndo);
        EXPECT_EQ(1u, tool.path.GetPointCount());
        EXPECT_FALSE(tool.IsPathClosed());
        Command(tool, kBezierCommandRedo);
        EXPECT_TRUE(tool.IsPathClosed());
    }
}

TEST(BezierToolPath, MovingTheLastAnchorOfAClosedPathMovesTheFirst)
{
    BezierTool tool(200, 200);
    Click(tool, 10, 10);
    Click(tool, 60, 10);
    Click(tool, 10, 10); // closes
    ASSERT_TRUE(tool.IsPathClosed());
    // The last anchor (the closing one) wins the hit test on the shared spot.
    Press(tool, 10, 10);
    EXPECT_EQ(tool.path.Last(), tool.selectedPoint);
    Move(tool, 30, 40);
    Release(tool, 30, 40);
    EXPECT_FLOAT_EQ(30.5f, At(tool, 0).x);
    EXPECT_FLOAT_EQ(40.5f, At(tool, 0).y);
    EXPECT_TRUE(tool.IsPathClosed());
}

TEST(BezierToolPath, AHandleDragMovesThatControlPointAlone)
{
    BezierTool tool(200, 200);
    Press(tool, 50, 50);
    Move(tool, 80, 50);
    Release(tool, 80, 50);
    PathPoint* anchor = tool.path.First();
    const LPointF incoming = anchor->incoming;
    // Paint once so the handle triangles have their angles, then hover the outgoing handle.
    anchor->spare[1] = std::atan2(anchor->position.y - anchor->outgoing.y, anchor->position.x - anchor->outgoing.x);
    Move(tool, anchor->outgoing.x, anchor->outgoing.y);
    ASSERT_EQ(anchor, tool.handlePoint);
    EXPECT_EQ(1, tool.handleSide);
    Press(tool, anchor->outgoing.x, anchor->outgoing.y);
    Move(tool, 90, 70);
    Release(tool, 90, 70);
    EXPECT_FLOAT_EQ(90.5f, anchor->outgoing.x);
    EXPECT_FLOAT_EQ(70.5f, anchor->outgoing.y);
    EXPECT_FLOAT_EQ(incoming.x, anchor->incoming.x);
    EXPECT_FLOAT_EQ(incoming.y, anchor->incoming.y);
    EXPECT_EQ(1u, tool.path.GetPointCount());
}

TEST(BezierToolPath, UndoStepsAreNamedAndDeletionReportsAChangeBelowThreeAnchors)
{
    BezierTool tool(200, 200);
    wchar_t name[kUndoNameSize];
    tool.GetUndoName(name);
    EXPECT_STREQ(L"", name);
    EXPECT_FALSE(tool.CanUndo());
    Click(tool, 10, 10);
    Click(tool, 50, 10);
    Click(tool, 90, 10);
    tool.GetUndoName(name);
    EXPECT_STREQ(L"Bezier Widget Path Modifications", name);
    EXPECT_EQ(3u, tool.undoList.GetCount());

    Move(tool, 50, 10);
    ASSERT_EQ(tool.path.GetPointAt(1), tool.hoveredPoint);
    void* menu = nullptr;
    tool.OnRightButtonDown(50, 10, &menu);
    ASSERT_NE(nullptr, menu);
    DestroyMenu(static_cast<HMENU>(menu));
    const Flags deleted = Command(tool, kBezierCommandDeletePoint);
    EXPECT_TRUE(deleted.changed);
    EXPECT_EQ(2u, tool.path.GetPointCount());
    EXPECT_EQ(nullptr, tool.hoveredPoint);
    EXPECT_EQ(4u, tool.undoList.GetCount());
    Command(tool, kBezierCommandUndo);
    EXPECT_EQ(3u, tool.path.GetPointCount());
    tool.GetRedoName(name);
    EXPECT_STREQ(L"Bezier Widget Path Modifications", name);
    // Nothing under the pointer: no menu.
    Move(tool, 150, 150);
    menu = nullptr;
    tool.OnRightButtonDown(150, 150, &menu);
    EXPECT_EQ(nullptr, menu);
    bool redraw = false, changed = false;
    EXPECT_FALSE(tool.OnCommand(99, redraw, changed));
}

TEST(BezierToolPath, NoPointerOutlivesTheAnchorsADeleteClearUndoOrRedoRemoved)
{
    BezierTool tool(200, 200);
    Click(tool, 10, 10);
    Click(tool, 50, 10);
    Click(tool, 90, 10);
    // Grab the middle anchor and keep it hovered (a press on the last one takes its handle, which lies
    // on it).
    Click(tool, 50, 10);
    Move(tool, 50, 10);
    ASSERT_NE(nullptr, tool.selectedPoint);
    ASSERT_NE(nullptr, tool.hoveredPoint);
    Command(tool, kBezierCommandDeletePoint);
    ExpectNoStalePointers(tool, "delete");

    Click(tool, 90, 10);
    Move(tool, 90, 10);
    tool.ClearPoints();
    EXPECT_EQ(0u, tool.path.GetPointCount());
    ExpectNoStalePointers(tool, "clear");

    Command(tool, kBezierCommandUndo);
    EXPECT_EQ(2u, tool.path.GetPointCount()); // as before the clear
    ExpectNoStalePointers(tool, "undo");
    Click(tool, 10, 10);
    Move(tool, 10, 10);
    Command(tool, kBezierCommandUndo);
    ExpectNoStalePointers(tool, "undo after a grab");
    Command(tool, kBezierCommandRedo);
    ExpectNoStalePointers(tool, "redo");
    // The tool keeps working on what the pointers left.
    Command(tool, kBezierCommandDeletePoint);
    Click(tool, 150, 150);
    EXPECT_GE(tool.path.GetPointCount(), 1u);
}

} // namespace
