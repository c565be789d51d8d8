// BezierTool: pointer input, the context menu and the tool commands.
#include "document/pathtools/BezierTool.h"

#include <windows.h>

#include <cmath>
#include <new>

namespace {

// The drag of a grabbed anchor starts only beyond this many canvas units on either axis.
constexpr float kAnchorDragThreshold = 2.0f;

void MoveAnchorTo(PathPoint& anchor, LPointF to)
{
    const float dx = to.x - anchor.position.x;
    const float dy = to.y - anchor.position.y;
    anchor.position = to;
    anchor.incoming = LPointF{anchor.incoming.x + dx, anchor.incoming.y + dy};
    anchor.outgoing = LPointF{anchor.outgoing.x + dx, anchor.outgoing.y + dy};
}

bool InPath(const EditablePath& path, const PathPoint* anchor)
{
    for (const PathPoint* point = path.First(); point; point = point->Next())
        if (point == anchor)
            return true;
    return false;
}

} // namespace

bool BezierTool::OnMouseDown(float x, float y, bool& needsRedraw, bool& changedOut)
{
    needsRedraw = true;
    changedOut = false;
    const LPointF p = {PixelCentreOf(x), PixelCentreOf(y)};
    if (handlePoint) {
        // A control handle under the pointer: the moves drag it.
        pressed = 1;
        BeginEdit();
        return true;
    }
    hoveredPoint = HitTestPoint(p.x, p.y);
    if (hoveredPoint) {
        selectedPoint = hoveredPoint;
        moved = 0;
        pressed = 1;
        BeginEdit();
        pressPosition = p;
        return true;
    }
    if (insertMode) {
        if (hoveredSegment) {
            selectedPoint = nullptr;
            pressed = 1;
            BeginEdit();
            pressPosition = p;
        }
        return true;
    }
    selectedPoint = nullptr;
    if (!IsPathClosed()) {
        PathPoint* anchor = PathPoint::NewAt(p);
        if (anchor) {
            pressed = 1;
            newPoint = anchor;
            BeginEdit();
            path.AddPoint(anchor, false, false);
        }
        if (path.GetPointCount() < 3)
            changedOut = true;
    }
    return true;
}

bool BezierTool::OnMouseMove(float x, float y, bool& needsRedraw, bool& changedOut, const void*, const void*,
                             const SelectionBox*)
{
    return OnPointerMove(x, y, needsRedraw, changedOut);
}

bool BezierTool::OnPointerMove(float x, float y, bool& needsRedraw, bool& changedOut)
{
    needsRedraw = false;
    changedOut = false;
    const LPointF p = {PixelCentreOf(x), PixelCentreOf(y)};
    if (pressed) {
        if (newPoint) {
            // The new anchor's handles mirror each other through it.
            const float dx = p.x - newPoint->position.x;
            const float dy = p.y - newPoint->position.y;
            newPoint->outgoing = p;
            newPoint->incoming = LPointF{newPoint->position.x - dx, newPoint->position.y - dy};
        } else if (handleSide >= 0 && handlePoint) {
            (handleSide == 0 ? handlePoint->incoming : handlePoint->outgoing) = p;
        } else if (selectedPoint) {
            const float dx = p.x - selectedPoint->position.x;
            const float dy = p.y - selectedPoint->position.y;
            if (std::fabs(dx) > kAnchorDragThreshold || std::fabs(dy) > kAnchorDragThreshold) {
                moved = 1;
                const bool closedLast = selectedPoint == path.Last() && IsPathClosed();
                MoveAnchorTo(*selectedPoint, p);
                // The first anchor follows the last one of a closed path, so the path stays closed.
                if (closedLast && path.First())
                    MoveAnchorTo(*path.First(), p);
            }
        } else {
            pressed = 0;
        }
        needsRedraw = true;
        return true;
    }
    PathPoint* hovered = HitTestPoint(p.x, p.y);
    int32_t side = -1;
    PathPoint* handle = HitTestControlHandle(p.x, p.y, side);
    if (hovered != hoveredPoint || handle != handlePoint)
        needsRedraw = true;
    hoveredPoint = hovered;
    handlePoint = handle;
    handleSide = side;
    ShowPathToolCursor(hovered || handle);
    return true;
}

