#pragma once
// PixelBrushTool: the edit tool of a pixel-art element. It paints, erases and moves cells on its own
// copy of the element's cells and keeps its own undo list while it is the current tool; the element
// takes the cells back through Element::ApplyEditTool. Pointer handlers take canvas points; every
// point is first moved by (-0.5, -0.5), so the cell under the pointer is the rounded point.
#include "document/drawing/DrawingRecords.h"
#include "document/bases/Tool.h"
#include "document/history/UndoAction.h"
#include "graphics/LGdipPath.h"
#include "graphics/LSolidBrush.h"

#include <memory>
#include <vector>

// The tool's modes, set by the option panel.
enum : int32_t { kPixelModeDraw = 0, kPixelModeErase = 1, kPixelModeMove = 2 };
// HandleCommand's codes.
enum : int { kPixelCommandUndo = 1, kPixelCommandRedo = 2 };

class PixelBrushTool : public Tool {
public:
    explicit PixelBrushTool(Element* edited);
    ~PixelBrushTool() override;

    // The cells become the chain's cells in chain order (count is a hint); the box becomes
    // (min x - 1, min y - 1, max x, max y), or all zero without cells; squares and brushes are made
    // again and the selection is emptied.
    void LoadCells(uint32_t count, const PixelCell* chain);
    void LoadCells(const std::vector<PixelCell>& cells);
    // A new chain of copies of the cells, each put at the head (reverse array order); the caller
    // owns it.
    PixelCell* GetCells() const;
    // The paint colour and alpha; every selected cell takes them too. No undo step.
    void SetColour(uint32_t colour, uint8_t alpha);
    // The colour and alpha of the first selected cell; true when every selected cell has that colour
    // (alpha not compared). False without a selection.
    bool GetSelectionColour(uint32_t& colour, uint8_t& alpha) const;
    // The selection becomes the cells whose position lies in the rectangle, edges included; true when
    // any.
    bool SelectInRect(const LRectF& rect);
    // Painting is limited to the outline when it has points; ClearArea lifts the limit.
    void SetArea(const LGdipPath& outline);
    void ClearArea() { m_area.Reset(); }

    void SetMode(int32_t mode) { m_mode = mode; }
    int32_t GetMode() const { return m_mode; }
    void SetBrushSize(int32_t size) { m_brushSize = size; }
    int32_t GetBrushSize() const { return m_brushSize; }
    const std::vector<PixelCell>& Cells() const { return m_cells; }
    const std::vector<int32_t>& Selection() const { return m_selection; }
    // Set when a press changed which cells are selected; whoever follows the selection clears it.
    bool selectionChanged = false;
    const UndoList& GetToolUndoList() const { return m_undo; }
    int32_t GetHoveredCell() const { return m_hoveredCell; }

    bool HitTestHandle(float x, float y) override;
    // The painted cells of the fresh tool, when they differ (the selection is then emptied), its brush
    // size, box, group and visibility. Refused while painting or dragging cells.
    bool FollowElementTool(Tool& fresh) override;
    void DrawOverlay(LGraphics& graphics) override;
    void DrawContent(LGraphics& graphics, bool highlight) override;
    bool OnMouseDown(float x, float y, bool& needsRedraw, bool& changedOut) override;
    bool OnMouseUp(float x, float y, bool& needsRedraw, bool& changedOut) override;
    bool OnMouseMove(float x, float y, bool& needsRedraw, bool& changedOut, const void* horizontalGuides,
                     const void* verticalGuides, const SelectionBox* boxes) override;
    bool HandleCommand(int code, bool& needsRedraw, bool& changedOut) override;
    // The canvas's tool commands reach the tool's own undo (1) and redo (2).
    bool OnCommand(int commandId, bool& needsRedraw, bool& changedOut) override
    {
        return HandleCommand(commandId, needsRedraw, changedOut);
    }

    // Index of the first cell at the position, -1 when none.
    int32_t FindCell(int32_t x, int32_t y) const;

protected:
    // Whether a key (VK_CONTROL, VK_MENU) is held; tests replace it.
    virtual bool IsKeyHeld(int virtualKey) const;

private:
    struct Cell {
        int32_t x, y;
    };
    Cell CentreCell(LPointF p) const;
    // The first cell at each position of the footprint at p's centre cell, in array order.
    std::vector<int32_t> HitCells(LPointF p) const;
    // The centre cells from the last point's to p's, brush size apart, without repeats and, with an
    // area, only those inside it.
    std::vector<Cell> InterpolatePoints(LPointF p) const;
    bool IsFar(LPointF p, bool continuing) const;
    bool InArea(float x, float y) const;
    bool RecolourCell(int32_t index);
    // Recolours the cell at the position or appends a new one; true when anything changed.
    bool PaintCell(int32_t x, int32_t y);
    bool PaintFootprint(Cell centre);
    void PaintAt(LPointF p, bool continuing);
    void EraseAt(LPointF p, bool continuing);
    // Deletes the marked cells, keeping the order of the rest and renumbering the selection.
    void RemoveMarkedCells(const std::vector<bool>& marked);
    bool IsSelectedCellAt(LPointF p) const;
    bool IsSelected(int32_t index) const;
    void RebuildCellShapes(bool clearSelection);
    void SetCellSquare(size_t index, int32_t x, int32_t y);
    Cell DragOffset(float x, float y) const;
    void FillFootprint(LGraphics& graphics, Cell centre, uint32_t colour, uint8_t alpha) const;

    bool m_dragging = false;
    bool m_painting = false;
    bool m_hoverCursorSet = false;
    int32_t m_hoveredCell = -1;
    int32_t m_mode = kPixelModeDraw;
    int32_t m_brushSize = 1;
    LPointF m_dragStart = {0, 0};
    LPointF m_hoverPoint = {-1, -1};
    LPointF m_lastPoint = {0, 0};
    uint32_t m_paintColour = 0;
    uint8_t m_paintAlpha = 255;
    std::vector<int32_t> m_selection;
    std::vector<PixelCell> m_cells; // links unused
    std::vector<PixelCell> m_snapshot;
    std::vector<std::unique_ptr<LGdipPath>> m_squares;
    std::vector<std::unique_ptr<LSolidBrush>> m_brushes;
    LGdipPath m_area;
    UndoList m_undo;
};

// One gesture of the pixel brush tool: the cells at the press and at the release.
class PixelWidgetChangeAction : public UndoAction {
public:
    // The tool is not owned and outlives the action (its own undo list holds it).
    PixelWidgetChangeAction(PixelBrushTool* tool, std::vector<PixelCell> before, std::vector<PixelCell> after)
            : m_tool(tool), m_before(std::move(before)), m_after(std::move(after))
    {}
    void Undo() override { m_tool->LoadCells(m_before); }
    void Redo() override { m_tool->LoadCells(m_after); }
    // "Pixel Widget Change".
    void GetName(wchar_t* buffer) const override;

private:
    PixelBrushTool* m_tool;
    std::vector<PixelCell> m_before;
    std::vector<PixelCell> m_after;
};
