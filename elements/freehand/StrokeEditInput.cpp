// StrokeEditTool: the pointer. Hit tests of anchors, control handles, segments and warp handles; the
// press, the drag and the release of the box, the points and the warps; the hover's cursors.
#include "elements/freehand/StrokeEditTool.h"

#include "document/bases/ToolImageCursor.h"
#include "foundation/settings/LSettings.h"

#include <algorithm>
#include <cmath>

namespace {

// The slots of the tool's cursor pictures.
enum : int { kStrokeCursorRotation = 0, kStrokeCursorPenPlus = 1, kStrokeCursorPenMinus = 2, kStrokeCursorPen = 3 };

bool WithinStrokeHandleCircle(float cx, float cy, float radius, float x, float y)
{
    const float dx = x - cx;
    const float dy = y - cy;
    return dx * dx + dy * dy <= radius * radius;
}

} // namespace

int32_t StrokeEditTool::HitTestAnchor(float x, float y) const
{
    const float limit = 5.0f * PixelSize();
    int32_t found = -1;
    int32_t index = 0;
    for (const PathPoint* p = anchors.First(); p; p = p->Next(), ++index)
        if (std::fabs(p->position.x - x) <= limit && std::fabs(p->position.y - y) <= limit)
            found = index;
    return found;
}

int32_t StrokeEditTool::HitTestControlHandle(float x, float y) const
{
    const PathPoint* anchor = anchors.GetPointAt(selectedAnchor);
    if (!anchor)
        return -1;
    const float limit = 6.0f * PixelSize();
    const LPointF controls[2] = {anchor->incoming, anchor->outgoing};
    for (int i = 0; i < 2; ++i) {
        if (!controls[i].Differs(anchor->position))
            continue;
        if (std::fabs(controls[i].x - x) <= limit && std::fabs(controls[i].y - y) <= limit)
            return i;
    }
    return -1;
}

int32_t StrokeEditTool::HitTestSegment(float x, float y) const
{
    const float pen = static_cast<float>(strokeWidth) + 2.0f * ReadSettingInt(L"Options", L"MoveSnapping", 5);
    const PathPoint* figureStart = anchors.First();
    int32_t index = 0;
    for (const PathPoint* p = anchors.First(); p && p->Next(); p = p->Next(), ++index) {
        const PathPoint* q = p->Next();
        if (q->kind != 0) { // a move to the next figure
            figureStart = q;
            continue;
        }
        if (p != figureStart && !p->position.Differs(figureStart->position)) {
            // p closed its figure: the next anchor starts the next one.
            figureStart = q;
            continue;
        }
        // The curve lies in the box of its four points: most segments are ruled out without GDI+.
        const LPointF points[4] = {p->position, p->outgoing, q->incoming, q->position};
        float left = points[0].x, top = points[0].y, right = left, bottom = top;
        for (const LPointF& point : points) {
            left = std::min(left, point.x);
            top = std::min(top, point.y);
            right = std::max(right, point.x);
            bottom = std::max(bottom, point.y);
        }
        if (x < left - pen || x > right + pen || y < top - pen || y > bottom + pen)
            continue;
        LGdipPath segment;
        segment.AddBezier(points[0], points[1], points[2], points[3]);
        if (segment.IsOnOutline(x, y, pen))
            return index;
    }
    return -1;
}

int32_t StrokeEditTool::HitTestHandles(float x, float y) const
{
    const float radius = 6.0f * PixelSize();
    if (pointEditMode && !distortMode && !skewMode && !perspectiveMode) {
        const int32_t anchor = HitTestAnchor(x, y);
        if (anchor >= 0)
            return kStrokeHitAnchor;
        if (HitTestControlHandle(x, y) >= 0)
            return kStrokeHitControl;
    }
    const LRectF box = GetBounds();
    const bool inBox = x >= box.left && x <= box.right && y >= box.top && y <= box.bottom;
    if (skewMode || perspectiveMode) {
        const LPointF middles[4] = {{(cornerX[0] + cornerX[3]) / 2, (cornerY[0] + cornerY[3]) / 2},
                                    {(cornerX[0] + cornerX[1]) / 2, (cornerY[0] + cornerY[1]) / 2},
                                    {(cornerX[1] + cornerX[2]) / 2, (cornerY[1] + cornerY[2]) / 2},
                                    {(cornerX[2] + cornerX[3]) / 2, (cornerY[2] + cornerY[3]) / 2}};
        for (int i = 0; i < 4; ++i)
            if (WithinStrokeHandleCircle(middles[i].x, middles[i].y, radius, x, y))
                return HandleLeft + i;
        return inBox ? HandleMove : HandleNone;
    }
    if (distortMode) {
        for (int i = 0; i < 4; ++i)
            if (WithinStrokeHandleCircle(cornerX[i], cornerY[i], radius, x, y))
                return HandleTopLeft + i;
        return inBox ? HandleMove : HandleNone;
    }
    return HitTestTransformHandle(x, y);
}

