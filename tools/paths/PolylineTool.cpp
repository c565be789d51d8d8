// PolylineTool: hover and press handling of the add/delete mode, the segment hit test, the cursors and
// the point marks.
#include "tools/paths/PolylineTool.h"

#include "editor/canvas/CanvasCursors.h"
#include "foundation/settings/LSettings.h"
#include "graphics/LGdipPath.h"
#include "graphics/LGraphics.h"
#include "imaging/ImageFileTypes.h"

#include <windows.h>

#include <algorithm>

namespace {

// How far the pointer may stray (screen pixels) before a pending insertion or deletion is dropped.
constexpr float kInsertCancelPixels = 5.0f;

void LoadCursorPicture(LImage& image, int resource)
{
    LImage::LoadFromResource(image, MAKEINTRESOURCEW(resource), kMemoryImagePng);
}

} // namespace

PolylineTool::PolylineTool(float width, float height) : BezierTool(width, height)
{
    kind = kPolylineToolKind;
    name = L"polyline";
    displayName = L"polyline";
    LoadCursorPicture(addPointCursor, kPolylineAddCursorResource);
    LoadCursorPicture(deletePointCursor, kPolylineDeleteCursorResource);
    LoadCursorPicture(modeCursor, kPolylineModeCursorResource);
}

PolylineTool::~PolylineTool()
{
    if (cursorState >= 0)
        ReleaseCanvasImageCursor();
}

void PolylineTool::SetInsertMode(bool on)
{
    cursorState = -1;
    insertMode = on ? 1 : 0;
    if (on) {
        modeCursorPending = 1;
        SetCanvasImageCursor(modeCursor, 0, 0);
        if (IsCanvasImageCursorShown())
            SetCanvasCursorKind(kCursorImage);
    } else {
        SetCanvasCursorKind(kCursorCross);
    }
}

PathPoint* PolylineTool::HitTestSegment(float x, float y) const
{
    if (path.GetPointCount() < 2)
        return nullptr;
    const float penWidth =
            2.0f * static_cast<float>(std::max(1, ReadSettingInt(L"Options", L"MoveSnapping", 5))) + 1.0f;
    LGdipPath outline;
    for (PathPoint* point = path.First(); point && point->Next(); point = point->Next()) {
        const PathPoint* next = point->Next();
        outline.AddBezier(point->position, point->outgoing, next->incoming, next->position);
        if (outline.IsOnOutline(x, y, penWidth))
            return point;
    }
    return nullptr;
}

void PolylineTool::ShowStateCursor(int32_t state)
{
    if (state == cursorState)
        return;
    if (cursorState >= 0)
        ReleaseCanvasImageCursor();
    if (state == 0 && modeCursorPending) {
        ApplyCanvasCursorKind();
        modeCursorPending = 0;
    }
    const LImage& picture = state == 2 ? deletePointCursor : state == 1 ? addPointCursor : modeCursor;
    SetCanvasImageCursor(picture, 0, 0);
    cursorState = state;
}

bool PolylineTool::OnPointerMove(float x, float y, bool& needsRedraw, bool& changedOut)
{
    needsRedraw = false;
    changedOut = false;
    if (pressed) {
        if (insertMode) {
            if (MovedBeyond(pressPosition.x, pressPosition.y, x, y, kInsertCancelPixels) &&
                (selectedPoint || hoveredSegment)) {
                selectedPoint = nullptr;
                hoveredSegment = nullptr;
                needsRedraw = true;
            }
        } else {
            if (!newPoint && handleSide < 0 && selectedPoint) {
                const float dx = x - selectedPoint->position.x;
                const float dy = y - selectedPoint->position.y;
                selectedPoint->position = LPointF{x, y};
                selectedPoint->incoming = LPointF{selectedPoint->incoming.x + dx, selectedPoint->incoming.y + dy};
                selectedPoint->outgoing = LPointF{selectedPoint->outgoing.x + dx, selectedPoint->outgoing.y + dy};
                moved = 1;
            }
            needsRedraw = true;
        }
        return true;
    }
    PathPoint* hovered = HitTestPoint(x, y);
    if (hovered != hoveredPoint)
        needsRedraw = true;
    hoveredPoint = hovered;
    if (!insertMode)
        return true;
    if (hovered) {
        ShowStateCursor(2);
        return true;
    }
    PathPoint* segment = HitTestSegment(x, y);
    if (segment != hoveredSegment)
        needsRedraw = true;
    hoveredSegment = segment;
    ShowStateCursor(segment ? 1 : 0);
    return true;
}

void PolylineTool::PaintPoints(LGraphics& graphics)
{
    if (insertMode && hoveredSegment && !hoveredPoint && hoveredSegment != path.Last() && hoveredSegment->Next()) {
        LGdipPath segment;
        segment.AddLineBetween(hoveredSegment->Next()->position, hoveredSegment->position);
        DrawElementOutline(graphics, segment, 5.0f, true);
    }
    for (PathPoint* point = path.First(); point; point = point->Next()) {
        int shape = 4;
        if (point == hoveredPoint)
            shape = insertMode ? 7 : 5;
        DrawHandle(shape, graphics, 0, point->position.x, point->position.y);
    }
}
