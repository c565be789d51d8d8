#pragma once
// BezierTool: the path widget. The user builds a path of cubic anchors by clicking (a drag pulls two
// mirrored handles out of the new anchor), selects and drags anchors and single control handles,
// deletes anchors from a context menu and closes the path by double-clicking its first anchor. Every
// finished edit is one step of the tool's own undo list, which the editor's Undo and Redo reach as the
// tool commands 10 and 11. The poly-line, stroke edit and curved-text edit tools derive from it and
// reuse its path, hit tests, handle dragging, painting and undo.
//
// Positions are canvas units. Presses, releases and moves snap the pointer to the centre of its pixel
// (floor + 0.5); the double click takes the point as given.
//
// Anchor pointers (selected, hovered, handle, new, hovered segment) only ever point into the current
// path: whatever removes anchors (delete, clear, undo, redo, a poly-line removal) clears every pointer
// that could name a removed anchor.
#include "document/bases/Tool.h"
#include "document/history/UndoAction.h"
#include "document/paths/EditablePath.h"

#include <cmath>
#include <cstdint>

class LGdipPath;
class LGraphics;

// The tool commands of the path widget (Tool::OnCommand).
constexpr int kBezierCommandDeletePoint = 1;
constexpr int kBezierCommandUndo = 10;
constexpr int kBezierCommandRedo = 11;
// The name of the tool's undo steps.
constexpr const wchar_t* kBezierChangeName = L"Bezier Widget Path Modifications";

class BezierTool : public Tool {
public:
    uint8_t pressed = 0;
    uint8_t moved = 0;
    uint8_t skipNextUndo = 0;
    uint8_t insertMode = 0; // point add/delete mode (the poly-line tool switches it on)
    int32_t mirrorMode = 0; // 0 none, 1 across y = mirrorAxis, 2 across x = mirrorAxis
    int32_t handleSide = -1;
    PathPoint* selectedPoint = nullptr;
    PathPoint* hoveredPoint = nullptr;
    PathPoint* hoveredSegment = nullptr;
    PathPoint* handlePoint = nullptr;
    PathPoint* newPoint = nullptr;
    LPointF pressPosition = {0, 0};
    EditablePath path{0, 0};
    EditablePath* pathBeforeEdit = nullptr; // owned: the "before" state of the edit in progress
    UndoList undoList;
    float mirrorAxis = -1.0f;
    LGdipPath* mirrorPath = nullptr; // owned: the mirrored copy painted in mirror mode

    // The drawing tool over a canvas window of the size: its box covers the window, so every click
    // hits it.
    BezierTool(float width, float height);
    // For the subclasses that edit an element: stroke editing (construction flags 1 and 1, a move
    // band) or curved text (flags 0 and 0, no band). No box is set.
    BezierTool(Element* element, bool strokeEditing);
    ~BezierTool() override;

    const wchar_t* GetName() const override { return L"beziertool"; }
    // Points are being placed: the path holds anchors that no element has taken yet.
    bool IsEditing() const override { return path.GetPointCount() > 0; }
    int32_t GetKind() const override { return kBezierToolKind; }
    void PaintFrame(LGraphics& graphics) override;
    void DrawOutline(LGraphics&, bool) override {}
    bool OnMouseDown(float x, float y, bool& needsRedraw, bool& changedOut) override;
    bool OnMouseUp(float x, float y, bool& needsRedraw, bool& changedOut) override;
    // Forwards to OnPointerMove; the guide and box lists are not used.
    bool OnMouseMove(float x, float y, bool& needsRedraw, bool& changedOut, const void* horizontalGuides,
                     const void* verticalGuides, const SelectionBox* boxes) override;
    // Over an anchor: an owned popup menu with the one item 1 "Delete Point" (replacing any menu given).
    void OnRightButtonDown(float x, float y, void** menu) override;
    bool OnDoubleClick(float x, float y, bool& needsRedraw, bool& changedOut) override;
    // 1 delete the hovered anchor, 10 undo, 11 redo; false for any other id.
    bool OnCommand(int commandId, bool& needsRedraw, bool& changedOut) override;

    // The anchor whose control handle lies under the point; side 0 incoming, 1 outgoing, -1 none.
    virtual PathPoint* HitTestControlHandle(float x, float y, int32_t& side);
    // Pointer movement (pressed: placing, handle or anchor drag; else hover).
    virtual bool OnPointerMove(float x, float y, bool& needsRedraw, bool& changedOut);
    // The anchors, the handles of the selected anchor and the handle triangles.
    virtual void PaintPoints(LGraphics& graphics);

    // Appends an anchor on the first one, which closes the path (the mirrored copy gets its closing line).
    void ClosePath();
    // Empties the path as one undoable step.
    void ClearPoints();
    // The path leaves the tool for the element made of it: out takes the anchors, the tool is left
    // empty with no undo steps (they belonged to the path).
    void HandOverPath(EditablePath& out);
    // Undo and Redo of a BezierPathChange: the path becomes a copy of the given one; the anchor
    // pointers are cleared.
    void RestorePath(const EditablePath& source);
    bool CanUndo() const;
    bool CanRedo() const;
    // The name of the step Undo or Redo would apply, or an empty text (buffers of kUndoNameSize).
    void GetUndoName(wchar_t* out) const;
    void GetRedoName(wchar_t* out) const;
    // Two or more anchors and the last lies exactly on the first.
    bool IsPathClosed() const;
    // The last anchor within 5 screen pixels of the point on both axes, and its index (-1 for none).
    PathPoint* HitTestPoint(float x, float y, int32_t* index = nullptr) const;
    // The segments of the path as one GDI+ path (winding); false when it has no anchors.
    bool BuildOutline(LGdipPath& out) const;
    void PaintPath(LGraphics& graphics);

protected:
    // Records the edit from pathBeforeEdit to the current path as one step (pathBeforeEdit is kept).
    void AddChange();
    // Takes a copy of the path as the before state of a new edit (a stale one is freed first).
    void BeginEdit();
    void DropEditCopy();
    // Clears every anchor pointer: the anchors they named may be gone.
    void ForgetAnchors();
    // Clears the pointers that name this anchor (it is about to be freed).
    void ForgetAnchor(const PathPoint* anchor);
    // Removes the anchor from the path and frees it; false when it is not in the path.
    bool RemoveAnchor(PathPoint* anchor);
};

// One step of the tool's own undo list: the path before and after an edit.
class BezierPathChange : public UndoAction {
public:
    uint8_t flag = 0;
    EditablePath after{0, 0};
    EditablePath before{0, 0};
    BezierTool* tool;

    BezierPathChange(BezierTool& owner, const EditablePath& afterEdit, const EditablePath& beforeEdit);
    void Undo() override;
    void Redo() override;
    void GetName(wchar_t* buffer) const override;
};

// Snaps a coordinate to the centre of its pixel.
inline float PixelCentreOf(float value)
{
    return std::floor(value) + 0.5f;
}

// The canvas installs what shows the hand (over an anchor or handle) and the arrow; the previous hook
// is answered. Without one the tools show nothing.
void (*SetPathToolCursorHook(void (*hook)(bool hand)))(bool);
void ShowPathToolCursor(bool hand);