bool StrokeEditTool::OnMouseDown(float x, float y, bool& needsRedraw, bool& changedOut)
{
    needsRedraw = false;
    changedOut = false;
    int32_t code = HitTestHandles(x, y);
    handle = code;
    LoadSnapSettings();
    if (pointModeClick && pointEditMode)
        return true; // the release deletes or inserts
    if (renderCache)
        m_pressBox = GetBounds();
    const bool edgeWarp = skewMode || perspectiveMode;
    if (code == HandleNone)
        return HitTest(x, y);
    if (distortMode && code >= HandleTopLeft && code <= HandleBottomLeft) {
        changedOut = true;
        dragging = 1;
        ReloadSnapshot();
        BeginWarpDrag(code);
        return true;
    }
    if (edgeWarp && code >= HandleLeft && code <= HandleBottom) {
        const LRectF box = m_warpBox;
        if (skewMode) {
            m_edgeGrab = (code == HandleLeft || code == HandleRight) ? (box.top + box.bottom) * 0.5f
                                                                     : (box.left + box.right) * 0.5f;
        } else {
            switch (code) {
            case HandleLeft:
                m_edgeGrab = (cornerX[0] + cornerX[3]) * 0.5f;
                break;
            case HandleRight:
                m_edgeGrab = (cornerX[1] + cornerX[2]) * 0.5f;
                break;
            case HandleTop:
                m_edgeGrab = (cornerY[0] + cornerY[1]) * 0.5f;
                break;
            default:
                m_edgeGrab = (cornerY[2] + cornerY[3]) * 0.5f;
                break;
            }
        }
        dragging = 1;
        ReloadSnapshot();
        BeginWarpDrag(code);
        return true;
    }
    if (code >= HandleTopLeft && code <= HandleMove) {
        bool redraw = false, change = false;
        if (!Tool::OnMouseDown(x, y, redraw, change)) {
            previewOn = 1;
            return false;
        }
        // The points hide while the box is transformed.
        pointEditSaved = pointEditMode;
        pointEditMode = false;
        return true;
    }
    if (code == HandleRotate) {
        bool redraw = false, change = false;
        Tool::OnMouseDown(x, y, redraw, change);
        dragging = 1;
        needsRedraw = true;
        return true;
    }
    if (code == kStrokeHitAnchor || code == kStrokeHitControl) {
        if (code == kStrokeHitControl) {
            draggedHandle = HitTestControlHandle(x, y);
            draggedAnchor = selectedAnchor;
        } else {
            m_pressedAnchorBefore = selectedAnchor;
            selectedAnchor = HitTestAnchor(x, y);
            // A press on the anchor already selected moves it at once.
            draggedAnchor = selectedAnchor == m_pressedAnchorBefore ? selectedAnchor : -1;
            pressX = x;
            pressY = y;
        }
        dragging = 1;
        needsRedraw = true;
        pointDragActive = true;
        return true;
    }
    return false;
}

