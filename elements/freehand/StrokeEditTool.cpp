// StrokeEditTool: construction, loading the stroke's anchors, the hit outline, the box and rotation, and
// the hand-over of warped points.
#include "elements/freehand/StrokeEditTool.h"

#include "document/bases/Element.h"
#include "document/paths/PathCompare.h"
#include "imaging/ImageFileTypes.h"

#include <windows.h>

#include <algorithm>
#include <cmath>
#include <new>

namespace {

// The pictures of the rotation arrow and the point-mode pens (PNG, RCDATA).
constexpr int kStrokeCursorResources[4] = {2204, 2180, 2181, 2179};
constexpr uint32_t kStrokeBoxOutlineAnchorLimit = 1000;

// Whether the two segments cross (touching counts).
bool StrokeSegmentsCross(LPointF a, LPointF b, LPointF c, LPointF d)
{
    auto side = [](LPointF p, LPointF q, LPointF r) {
        return (double(q.x) - p.x) * (double(r.y) - p.y) - (double(q.y) - p.y) * (double(r.x) - p.x);
    };
    const double d1 = side(c, d, a);
    const double d2 = side(c, d, b);
    const double d3 = side(a, b, c);
    const double d4 = side(a, b, d);
    return ((d1 <= 0 && d2 >= 0) || (d1 >= 0 && d2 <= 0)) && ((d3 <= 0 && d4 >= 0) || (d3 >= 0 && d4 <= 0));
}

} // namespace

StrokeEditTool::StrokeEditTool(float size, bool closed) : closedOutline(closed)
{
    // The width rounded, halves away from zero.
    strokeWidth = static_cast<uint32_t>(std::max(0L, std::lround(size)));
    handleSize = std::max(5.0f, static_cast<float>(strokeWidth));
    strokeHalfWidth = static_cast<float>(strokeWidth) / 2.0f;
    stroke = PaintValue::FromColour(LColor{RGB(0, 0, 0), 255});
    minWidth = 1;
    minHeight = 1;
    editsPath = 1;
    moveBand = 1;
    for (int i = 0; i < 4; ++i)
        LImage::LoadFromResource(m_cursorImages[i], MAKEINTRESOURCEW(kStrokeCursorResources[i]), kMemoryImagePng);
}

StrokeEditTool::~StrokeEditTool()
{
    delete fillOutline;
}

void StrokeEditTool::AttachToElement(Element* target, const LRectF& bounds)
{
    element = target;
    if (target) {
        name = target->GetTypeKey();
        displayName = target->GetDisplayName();
        kind = static_cast<int32_t>(target->GetTypeId());
        elementVisible = target->visible ? 1 : 0;
    }
    SetBox(bounds.left, bounds.top, bounds.right, bounds.bottom, true);
}

bool StrokeEditTool::FollowElementTool(Tool& fresh)
{
    const auto* same = dynamic_cast<const StrokeEditTool*>(&fresh);
    if (!same || InWarpMode() || pointDragActive || !TakeBoxFrom(fresh))
        return false;
    closedOutline = same->closedOutline;
    fillClip = same->fillClip;
    drawn = same->drawn;
    flippedHorizontally = same->flippedHorizontally;
    flippedVertically = same->flippedVertically;
    brushNumber = same->brushNumber;
    lineJoin = same->lineJoin;
    lineCaps = same->lineCaps;
    lineStyle = same->lineStyle;
    fill = same->fill;
    stroke = same->stroke;
    warpFill = same->warpFill;
    SetFillOutline(same->fillOutline);
    if (strokeHalfWidth != same->strokeHalfWidth)
        SetStrokeHalfWidth(same->strokeHalfWidth);
    LoadPath(same->anchors, same->handleSize);
    m_pressBox = GetBounds();
    return true;
}

void StrokeEditTool::LoadPath(const EditablePath& path, float size)
{
    if (size > 0.0f)
        handleSize = std::max(5.0f, size);
    anchors.Assign(path);
    if (selectedAnchor >= static_cast<int32_t>(anchors.GetPointCount()))
        selectedAnchor = -1;
    if (hoveredAnchor >= static_cast<int32_t>(anchors.GetPointCount()))
        hoveredAnchor = -1;
    draggedAnchor = -1;
    hoveredSegment = -1;
    FillWarpPointsFromAnchors();
    RebuildOutline();
}

void StrokeEditTool::FillWarpPointsFromAnchors()
{
    m_warpDragged = false;
    m_warpPoints.clear();
    m_warpPoints.reserve(anchors.GetPointCount());
    for (const PathPoint* p = anchors.First(); p; p = p->Next()) {
        PathPoint copy{};
        copy.CopyFrom(*p);
        copy.next = nullptr;
        m_warpPoints.push_back(copy);
    }
}

