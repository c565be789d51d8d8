// StrokeEditTool: the commands on the anchors (delete, insert, close, convert), the warp modes and
// their mapping of the points, the flips, and the context menu over the stroke.
#include "elements/freehand/StrokeEditTool.h"

#include <windows.h>

#include <cmath>
#include <new>

namespace {

void OffsetWarpedPoint(PathPoint& p, float dx, float dy)
{
    p.position.x += dx;
    p.position.y += dy;
    p.incoming.x += dx;
    p.incoming.y += dy;
    p.outgoing.x += dx;
    p.outgoing.y += dy;
}

} // namespace

void StrokeEditTool::MarkPointChanged(int32_t index)
{
    pathChanged = true;
    pointChanged = true;
    changedAnchor = index;
}

void StrokeEditTool::ClearAnchorReferences()
{
    selectedAnchor = -1;
    hoveredAnchor = -1;
    draggedAnchor = -1;
    hoveredSegment = -1;
    m_pressedAnchorBefore = -1;
}

bool StrokeEditTool::DeleteSelectedAnchor()
{
    const int32_t index = selectedAnchor;
    if (!anchors.GetPointAt(index))
        return false;
    anchors.RemovePointAt(static_cast<uint32_t>(index));
    // No index may name the freed anchor or shift onto its neighbour unnoticed.
    ClearAnchorReferences();
    FillWarpPointsFromAnchors();
    RebuildOutline();
    MarkPointChanged(index);
    return true;
}

bool StrokeEditTool::InsertAnchorOnSegment(float x, float y)
{
    PathPoint* p = anchors.GetPointAt(hoveredSegment);
    PathPoint* q = p ? p->Next() : nullptr;
    if (!q)
        return false;
    BezierSegment segment;
    segment.Init();
    const LPointF points[4] = {p->position, p->outgoing, q->incoming, q->position};
    segment.InitFromPoints(points);
    float best = std::fabs(p->position.x - q->position.x) + std::fabs(p->position.y - q->position.y);
    float bestT = -1.0f;
    for (int step = 0; step <= 100; ++step) {
        const float t = step * 0.01f;
        const LPointF at = segment.PointAt(t);
        const float distance = std::fabs(at.x - x) + std::fabs(at.y - y);
        if (distance < best) {
            best = distance;
            bestT = t;
            if (distance == 0.0f)
                break;
        }
    }
    if (bestT < 0.0f)
        return false;
    LPointF halves[8];
    segment.SplitAt(bestT, halves);
    PathPoint* inserted = PathPoint::NewWithHandles(halves[3], halves[2], halves[5]);
    if (!inserted)
        return false;
    p->outgoing = halves[1];
    q->incoming = halves[6];
    anchors.InsertPointAfter(inserted, p);
    selectedAnchor = hoveredSegment + 1;
    hoveredAnchor = -1;
    draggedAnchor = -1;
    FillWarpPointsFromAnchors();
    RebuildOutline();
    MarkPointChanged(selectedAnchor);
    return true;
}

bool StrokeEditTool::ClosePath()
{
    const uint32_t count = anchors.GetPointCount();
    if (count < 2 || IsPathClosed())
        return false;
    const PathPoint* first = anchors.First();
    PathPoint* copy = PathPoint::NewWithHandles(first->position, first->incoming, first->outgoing);
    if (!copy)
        return false;
    anchors.AddPoint(copy, false, false);
    selectedAnchor = static_cast<int32_t>(count);
    FillWarpPointsFromAnchors();
    RebuildOutline();
    MarkPointChanged(selectedAnchor);
    return true;
}

bool StrokeEditTool::CloseAtFirstAnchor()
{
    const uint32_t count = anchors.GetPointCount();
    if (count < 2 || IsPathClosed())
        return false;
    const PathPoint* first = anchors.First();
    // The new last anchor lies on the first; its incoming handle mirrors the first's outgoing one, so
    // the path closes smoothly.
    const LPointF in = {2.0f * first->position.x - first->outgoing.x, 2.0f * first->position.y - first->outgoing.y};
    PathPoint* closing = PathPoint::NewWithHandles(first->position, in, first->position);
    if (!closing)
        return false;
    anchors.AddPoint(closing, false, false);
    selectedAnchor = static_cast<int32_t>(count);
    FillWarpPointsFromAnchors();
    RebuildOutline();
    MarkPointChanged(selectedAnchor);
    return true;
}

