// The pixel brush tool: footprints, fast strokes, erasing, moves, the Ctrl and Alt selection, colours
// and the tool's own undo list.
#include "document/history/UndoAction.h"
#include "elements/pixelart/PixelBrushTool.h"

#include "testsupport/GdiplusSession.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <utility>
#include <vector>

namespace {

const bool kGdiplusPixelBrushTool = RegisterGdiplusSession();

using ToolPositions = std::vector<std::pair<int32_t, int32_t>>;

// The tool with the modifier keys the test holds.
class HeldKeysTool : public PixelBrushTool {
public:
    HeldKeysTool() : PixelBrushTool(nullptr) {}
    bool ctrl = false;
    bool alt = false;

protected:
    bool IsKeyHeld(int key) const override { return key == VK_CONTROL ? ctrl : key == VK_MENU ? alt : false; }
};

ToolPositions ToolPositionsOf(const PixelBrushTool& tool)
{
    ToolPositions out;
    for (const PixelCell& cell : tool.Cells())
        out.emplace_back(cell.x, cell.y);
    return out;
}

ToolPositions FootprintSquare(int32_t left, int32_t top, int32_t size)
{
    ToolPositions out;
    for (int32_t x = left; x < left + size; ++x)
        for (int32_t y = top; y < top + size; ++y)
            out.emplace_back(x, y);
    return out;
}

void PressPixelTool(PixelBrushTool& tool, float x, float y)
{
    bool redraw = false, changed = false;
    tool.OnMouseDown(x, y, redraw, changed);
}
void MovePixelTool(PixelBrushTool& tool, float x, float y)
{
    bool redraw = false, changed = false;
    tool.OnMouseMove(x, y, redraw, changed, nullptr, nullptr, nullptr);
}
bool ReleasePixelTool(PixelBrushTool& tool, float x, float y)
{
    bool redraw = false, changed = false;
    tool.OnMouseUp(x, y, redraw, changed);
    return changed;
}

void LoadToolPositions(PixelBrushTool& tool, const ToolPositions& positions, uint32_t colour = 0x0000FF)
{
    std::vector<PixelCell> cells;
    for (const auto& p : positions)
        cells.emplace_back(p.first, p.second, colour, 255);
    tool.LoadCells(cells);
}

TEST(PixelBrushTool, FootprintsOfAPress)
{
    struct Case {
        float x, y;
        int32_t size;
        ToolPositions painted;
    };
    const Case cases[] = {
            {10.7f, 6.2f, 1, {{10, 6}}},
            {10.7f, 6.2f, 3, FootprintSquare(9, 5, 3)},
            {10.7f, 6.2f, 2, FootprintSquare(10, 5, 2)},
            {-0.3f, 3.5f, 1, {}},                      // column -1: nothing
            {0.7f, 0.9f, 3, FootprintSquare(0, 0, 2)}, // the footprint's negative positions are left out
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << ", " << c.y << " size " << c.size);
        HeldKeysTool tool;
        tool.SetBrushSize(c.size);
        tool.SetColour(0x123456, 99);
        PressPixelTool(tool, c.x, c.y);
        EXPECT_EQ(c.painted, ToolPositionsOf(tool));
        for (const PixelCell& cell : tool.Cells()) {
            EXPECT_EQ(0x123456u, cell.colour);
            EXPECT_EQ(99, cell.alpha);
        }
    }
}

TEST(PixelBrushTool, FastStrokeFillsTheGapAsOneStep)
{
    HeldKeysTool tool;
    PressPixelTool(tool, 0.5f, 0.5f);
    MovePixelTool(tool, 5.5f, 2.5f);
    EXPECT_EQ((ToolPositions{{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 2}, {5, 2}}), ToolPositionsOf(tool));
    EXPECT_TRUE(ReleasePixelTool(tool, 5.5f, 2.5f));
    ASSERT_EQ(1u, tool.GetToolUndoList().GetCount());

    // Painting over a cell with its own colour changes nothing, yet the gesture is a step.
    PressPixelTool(tool, 3.5f, 1.5f);
    ReleasePixelTool(tool, 3.5f, 1.5f);
    EXPECT_EQ(6u, tool.Cells().size());

    bool redraw = false, changed = false;
    EXPECT_TRUE(tool.HandleCommand(kPixelCommandUndo, redraw, changed));
    EXPECT_TRUE(tool.HandleCommand(kPixelCommandUndo, redraw, changed));
    EXPECT_TRUE(tool.Cells().empty());
    EXPECT_FALSE(tool.HandleCommand(kPixelCommandUndo, redraw, changed));
    EXPECT_FALSE(redraw || changed);
    EXPECT_TRUE(tool.HandleCommand(kPixelCommandRedo, redraw, changed));
    EXPECT_EQ(6u, tool.Cells().size());
}