bool BezierTool::OnMouseUp(float x, float y, bool& needsRedraw, bool& changedOut)
{
    needsRedraw = false;
    changedOut = false;
    const LPointF p = {PixelCentreOf(x), PixelCentreOf(y)};
    if (pressed && insertMode) {
        pressed = 0;
        bool edited = false;
        if (selectedPoint) {
            edited = RemoveAnchor(selectedPoint);
        } else if (hoveredSegment && hoveredSegment->Next()) {
            // The new anchor lies on the chord A -> B at the press's distance from A.
            const PathPoint& a = *hoveredSegment;
            const PathPoint& b = *hoveredSegment->Next();
            const float chord = std::hypot(b.position.x - a.position.x, b.position.y - a.position.y);
            const float along = std::hypot(pressPosition.x - a.position.x, pressPosition.y - a.position.y) /
                                (chord > 0 ? chord : 1);
            const LPointF at = {a.position.x + (b.position.x - a.position.x) * along,
                                a.position.y + (b.position.y - a.position.y) * along};
            if (PathPoint* anchor = PathPoint::NewAt(at)) {
                path.InsertPointAfter(anchor, hoveredSegment);
                edited = true;
            }
        }
        if (edited) {
            AddChange();
            changedOut = true;
            needsRedraw = true;
            selectedPoint = nullptr;
        }
        DropEditCopy();
        return true;
    }
    bool closedByClick = false;
    if (pressed) {
        pressed = 0;
        if (!moved && !newPoint) {
            // A click on an anchor without moving acts as a double click; when it closed the path its
            // step is this release's (the double click only suppresses the step of the release after it).
            const uint32_t before = path.GetPointCount();
            bool redraw = false;
            bool changed = false;
            OnDoubleClick(p.x, p.y, redraw, changed);
            closedByClick = path.GetPointCount() > before;
        }
        newPoint = nullptr;
        handleSide = -1;
        needsRedraw = true;
    }
    if (skipNextUndo && !closedByClick) {
        skipNextUndo = 0;
    } else if (pathBeforeEdit) {
        AddChange();
        changedOut = true;
    }
    DropEditCopy();
    return true;
}

bool BezierTool::OnDoubleClick(float x, float y, bool& needsRedraw, bool& changedOut)
{
    needsRedraw = false;
    changedOut = false;
    PathPoint* hit = HitTestPoint(x, y);
    if (!hit)
        return false;
    if (hit == path.First()) {
        // The closing anchor: its incoming handle mirrors the first anchor's outgoing one.
        const LPointF at = hit->position;
        const LPointF in = RotatePointAbout(hit->outgoing, at, 180.0f);
        if (PathPoint* closing = PathPoint::NewWithHandles(at, in, at)) {
            path.AddPoint(closing, false, false);
            selectedPoint = closing;
        }
        needsRedraw = true;
    }
    skipNextUndo = 1;
    return true;
}

void BezierTool::OnRightButtonDown(float, float, void** menu)
{
    if (!menu)
        return;
    if (!hoveredPoint)
        return;
    HMENU popup = CreatePopupMenu();
    if (!popup)
        return;
    AppendMenuW(popup, MF_STRING, kBezierCommandDeletePoint, L"Delete Point");
    if (*menu)
        DestroyMenu(static_cast<HMENU>(*menu));
    *menu = popup;
}

bool BezierTool::OnCommand(int commandId, bool& needsRedraw, bool& changedOut)
{
    needsRedraw = false;
    changedOut = false;
    switch (commandId) {
    case kBezierCommandDeletePoint:
        BeginEdit();
        if (hoveredPoint && InPath(path, hoveredPoint) && RemoveAnchor(hoveredPoint)) {
            needsRedraw = true;
            changedOut = path.GetPointCount() < 3;
            AddChange();
        }
        DropEditCopy();
        return true;
    case kBezierCommandUndo:
    case kBezierCommandRedo: {
        const bool undo = commandId == kBezierCommandUndo;
        if (undo ? !CanUndo() : !CanRedo())
            return true;
        changedOut = path.GetPointCount() < 3 || (pathBeforeEdit && pathBeforeEdit->GetPointCount() == 0);
        if (undo)
            undoList.Undo();
        else
            undoList.Redo();
        needsRedraw = true;
        return true;
    }
    default:
        return false;
    }
}