bool StrokeEditTool::ConvertSelected(bool toCurve)
{
    PathPoint* anchor = anchors.GetPointAt(selectedAnchor);
    if (!anchor)
        return false;
    if (toCurve) {
        // Catmull-Rom: the tangent runs from the previous neighbour to the next one; an end anchor
        // uses itself in place of the missing neighbour.
        const EditablePath::Neighbours around = anchors.FindNeighbours(anchor, false);
        const LPointF before = around.previous ? around.previous->position : anchor->position;
        const LPointF after = around.following ? around.following->position : anchor->position;
        const float tx = (after.x - before.x) / 6.0f;
        const float ty = (after.y - before.y) / 6.0f;
        anchor->incoming = LPointF{anchor->position.x - tx, anchor->position.y - ty};
        anchor->outgoing = LPointF{anchor->position.x + tx, anchor->position.y + ty};
    } else {
        anchor->incoming = anchor->position;
        anchor->outgoing = anchor->position;
    }
    pointModeClick = false;
    FillWarpPointsFromAnchors();
    RebuildOutline();
    MarkPointChanged(selectedAnchor);
    return true;
}

void StrokeEditTool::TakeUnitCoordinates(bool withCentre)
{
    const LRectF box = m_warpBox;
    const float w = box.right - box.left;
    const float h = box.bottom - box.top;
    const float cx = (box.left + box.right) * 0.5f;
    const float cy = (box.top + box.bottom) * 0.5f;
    m_unitCoords.clear();
    m_centreCoords.clear();
    for (const PathPoint* p = anchors.First(); p; p = p->Next()) {
        m_unitCoords.push_back(LPointF{w != 0.0f ? (p->position.x - box.left) / w : 0.0f,
                                       h != 0.0f ? (p->position.y - box.top) / h : 0.0f});
        if (withCentre)
            m_centreCoords.push_back(LPointF{w != 0.0f ? (p->position.x - cx) / (w / 2.0f) : 0.0f,
                                             h != 0.0f ? (p->position.y - cy) / (h / 2.0f) : 0.0f});
    }
}

void StrokeEditTool::BeginWarpDrag(int32_t code)
{
    const int corner = (code >= 5 ? code - 4 : code) - 1;
    m_startCorner = LPointF{cornerX[corner], cornerY[corner]};
    m_dragStartPoints = m_warpPoints;
}

void StrokeEditTool::ApplyWarp(int32_t code)
{
    if (code < 1 || code > 8)
        code = m_lastWarpHandle;
    if (code < 1 || code > 8 || m_dragStartPoints.size() != m_warpPoints.size() ||
        m_unitCoords.size() != m_warpPoints.size())
        return;
    m_warpDragged = true;
    const int corner = (code >= 5 ? code - 4 : code) - 1;
    const float movedX = cornerX[corner] - m_startCorner.x;
    const float movedY = cornerY[corner] - m_startCorner.y;
    for (size_t i = 0; i < m_warpPoints.size(); ++i) {
        const float u = m_unitCoords[i].x;
        const float v = m_unitCoords[i].y;
        float dx = 0, dy = 0;
        if (distortMode) {
            const float weights[4] = {(1 - u) * (1 - v), u * (1 - v), u * v, (1 - u) * v};
            const float w = code <= 4 ? weights[code - 1] : 0.0f;
            dx = w * movedX;
            dy = w * movedY;
        } else if (skewMode) {
            switch (code) {
            case 5:
                dy = (1 - u) * movedY;
                break;
            case 6:
                dx = (1 - v) * movedX;
                break;
            case 7:
                dy = u * movedY;
                break;
            case 8:
                dx = v * movedX;
                break;
            default:
                break;
            }
        } else if (perspectiveMode && m_centreCoords.size() == m_warpPoints.size()) {
            const float cx = m_centreCoords[i].x;
            const float cy = m_centreCoords[i].y;
            // How far each end of the dragged edge moved outwards.
            switch (code) {
            case 5:
                dy = (1 - u) * cy * -movedY;
                break;
            case 6:
                dx = (1 - v) * cx * movedX;
                break;
            case 7:
                dy = u * cy * movedY;
                break;
            case 8:
                dx = v * cx * -movedX;
                break;
            default:
                break;
            }
        }
        m_warpPoints[i] = m_dragStartPoints[i];
        OffsetWarpedPoint(m_warpPoints[i], dx, dy);
    }
}

void StrokeEditTool::OffsetWarpFrame(float dx, float dy)
{
    if (dx == 0.0f && dy == 0.0f)
        return;
    for (int i = 0; i < 4; ++i) {
        cornerX[i] += dx;
        cornerY[i] += dy;
    }
    m_warpBox.Offset(dx, dy);
    // Points the element has taken are the anchors and move with the box; a warp not taken yet stays
    // as it is and is taken before the move.
    if (!m_warpDragged)
        for (PathPoint& p : m_warpPoints)
            OffsetWarpedPoint(p, dx, dy);
}

