// StrokeEditTool: what the tool paints over the canvas (in canvas units, sizes in screen pixels times
// the scale): the box, the live stroke, the highlighted segment, the anchors with their control
// handles, and the warp frames with the warped stroke.
#include "elements/freehand/StrokeEditTool.h"

#include "document/drawing/PaintBrushes.h"
#include "foundation/settings/FeatureFlags.h"
#include "graphics/LGraphics.h"
#include "graphics/LPenStyle.h"

#include <windows.h>

#include <cmath>
#include <memory>

namespace {

constexpr double kStrokePaintPi = 3.14159265358979323846;

// The angle of the direction from a to b in hundredths of a radian (the handle shapes' unit).
int HandleDirectionAngle(LPointF a, LPointF b)
{
    return static_cast<int>(std::lround(std::atan2(double(b.y) - a.y, double(b.x) - a.x) * 100.0));
}

// The two control points of the anchor point within 25 degrees of the same direction (a cusp).
bool IsStrokeCusp(const PathPoint& p)
{
    if (!p.incoming.Differs(p.position) || !p.outgoing.Differs(p.position))
        return false;
    const double a = std::atan2(double(p.incoming.y) - p.position.y, double(p.incoming.x) - p.position.x);
    const double b = std::atan2(double(p.outgoing.y) - p.position.y, double(p.outgoing.x) - p.position.x);
    double difference = std::fabs(a - b);
    if (difference > kStrokePaintPi)
        difference = 2 * kStrokePaintPi - difference;
    return difference < 25.0 * kStrokePaintPi / 180.0;
}

} // namespace

void StrokeEditTool::BuildStrokePath(LGdipPath& path, const PathPoint* points, uint32_t count, bool forHighlight) const
{
    path.Reset();
    const PathPoint* previous = nullptr;
    for (uint32_t i = 0; i < count; ++i) {
        const PathPoint& p = points[i];
        if (forHighlight && previous && !p.position.Differs(previous->position))
            continue; // consecutive anchors on one spot are one
        if (previous) {
            if (p.kind != 0 || (forHighlight && IsStrokeCusp(*previous)))
                path.StartFigure();
            if (p.kind == 0)
                path.AddBezier(previous->position, previous->outgoing, p.incoming, p.position);
        }
        previous = &p;
    }
}

bool StrokeEditTool::GetResizePreviewTransform(LMatrix4& out) const
{
    // The anchors stay where they are until the element takes the new box: while a corner or an edge is
    // dragged, the stroke is shown through the scale that maps the box at the press onto the box now.
    if (!dragging || !IsResizeHandle(handle) || InWarpMode() || livePreviewRequest)
        return false;
    const LRectF from = boundsAtStart;
    const LRectF to = GetBounds();
    const float fromWidth = from.right - from.left;
    const float fromHeight = from.bottom - from.top;
    const float sx = fromWidth > 0.0f ? (to.right - to.left) / fromWidth : 1.0f;
    const float sy = fromHeight > 0.0f ? (to.bottom - to.top) / fromHeight : 1.0f;
    out.SetIdentity();
    out.m[0] = sx;
    out.m[5] = sy;
    out.m[12] = to.left - from.left * sx;
    out.m[13] = to.top - from.top * sy;
    return true;
}

void StrokeEditTool::DrawOutline(LGraphics& graphics, bool highlight)
{
    std::vector<PathPoint> points;
    for (const PathPoint* p = anchors.First(); p; p = p->Next())
        points.push_back(*p);
    if (points.empty())
        return;
    LMatrix4 resize;
    const bool resizing = GetResizePreviewTransform(resize);
    // A gradient lies on the box grown by half the stroke width, as the stroke's own drawing lays it.
    const float grow = static_cast<float>(strokeWidth) / 2.0f;
    const LRectF box = GetBounds();
    const std::unique_ptr<LBrushHolder> brush = MakeOwnedPaintBrush(
            stroke, LRectF{box.left - grow, box.top - grow, box.right + grow, box.bottom + grow}, false);
    if (!brush)
        return;
    if (points.size() == 1) {
        float sx = 1.0f, sy = 1.0f;
        if (livePreviewRequest) {
            sx = previewTransform.m[0] != 0.0f ? std::fabs(previewTransform.m[0]) : 1.0f;
            sy = previewTransform.m[5] != 0.0f ? std::fabs(previewTransform.m[5]) : 1.0f;
        }
        const float rx = static_cast<float>(strokeWidth) / 2.0f / sx;
        const float ry = static_cast<float>(strokeWidth) / 2.0f / sy;
        LPointF at = points[0].position;
        if (resizing)
            resize.TransformPoint(at.x, at.y);
        if (highlight) {
            LGdipPath dot;
            dot.AddEllipse(at.x, at.y, rx, ry);
            DrawElementOutline(graphics, dot, handleSize, true);
        } else {
            graphics.FillEllipse(at.x - rx, at.y - ry, 2 * rx, 2 * ry, *brush);
        }
        return;
    }
    LGdipPath path;
    BuildStrokePath(path, points.data(), static_cast<uint32_t>(points.size()), highlight);
    if (livePreviewRequest)
        path.Transform(previewTransform);
    else if (resizing)
        path.Transform(resize);
    if (highlight) {
        DrawElementOutline(graphics, path, handleSize, true);
        return;
    }
    LPenStyle round;
    round.InitWith(LPenStyle::CapRound, LPenStyle::CapRound, LPenStyle::JoinRound, 10.0f, LPenStyle::DashSolid);
    graphics.StrokePath(*brush, path, static_cast<float>(strokeWidth), &round);
}