void StrokeEditTool::RebuildOutline()
{
    m_outline.Reset();
    const uint32_t count = anchors.GetPointCount();
    if (count == 0)
        return;
    LRectF bounds = {anchors.First()->position.x, anchors.First()->position.y, anchors.First()->position.x,
                     anchors.First()->position.y};
    for (const PathPoint* p = anchors.First(); p; p = p->Next()) {
        for (const LPointF& q : {p->position, p->incoming, p->outgoing}) {
            bounds.left = std::min(bounds.left, q.x);
            bounds.top = std::min(bounds.top, q.y);
            bounds.right = std::max(bounds.right, q.x);
            bounds.bottom = std::max(bounds.bottom, q.y);
        }
    }
    // A long stroke is hit anywhere in its box: building the band would cost more than it helps.
    if (count > kStrokeBoxOutlineAnchorLimit) {
        m_outline.SetWinding(true);
        m_outline.AddRectangle(bounds.left, bounds.top, bounds.right - bounds.left, bounds.bottom - bounds.top);
        return;
    }
    if (count < 3 || (bounds.right - bounds.left < 2.0f && bounds.bottom - bounds.top < 2.0f))
        return;

    // A band of 10 screen pixels plus half the outline width on each side: five samples a segment,
    // moved along the normal, forwards on one side and backwards on the other.
    const double d = 10.0 * PixelSize() + handleSize / 2.0;
    BezierPath segments;
    anchors.GetSegments(segments);
    std::vector<const BezierSegment*> list;
    for (const BezierSegment* s = segments.First(); s; s = s->Next())
        list.push_back(s);
    std::vector<LPointF> band;
    band.reserve(list.size() * 10);
    auto addSamples = [&](const BezierSegment& s, double sign, bool reverse) {
        const double bx = 3.0 * (s.control1.x - s.start.x), by = 3.0 * (s.control1.y - s.start.y);
        const double cx = 3.0 * s.control2.x - 3.0 * s.start.x - 2.0 * bx;
        const double cy = 3.0 * s.control2.y - 3.0 * s.start.y - 2.0 * by;
        const double ex = s.end.x - cx - bx - s.start.x, ey = s.end.y - cy - by - s.start.y;
        for (int i = 0; i <= 4; ++i) {
            const double t = (reverse ? 4 - i : i) * 0.25;
            double dx = bx + 2.0 * cx * t + 3.0 * ex * t * t;
            double dy = by + 2.0 * cy * t + 3.0 * ey * t * t;
            if (dx == 0.0 && dy == 0.0) {
                // A corner anchor (its control point on it) has no tangent: the direction towards the
                // next distinct point of the segment stands in, so the band keeps its corners.
                const LPointF from = t < 0.5 ? s.start : s.end;
                const LPointF towards[3] = {t < 0.5 ? s.control1 : s.control2, t < 0.5 ? s.control2 : s.control1,
                                            t < 0.5 ? s.end : s.start};
                for (const LPointF& q : towards) {
                    if (q.Differs(from)) {
                        dx = t < 0.5 ? q.x - from.x : from.x - q.x;
                        dy = t < 0.5 ? q.y - from.y : from.y - q.y;
                        break;
                    }
                }
            }
            const double length = std::sqrt(dx * dx + dy * dy);
            if (length == 0.0)
                continue;
            const double x = s.start.x + bx * t + cx * t * t + ex * t * t * t;
            const double y = s.start.y + by * t + cy * t * t + ey * t * t * t;
            band.push_back(LPointF{static_cast<float>(x - sign * d * dy / length),
                                   static_cast<float>(y + sign * d * dx / length)});
        }
    };
    for (const BezierSegment* s : list)
        addSamples(*s, 1.0, false);
    for (auto it = list.rbegin(); it != list.rend(); ++it)
        addSamples(**it, -1.0, true);
    if (band.size() < 3)
        return;
    m_outline.SetWinding(true);
    m_outline.AddLines(band.data(), static_cast<int>(band.size()));
    m_outline.CloseFigure();
}

void StrokeEditTool::SetFillOutline(const EditablePath* path)
{
    EditablePath* copy = path ? new (std::nothrow) EditablePath(*path) : nullptr;
    delete fillOutline;
    fillOutline = copy;
}

void StrokeEditTool::SetStrokeHalfWidth(float halfWidth)
{
    if (!keepPreviewCopies)
        previewMargin = strokeHalfWidth;
    strokeHalfWidth = halfWidth;
}

void StrokeEditTool::SetPointEditMode(bool on)
{
    pointEditMode = pointEditSaved = on;
    if (!on) {
        pointModeClick = false;
        hoveredAnchor = -1;
        hoveredSegment = -1;
    }
}