TEST(PixelBrushTool, MoveDragMovesSelectedCellsOnRelease)
{
    HeldKeysTool tool;
    LoadToolPositions(tool, {{4, 4}, {8, 8}});
    tool.SetMode(kPixelModeMove);
    PressPixelTool(tool, 4.5f, 4.5f);
    ASSERT_EQ((std::vector<int32_t>{0}), tool.Selection());
    MovePixelTool(tool, 7.9f, 2.9f);
    EXPECT_EQ((ToolPositions{{4, 4}, {8, 8}}), ToolPositionsOf(tool));
    EXPECT_TRUE(ReleasePixelTool(tool, 7.9f, 2.9f));
    EXPECT_EQ((ToolPositions{{7, 2}, {8, 8}}), ToolPositionsOf(tool));
    const UndoAction* step = tool.GetToolUndoList().head;
    ASSERT_NE(nullptr, step);
    wchar_t name[kUndoNameSize];
    step->GetName(name);
    EXPECT_STREQ(L"Pixel Widget Change", name);

    // Undo brings the press's cells back and empties the selection.
    bool redraw = false, changed = false;
    tool.HandleCommand(kPixelCommandUndo, redraw, changed);
    EXPECT_EQ((ToolPositions{{4, 4}, {8, 8}}), ToolPositionsOf(tool));
    EXPECT_TRUE(tool.Selection().empty());

    // A press in move mode on no cell is not taken.
    bool handled = tool.OnMouseDown(20.5f, 20.5f, redraw, changed);
    EXPECT_FALSE(handled);
}

TEST(PixelBrushTool, ErasingTheLastCellReturnsToDrawMode)
{
    HeldKeysTool tool;
    LoadToolPositions(tool, {{2, 2}, {2, 2}, {9, 9}});
    tool.SetMode(kPixelModeErase);
    tool.SetBrushSize(3);
    PressPixelTool(tool, 2.5f, 2.5f); // the first cell at (2, 2) only
    EXPECT_EQ((ToolPositions{{2, 2}, {9, 9}}), ToolPositionsOf(tool));
    tool.SetBrushSize(1);
    MovePixelTool(tool, 9.5f, 9.5f); // far: every cell on the way
    EXPECT_EQ((ToolPositions{{2, 2}}), ToolPositionsOf(tool));
    ReleasePixelTool(tool, 9.5f, 9.5f);
    PressPixelTool(tool, 2.5f, 2.5f);
    EXPECT_EQ(kPixelModeErase, tool.GetMode());
    ReleasePixelTool(tool, 2.5f, 2.5f);
    EXPECT_TRUE(tool.Cells().empty());
    EXPECT_EQ(2u, tool.GetToolUndoList().GetCount());
    EXPECT_EQ(kPixelModeDraw, tool.GetMode());
}

TEST(PixelBrushTool, CtrlAndAltChangeTheSelection)
{
    HeldKeysTool tool;
    LoadToolPositions(tool, {{3, 3}, {3, 3}, {5, 5}});
    tool.ctrl = true;
    PressPixelTool(tool, 3.5f, 3.5f);
    EXPECT_EQ((ToolPositions{{3, 3}, {5, 5}}), ToolPositionsOf(tool));
    EXPECT_TRUE(tool.Selection().empty());
    PressPixelTool(tool, 3.5f, 3.5f);
    EXPECT_EQ((std::vector<int32_t>{0}), tool.Selection());
    PressPixelTool(tool, 5.5f, 5.5f);
    EXPECT_EQ((std::vector<int32_t>{0, 1}), tool.Selection());
    EXPECT_EQ(0u, tool.GetToolUndoList().GetCount());

    uint32_t colour = 0;
    uint8_t alpha = 0;
    EXPECT_TRUE(tool.GetSelectionColour(colour, alpha));
    EXPECT_EQ(0x0000FFu, colour);

    tool.ctrl = false;
    tool.alt = true;
    bool redraw = false, changed = false;
    EXPECT_TRUE(tool.OnMouseDown(5.5f, 5.5f, redraw, changed));
    EXPECT_EQ((std::vector<int32_t>{0}), tool.Selection());
    EXPECT_FALSE(tool.OnMouseDown(5.5f, 5.5f, redraw, changed)); // not selected: unchanged
    EXPECT_EQ((std::vector<int32_t>{0}), tool.Selection());
}

TEST(PixelBrushTool, HitTestAndCellsHandedBack)
{
    HeldKeysTool tool;
    LoadToolPositions(tool, {{1, 1}, {2, 1}});
    EXPECT_TRUE(tool.HitTestHandle(2.9f, 1.2f));
    EXPECT_EQ(1, tool.GetHoveredCell());
    EXPECT_FALSE(tool.HitTestHandle(6, 6));
    PixelCell* chain = tool.GetCells();
    ASSERT_NE(nullptr, chain);
    EXPECT_EQ(2, chain->x); // reverse array order
    ASSERT_NE(nullptr, chain->next);
    EXPECT_EQ(1, chain->next->x);
    delete chain->next;
    delete chain;
}

} // namespace