void StrokeEditTool::PaintSegmentHighlight(LGraphics& graphics)
{
    std::vector<int32_t> segments;
    const bool both = GetFeatureFlagByKeys(L"QUORVELHilyttrgetpathsegment2on", L"QUORVELHilyttrgetpathsegment2off");
    if (both && hoveredAnchor >= 0) {
        const PathPoint* anchor = anchors.GetPointAt(hoveredAnchor);
        if (anchor && anchor->kind == 0 && hoveredAnchor > 0)
            segments.push_back(hoveredAnchor - 1);
        const PathPoint* next = anchor ? anchor->Next() : nullptr;
        if (next && next->kind == 0)
            segments.push_back(hoveredAnchor);
    } else if (both && hoveredHandle >= 0 && selectedAnchor >= 0) {
        segments.push_back(hoveredHandle == 0 ? selectedAnchor - 1 : selectedAnchor);
    } else if (hoveredSegment >= 0) {
        segments.push_back(hoveredSegment);
    }
    for (int32_t index : segments) {
        const PathPoint* p = anchors.GetPointAt(index);
        const PathPoint* q = p ? p->Next() : nullptr;
        if (!q)
            continue;
        LGdipPath segment;
        segment.AddBezier(p->position, p->outgoing, q->incoming, q->position);
        DrawElementOutline(graphics, segment, handleSize, true);
    }
}

std::unique_ptr<LBrushHolder> StrokeEditTool::MakeWarpBrush(PaintValue& paint, const LRectF& box)
{
    if (paint.IsPattern()) {
        // The pattern shows at the tool's opacity (the layer's while the stroke is edited).
        PaintValue faded;
        faded.pattern = paint.GetTintedPattern(opacity);
        if (faded.pattern)
            return MakeOwnedPaintBrush(faded, box, true);
    }
    return MakeOwnedPaintBrush(paint, box, true);
}

void StrokeEditTool::PaintWarpFill(LGraphics& graphics)
{
    if (m_warpPoints.empty())
        return;
    LGdipPath path;
    BuildStrokePath(path, m_warpPoints.data(), static_cast<uint32_t>(m_warpPoints.size()), false);
    const LRectF box = GetBounds();
    if (closedOutline && (warpFill.alpha != 0 || warpFill.IsGradient() || warpFill.IsPattern())) {
        if (const std::unique_ptr<LBrushHolder> fillBrush = MakeWarpBrush(warpFill, box))
            graphics.FillPath(path, *fillBrush);
    }
    // The warped stroke takes the stroke's own paint: its gradient on the box, its pattern or its colour.
    const std::unique_ptr<LBrushHolder> brush = MakeWarpBrush(stroke, box);
    if (!brush)
        return;
    LPenStyle round;
    round.InitWith(LPenStyle::CapRound, LPenStyle::CapRound, LPenStyle::JoinRound, 10.0f, LPenStyle::DashSolid);
    graphics.StrokePath(*brush, path, static_cast<float>(std::max<uint32_t>(1, strokeWidth)), &round);
}

