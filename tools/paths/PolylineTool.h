#pragma once
// PolylineTool: a path widget whose points never get control handles, so every segment is straight.
// Clicks append points, a click on a point selects it and a double click on the first point closes the
// path. In its add/delete mode a release on a point deletes it and a release on a segment inserts a
// point there; the pointer shows what a release would do.
#include "document/pathtools/BezierTool.h"
#include "imaging/LImage.h"

#include <cstdint>

// The add/delete-mode pictures (PNG, RCDATA).
constexpr int kPolylineModeCursorResource = 2179;
constexpr int kPolylineAddCursorResource = 2180;
constexpr int kPolylineDeleteCursorResource = 2181;

class PolylineTool : public BezierTool {
public:
    uint8_t modeCursorPending = 0;
    int32_t cursorState = -1; // 0 mode cursor, 1 add point, 2 delete point, -1 none
    LImage addPointCursor;
    LImage deletePointCursor;
    LImage modeCursor;

    PolylineTool(float width, float height);
    ~PolylineTool() override;

    const wchar_t* GetName() const override { return L"polyline"; }
    int32_t GetKind() const override { return kPolylineToolKind; }
    // No context menu.
    void OnRightButtonDown(float x, float y, void** menu) override { Tool::OnRightButtonDown(x, y, menu); }
    PathPoint* HitTestControlHandle(float, float, int32_t& side) override
    {
        side = -1;
        return nullptr;
    }
    bool OnPointerMove(float x, float y, bool& needsRedraw, bool& changedOut) override;
    void PaintPoints(LGraphics& graphics) override;

    // The poly-line panel's mode buttons: on shows the mode cursor, off the cross.
    void SetInsertMode(bool on);
    // The first anchor of the first segment, in path order, whose stroke (2 x MoveSnapping + 1 canvas
    // units wide) passes through the point; null when none does or the path has fewer than two anchors.
    PathPoint* HitTestSegment(float x, float y) const;

private:
    // Shows the image cursor of the state, once per change of state.
    void ShowStateCursor(int32_t state);
};