bool StrokeEditTool::OnMouseMove(float x, float y, bool& needsRedraw, bool& changedOut, const void* horizontalGuides,
                                 const void* verticalGuides, const SelectionBox* boxes)
{
    needsRedraw = false;
    changedOut = false;
    if (dragging) {
        const int32_t code = handle;
        const bool warpHandle = (distortMode && code >= HandleTopLeft && code <= HandleBottomLeft) ||
                                ((skewMode || perspectiveMode) && code >= HandleLeft && code <= HandleBottom);
        if (warpHandle) {
            DragWarpHandle(x, y);
            needsRedraw = true;
            return true;
        }
        if (code == kStrokeHitAnchor || code == kStrokeHitControl) {
            PathPoint* anchor = anchors.GetPointAt(selectedAnchor);
            if (!anchor)
                return true;
            if (code == kStrokeHitAnchor && draggedAnchor != selectedAnchor) {
                // An anchor just selected stays put until the pointer has clearly left it.
                if (!MovedBeyond(pressX, pressY, x, y, 10.0f))
                    return true;
                draggedAnchor = selectedAnchor;
            }
            LPointF p{x, y};
            if (snapToGuides)
                SnapPointToGuides(p, static_cast<float>(snapDistances[1]),
                                  static_cast<const GuideNode*>(horizontalGuides),
                                  static_cast<const GuideNode*>(verticalGuides));
            if (code == kStrokeHitAnchor) {
                const float dx = p.x - anchor->position.x;
                const float dy = p.y - anchor->position.y;
                anchor->Offset(dx, dy);
            } else if (draggedHandle == 0) {
                anchor->incoming = p;
            } else {
                anchor->outgoing = p;
            }
            MarkPointChanged(selectedAnchor);
            needsRedraw = true;
            return true;
        }
        if (code == HandleMove && InWarpMode()) {
            moveBand = 1;
            // The warp frame and the warped points travel with the moved box.
            const LRectF before = GetBounds();
            const bool taken =
                    Tool::OnMouseMove(x, y, needsRedraw, changedOut, horizontalGuides, verticalGuides, boxes);
            const LRectF after = GetBounds();
            OffsetWarpFrame(after.left - before.left, after.top - before.top);
            return taken;
        }
        return Tool::OnMouseMove(x, y, needsRedraw, changedOut, horizontalGuides, verticalGuides, boxes);
    }

    // Hover.
    if (pointEditMode && !InWarpMode()) {
        bool pointModeTaken = false;
        if (HoverPointEditing(x, y, needsRedraw, pointModeTaken) || pointModeTaken)
            return true;
    }
    const int32_t code = HitTestHandles(x, y);
    if (!InWarpMode() && code == HandleRotate) {
        ShowToolCursor(ToolCursor::Hand);
        needsRedraw = true;
        return true;
    }
    if (InWarpMode()) {
        moveBand = 0;
        switch (code) {
        case HandleNone:
            SetDefaultCursor();
            return false;
        case HandleMove:
            ShowToolCursor(ToolCursor::Move);
            return true;
        case HandleTopLeft:
        case HandleBottomRight:
            ShowToolCursor(ToolCursor::SizeNwse);
            return true;
        case HandleTopRight:
        case HandleBottomLeft:
            ShowToolCursor(ToolCursor::SizeNesw);
            return true;
        case HandleLeft:
        case HandleRight:
            ShowToolCursor(skewMode ? ToolCursor::SizeNs : ToolCursor::SizeWe);
            return true;
        case HandleTop:
        case HandleBottom:
            ShowToolCursor(skewMode ? ToolCursor::SizeWe : ToolCursor::SizeNs);
            return true;
        default:
            break;
        }
    }
    if (HitTest(x, y))
        return true;
    return Tool::OnMouseMove(x, y, needsRedraw, changedOut, horizontalGuides, verticalGuides, boxes);
}