void StrokeEditTool::DragWarpHandle(float x, float y)
{
    const int32_t code = handle;
    const LRectF box = m_warpBox;
    const float w = box.right - box.left;
    const float h = box.bottom - box.top;
    if (distortMode && code >= 1 && code <= 4) {
        cornerX[code - 1] = x;
        cornerY[code - 1] = y;
    } else if (skewMode) {
        switch (code) {
        case 5:
            cornerY[0] = y - m_edgeGrab + box.top;
            cornerY[3] = cornerY[0] + h;
            break;
        case 6:
            cornerX[0] = x - m_edgeGrab + box.left;
            cornerX[1] = cornerX[0] + w;
            break;
        case 7:
            cornerY[1] = y - m_edgeGrab + box.top;
            cornerY[2] = cornerY[1] + h;
            break;
        case 8:
            cornerX[3] = x - m_edgeGrab + box.left;
            cornerX[2] = cornerX[3] + w;
            break;
        default:
            break;
        }
    } else if (perspectiveMode) {
        const float g = m_edgeGrab - (code == 5 || code == 7 ? x : y);
        switch (code) {
        case 5:
            cornerY[0] = box.top - g;
            cornerY[3] = box.bottom + g;
            break;
        case 6:
            cornerX[0] = box.left - g;
            cornerX[1] = box.right + g;
            break;
        case 7:
            cornerY[1] = box.top + g;
            cornerY[2] = box.bottom - g;
            break;
        case 8:
            cornerX[3] = box.left + g;
            cornerX[2] = box.right - g;
            break;
        default:
            break;
        }
    }
    ApplyWarp(code);
}

bool StrokeEditTool::OnCommand(int commandId, bool& needsRedraw, bool& changedOut)
{
    needsRedraw = false;
    changedOut = false;
    auto done = [&](bool redraw) {
        needsRedraw = redraw;
        changedOut = true;
        return true;
    };
    auto startWarp = [&](bool distort, bool skew, bool perspective) {
        FillWarpPointsFromAnchors();
        distortMode = skewMode = perspectiveMode = false;
        Tool::UpdateCorners();
        distortMode = distort;
        skewMode = skew;
        perspectiveMode = perspective;
        cornersOnly = 1;
        m_warpBox = GetBounds();
        TakeUnitCoordinates(perspective);
        return done(true);
    };
    switch (commandId) {
    case kStrokeDeletePoint:
        return DeleteSelectedAnchor() && done(true);
    case kStrokeDistort:
        return startWarp(true, false, false);
    case kStrokeCurvedText:
        // The editor runs the command when it takes the tool's change (Tool::pendingCommand).
        pendingCommand = 1;
        pendingCommandId = kCurvedTextOnPathCommand;
        return done(false);
    case kStrokeClosePath:
        return ClosePath() && done(true);
    case kStrokeSkew:
        return startWarp(false, true, false);
    case kStrokePerspective:
        return startWarp(false, false, true);
    case kStrokeInsertPoint:
        return InsertAnchorOnSegment(insertX, insertY) && done(true);
    case kStrokeFlipHorizontal:
    case kStrokeFlipVertical:
        flipPending = true;
        flipHorizontal = commandId == kStrokeFlipHorizontal;
        return done(true);
    case kStrokeConvertToCurve:
        return ConvertSelected(true) && done(true);
    case kStrokeConvertToAngle:
        return ConvertSelected(false) && done(true);
    case kStrokeApplyBox:
        boxRequest = true;
        return done(true);
    default:
        return false;
    }
}

void StrokeEditTool::OnRightButtonDown(float x, float y, void** menu)
{
    if (!menu)
        return;
    *menu = nullptr;
    HMENU popup = CreatePopupMenu();
    if (!popup)
        return;
    int items = 0;
    const int32_t anchor = pointEditMode ? HitTestAnchor(x, y) : -1;
    if (anchor >= 0) {
        selectedAnchor = anchor;
        AppendMenuW(popup, MF_STRING, kStrokeDeletePoint, L"Delete Point");
        AppendMenuW(popup, MF_STRING, kStrokeConvertToAngle, L"Convert to Angle");
        AppendMenuW(popup, MF_STRING, kStrokeConvertToCurve, L"Convert to Curve");
        items += 3;
    } else if (pointEditMode) {
        const int32_t segment = HitTestSegment(x, y);
        if (segment >= 0) {
            hoveredSegment = segment;
            insertX = x;
            insertY = y;
            AppendMenuW(popup, MF_STRING, kStrokeInsertPoint, L"Insert Point");
            ++items;
        }
    }
    if (HitTest(x, y)) {
        AppendMenuW(popup, MF_STRING | (IsPathClosed() ? MF_GRAYED : 0), kStrokeClosePath, L"Close Path");
        ++items;
    }
    if (items == 0) {
        DestroyMenu(popup);
        return;
    }
    *menu = popup;
}