void StrokeEditTool::SetPointModeClick(bool on)
{
    if (!pointEditMode)
        return;
    cursorState = -1;
    pointModeClick = on;
}

void StrokeEditTool::SetExtraOutline(const LGdipPath* path)
{
    if (path)
        m_extraOutline.Assign(*path);
    else
        m_extraOutline.Reset();
}

bool StrokeEditTool::IsPathClosed() const
{
    const PathPoint* first = anchors.First();
    const PathPoint* last = anchors.Last();
    return first && last && first != last && PointsNear(2, first->position, last->position);
}

bool StrokeEditTool::CopyPointsTo(EditablePath& list) const
{
    if (list.GetPointCount() != anchors.GetPointCount())
        return false;
    PathPoint* to = list.First();
    for (const PathPoint* from = anchors.First(); from && to; from = from->Next(), to = to->Next())
        to->CopyFrom(*from);
    return true;
}

void StrokeEditTool::ResetDragState()
{
    dragging = 0;
    changed = 0;
    pointDragActive = false;
    draggedAnchor = -1;
    pathChanged = false;
    pointsWarped = false;
    RebuildOutline();
}

void StrokeEditTool::FinishFlip()
{
    flipPending = false;
    if (flipHorizontal)
        flippedHorizontally = !flippedHorizontally;
    else
        flippedVertically = !flippedVertically;
}

void StrokeEditTool::FinishRotation()
{
    rotation = 0.0f;
    rotationAtStart = 0.0f;
    rotationSet = 0.0f;
    rotationCommitted = false;
    boxRequest = false;
    boundsAtStart = GetBounds();
    m_pressBox = boundsAtStart;
    previewBounds = boundsAtStart;
}

void StrokeEditTool::SetRotation(float degrees)
{
    rotation = degrees - appliedRotation;
    rotationAtStart = rotation;
    appliedRotation = degrees;
}

void StrokeEditTool::SetScale(float s)
{
    Tool::SetScale(s);
    // The band's 10-pixel margin depends on the scale.
    RebuildOutline();
}

void StrokeEditTool::UpdateCorners()
{
    // In a warp mode the corners are the warp frame the user drags, not the box.
    if (!InWarpMode())
        Tool::UpdateCorners();
}

bool StrokeEditTool::HitTest(float x, float y) const
{
    if (!m_outline.HasPoints())
        return Tool::HitTest(x, y);
    if (!Tool::HitTest(x, y))
        return false;
    const LPointF p = ToUnrotatedFrame(x, y);
    return m_outline.ContainsPoint(p.x, p.y) || (m_extraOutline.HasPoints() && m_extraOutline.ContainsPoint(p.x, p.y));
}

bool StrokeEditTool::IntersectsPath(const EditablePath& path) const
{
    if (anchors.GetPointCount() < 2)
        return false;
    for (const PathPoint* p = anchors.First(); p; p = p->Next())
        if (path.ContainsPoint(p->position))
            return true;
    // Otherwise a crossing of the two chains of anchors.
    for (const PathPoint* a = anchors.First(); a && a->Next(); a = a->Next())
        for (const PathPoint* b = path.First(); b && b->Next(); b = b->Next())
            if (StrokeSegmentsCross(a->position, a->Next()->position, b->position, b->Next()->position))
                return true;
    return false;
}

bool StrokeEditTool::HasPendingChange() const
{
    // Only a warp leaves a change pending: every other edit works on the anchors themselves.
    if (!m_warpDragged || m_warpPoints.size() != anchors.GetPointCount())
        return false;
    size_t i = 0;
    for (const PathPoint* p = anchors.First(); p; p = p->Next(), ++i) {
        const PathPoint& w = m_warpPoints[i];
        if (w.position.Differs(p->position) || w.incoming.Differs(p->incoming) || w.outgoing.Differs(p->outgoing))
            return true;
    }
    return false;
}

bool StrokeEditTool::TakeWarpedPoints()
{
    if (!HasPendingChange())
        return false;
    size_t i = 0;
    for (PathPoint* p = anchors.First(); p; p = p->Next(), ++i) {
        p->position = m_warpPoints[i].position;
        p->incoming = m_warpPoints[i].incoming;
        p->outgoing = m_warpPoints[i].outgoing;
    }
    m_warpDragged = false;
    pointsWarped = true;
    pathChanged = true;
    pointListEdited = true;
    return true;
}

void StrokeEditTool::DiscardPendingChange()
{
    FillWarpPointsFromAnchors();
    distortMode = skewMode = perspectiveMode = false;
    pointsWarped = false;
    cornersOnly = 0;
    moveBand = 1;
    Tool::UpdateCorners();
}