bool StrokeEditTool::HoverPointEditing(float x, float y, bool& needsRedraw, bool& pointModeTaken)
{
    const int32_t anchor = HitTestAnchor(x, y);
    if (anchor != hoveredAnchor)
        needsRedraw = true;
    hoveredAnchor = anchor;
    hoveredHandle = -1;
    if (anchor >= 0) {
        if (pointModeClick) {
            if (cursorState != 2) {
                ReleaseToolImageCursor();
                ShowToolImageCursor(m_cursorImages[kStrokeCursorPenMinus], 0, 0);
                cursorState = 2;
            }
        } else {
            ShowToolCursor(ToolCursor::Hand);
        }
        return true;
    }
    if (!pointModeClick) {
        const int32_t control = HitTestControlHandle(x, y);
        if (control >= 0) {
            if (hoveredHandle != control)
                needsRedraw = true;
            hoveredHandle = control;
            ShowToolCursor(ToolCursor::Hand);
            return true;
        }
    }
    const int32_t segment = HitTestSegment(x, y);
    if (segment != hoveredSegment)
        needsRedraw = true;
    hoveredSegment = segment;
    if (!pointModeClick)
        return false;
    if (segment >= 0) {
        if (cursorState != 1) {
            ReleaseToolImageCursor();
            ShowToolImageCursor(m_cursorImages[kStrokeCursorPenPlus], 0, 0);
            cursorState = 1;
        } else if (!IsToolImageCursorShown()) {
            ShowToolImageCursor(m_cursorImages[kStrokeCursorPen], 0, 0);
            cursorState = 0;
        }
    } else if (cursorState != 0 || !IsToolImageCursorShown()) {
        ReleaseToolImageCursor();
        ShowToolImageCursor(m_cursorImages[kStrokeCursorPen], 0, 0);
        cursorState = 0;
    }
    pointModeTaken = true;
    return true;
}

bool StrokeEditTool::OnMouseUp(float x, float y, bool& needsRedraw, bool& changedOut)
{
    needsRedraw = false;
    changedOut = false;
    previewOn = 1;
    pointEditMode = pointEditSaved;
    const int32_t code = handle;

    if (pointModeClick && pointEditMode) {
        const int32_t anchor = HitTestAnchor(x, y);
        if (anchor >= 0) {
            selectedAnchor = anchor;
            if (!DeleteSelectedAnchor())
                return false;
            needsRedraw = changedOut = true;
            return true;
        }
        const int32_t segment = HitTestSegment(x, y);
        if (segment < 0)
            return false;
        hoveredSegment = segment;
        if (!InsertAnchorOnSegment(x, y))
            return false;
        needsRedraw = changedOut = true;
        return true;
    }

    if (dragging && code == kStrokeHitAnchor && pointEditSaved && selectedAnchor == 0 &&
        !MovedBeyond(pressX, pressY, x, y, 10.0f)) {
        // A click on the first anchor closes the path onto it.
        dragging = 0;
        pointDragActive = false;
        if (CloseAtFirstAnchor()) {
            needsRedraw = changedOut = true;
            changed = 1;
        }
        return true;
    }

    if (code == kStrokeHitAnchor || code == kStrokeHitControl) {
        const bool wasDragging = dragging != 0;
        dragging = 0;
        pointDragActive = false;
        needsRedraw = true;
        // A click that only selected the anchor changes nothing.
        if (wasDragging && pointChanged) {
            FillWarpPointsFromAnchors();
            RebuildOutline();
            changedOut = true;
            changed = 1;
        }
        return true;
    }

    const bool warpHandle = (distortMode && code >= HandleTopLeft && code <= HandleBottomLeft) ||
                            ((skewMode || perspectiveMode) && code >= HandleLeft && code <= HandleBottom);
    if (warpHandle && dragging) {
        dragging = 0;
        needsRedraw = true;
        m_lastWarpHandle = code;
        // The warp lands in the element (one step) when the editor takes the tool's change.
        if (HasPendingChange()) {
            changedOut = true;
            changed = 1;
        }
        return true;
    }

    if (code == HandleRotate && dragging) {
        dragging = 0;
        needsRedraw = true;
        if (rotation == rotationAtStart)
            return true;
        appliedRotation += rotation;
        rotationCommitted = true;
        changedOut = true;
        changed = 1;
        return true;
    }

    return Tool::OnMouseUp(x, y, needsRedraw, changedOut);
}

bool StrokeEditTool::OnDoubleClick(float x, float y, bool& needsRedraw, bool& changedOut)
{
    needsRedraw = false;
    changedOut = false;
    if (pointEditMode && HitTestAnchor(x, y) == 0 && CloseAtFirstAnchor()) {
        needsRedraw = changedOut = true;
        return true;
    }
    return Tool::OnDoubleClick(x, y, needsRedraw, changedOut);
}