void StrokeEditTool::PaintAnchors(LGraphics& graphics)
{
    const bool warping = InWarpMode();
    const LPointF* previous = nullptr;
    int32_t index = 0;
    LPointF warped{};
    for (const PathPoint* p = anchors.First(); p; p = p->Next(), ++index) {
        const LPointF at = warping && static_cast<size_t>(index) < m_warpPoints.size()
                                   ? m_warpPoints[static_cast<size_t>(index)].position
                                   : p->position;
        if (previous && std::lround(previous->x) == std::lround(at.x) && std::lround(previous->y) == std::lround(at.y))
            continue;
        warped = at;
        previous = &warped;
        const bool hovered = index == hoveredAnchor;
        const bool selected = index == selectedAnchor;
        int shape = 4;
        if (pointModeClick && hovered)
            shape = 7;
        else if (hovered && selected)
            shape = 6;
        else if (hovered || selected)
            shape = 5;
        DrawHandle(shape, graphics, 0, at.x, at.y);
    }
    PathPoint* anchor = anchors.GetPointAt(selectedAnchor);
    if (!anchor || pointModeClick || warping)
        return;
    LPointF* controls[2] = {&anchor->incoming, &anchor->outgoing};
    for (int i = 0; i < 2; ++i) {
        const LPointF c = *controls[i];
        if (!c.Differs(anchor->position))
            continue;
        DrawScaledLine(graphics, anchor->position.x, anchor->position.y, c.x, c.y, RGB(255, 255, 255), 2.0f);
        DrawScaledLine(graphics, anchor->position.x, anchor->position.y, c.x, c.y, RGB(0x40, 0x40, 0x40), 1.0f);
        const int angle = HandleDirectionAngle(anchor->position, c);
        anchor->spare[i] = static_cast<float>(angle);
        DrawHandle(i == hoveredHandle ? 9 : 8, graphics, angle, c.x, c.y);
    }
}

void StrokeEditTool::PaintDistortFrame(LGraphics& graphics)
{
    for (int i = 0; i < 4; ++i) {
        const int j = (i + 1) % 4;
        DrawScaledLine(graphics, cornerX[i], cornerY[i], cornerX[j], cornerY[j], RGB(255, 255, 255), 2.0f);
        DrawScaledLine(graphics, cornerX[i], cornerY[i], cornerX[j], cornerY[j], RGB(0, 0, 0), 1.0f);
    }
    for (int i = 0; i < 4; ++i)
        DrawHandle(2, graphics, 0, cornerX[i], cornerY[i]);
}

void StrokeEditTool::PaintWarpFrame(LGraphics& graphics)
{
    for (int i = 0; i < 4; ++i) {
        const int j = (i + 1) % 4;
        DrawScaledLine(graphics, cornerX[i], cornerY[i], cornerX[j], cornerY[j], RGB(255, 255, 255), 2.0f);
        DrawScaledLine(graphics, cornerX[i], cornerY[i], cornerX[j], cornerY[j], RGB(0, 0, 0), 1.0f);
    }
    // Left, top, right and bottom edge midpoints.
    const int ends[4][2] = {{0, 3}, {0, 1}, {1, 2}, {2, 3}};
    for (const auto& edge : ends)
        DrawHandle(3, graphics, 0, (cornerX[edge[0]] + cornerX[edge[1]]) / 2,
                   (cornerY[edge[0]] + cornerY[edge[1]]) / 2);
}

void StrokeEditTool::PaintFrame(LGraphics& graphics)
{
    const bool warping = InWarpMode();
    if (!warping) {
        const bool rotating = dragging && handle == HandleRotate;
        const bool resizing = dragging && IsResizeHandle(handle);
        bool moved = false;
        if (dragging && handle == HandleMove)
            moved = std::lround(centreX) != std::lround((boundsAtStart.left + boundsAtStart.right) * 0.5f) ||
                    std::lround(centreY) != std::lround((boundsAtStart.top + boundsAtStart.bottom) * 0.5f);
        bool corners = !pointModeClick;
        bool arrow = !pointModeClick && !noRotationImage;
        if (rotating) {
            corners = false;
            arrow = true;
        } else if (resizing) {
            corners = true;
            arrow = false;
        } else if (moved) {
            corners = arrow = false;
        }
        if (dragging && handle == HandleMove && snapToElements)
            DrawMoveSnapFrame(graphics);
        else
            DrawTransformBox(graphics, corners, arrow, true, GetBounds(), false, true, true);
        if (pointDragActive)
            DrawOutline(graphics, false); // the stroke as it is dragged
    }
    if (pointEditMode && !warping)
        PaintSegmentHighlight(graphics);
    if (warping)
        PaintWarpFill(graphics);
    if (pointEditMode || warping)
        PaintAnchors(graphics);
    if (distortMode)
        PaintDistortFrame(graphics);
    else if (skewMode || perspectiveMode)
        PaintWarpFrame(graphics);
}
