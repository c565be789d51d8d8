#include "tools/DragCreation.h"

#include "document/history/UndoAction.h"
#include "document/paths/EditablePath.h"
#include "document/project/Layer.h"
#include "document/project/Project.h"
#include "document/project/ProjectDocument.h"
#include "editor/edit/EditCycle.h"
#include "elements/EllipseElement.h"
#include "elements/LineElement.h"
#include "elements/PolygonElement.h"
#include "elements/RectangleElement.h"
#include "elements/TriangleElement.h"
#include "elements/freehand/PenStroke.h"
#include "foundation/geometry/LNumeric.h"
#include "foundation/settings/FeatureFlags.h"
#include "tools/ToolPanelAccess.h"
#include "tools/ToolPanelHost.h"
#include "tools/ToolProperties.h"
#include "tools/creation/StrokeCreation.h"

#include <algorithm>
#include <cmath>
#include <cwchar>
#include <new>

namespace {

bool IsToolKey(const wchar_t* key, const wchar_t* name)
{
    return key && std::wcscmp(key, name) == 0;
}

template <typename Record>
bool CheckRecordVisible(const Record& record, ToolPanelHost* host)
{
    return CheckShapeVisible(record.stroke, record.strokeWidth, record.fill, host);
}

Project* CurrentProject(ProjectDocument* document)
{
    return document ? document->currentProject : nullptr;
}

// The row of a drawn shape's tool key (DragShapeKind, below), or null for any other key.
const DragShapeKind* FindDragShape(const wchar_t* key);

// Deletes a group no creator recorded in the history.
void DropUnrecordedGroup(Project* project, UndoActionGroup*& group)
{
    if (group && (!project || project->history.IndexOf(group) == project->history.GetCount()))
        delete group;
    group = nullptr;
}

// The crossing of the line through a and b with the line through c and d (a when they are parallel).
LPointF Crossing(LPointF a, LPointF b, LPointF c, LPointF d)
{
    const float d1x = b.x - a.x;
    const float d1y = b.y - a.y;
    const float d2x = d.x - c.x;
    const float d2y = d.y - c.y;
    const float denominator = d1x * d2y - d1y * d2x;
    if (std::fabs(denominator) < 1e-12f)
        return a;
    const float t = ((c.x - a.x) * d2y - (c.y - a.y) * d2x) / denominator;
    return LPointF{a.x + t * d1x, a.y + t * d1y};
}

void AddAnchor(EditablePath& path, LPointF at, LPointF in, LPointF out)
{
    auto* anchor = new (std::nothrow) PathPoint;
    if (!anchor)
        return;
    anchor->InitWithHandles(at, in, out);
    path.AddPoint(anchor, false, false);
}

void AddCorner(EditablePath& path, LPointF at)
{
    AddAnchor(path, at, at, at);
}

// The centre of the drag path's own bounds (a stroke width grows every side alike).
LPointF PathCentre(const EditablePath& path)
{
    const PathPoint* first = path.First();
    if (!first)
        return LPointF{0, 0};
    LRectF box = {first->position.x, first->position.y, first->position.x, first->position.y};
    for (const PathPoint* point = first; point; point = point->Next()) {
        box.left = std::min(box.left, point->position.x);
        box.top = std::min(box.top, point->position.y);
        box.right = std::max(box.right, point->position.x);
        box.bottom = std::max(box.bottom, point->position.y);
    }
    return LPointF{(box.left + box.right) / 2.0f, (box.top + box.bottom) / 2.0f};
}

void RescaleToProject(EditablePath* path, const Project& project)
{
    if (path && project.width > 0 && project.height > 0)
        path->Rescale(static_cast<uint32_t>(project.width), static_cast<uint32_t>(project.height));
}

} // namespace

bool PaintHasColour(const PaintValue& paint)
{
    return paint.IsPattern() || paint.IsGradient() || paint.alpha != 0;
}

bool PenRecordWithOutline(PenProperties& record, EditablePath* outline)
{
    if (!outline)
        return false;
    record.SetInputPath(*outline);
    delete record.smoothed;
    record.smoothed = outline;
    record.drawn = 1;
    return true;
}

bool CheckShapeVisible(const PaintValue& stroke, float strokeWidth, const PaintValue* fill, ToolPanelHost* host)
{
    const bool strokeShows = PaintHasColour(stroke) && strokeWidth > 0.0f;
    const bool fillShows = fill && PaintHasColour(*fill);
    if (strokeShows || fillShows)
        return true;
    if (host)
        host->ExplainRejectedShape(strokeWidth > 0.0f);
    return false;
}

namespace {

ShapeSizeQuery g_shapeSizeQuery = nullptr;

} // namespace

ShapeSizeQuery SetShapeSizeQuery(ShapeSizeQuery query)
{
    const ShapeSizeQuery previous = g_shapeSizeQuery;
    g_shapeSizeQuery = query;
    return previous;
}

void IsClickWithoutDrag(const LRectF& box, float zoom, bool& noWidth, bool& noHeight)
{
    const float z = zoom >= 8.0f || zoom <= 0.0f ? 1.0f : zoom;
    noWidth = z * std::fabs(box.right - box.left) <= 1.0f;
    noHeight = z * std::fabs(box.bottom - box.top) <= 1.0f;
}

EditablePath* BuildStarOutline(const LRectF& box, uint32_t width, uint32_t height)
{
    PolygonProperties polygon;
    polygon.SetSideCount(5);
    polygon.SetBounds(box.left, box.top, box.right, box.bottom);
    if (polygon.corners.count != 5)
        return nullptr;
    const float cx = (box.left + box.right) / 2.0f;
    const float cy = (box.top + box.bottom) / 2.0f;
    LPointF p[5];
    for (uint32_t i = 0; i < 5; ++i)
        p[i] = LPointF{2.0f * cx - polygon.corners[i].x, 2.0f * cy - polygon.corners[i].y};
    auto* path = new (std::nothrow) EditablePath(width, height);
    if (!path)
        return nullptr;
    AddCorner(*path, p[0]);
    AddCorner(*path, Crossing(p[0], p[2], p[1], p[4]));
    AddCorner(*path, p[1]);
    AddCorner(*path, Crossing(p[1], p[3], p[0], p[2]));
    AddCorner(*path, p[2]);
    AddCorner(*path, Crossing(p[2], p[4], p[1], p[3]));
    AddCorner(*path, p[3]);
    AddCorner(*path, Crossing(p[3], p[0], p[2], p[4]));
    AddCorner(*path, p[4]);
    AddCorner(*path, Crossing(p[4], p[1], p[3], p[0]));
    AddCorner(*path, p[0]);
    return path;
}

EditablePath* BuildBubbleOutline(const LRectF& box, int32_t tail, uint32_t width, uint32_t height)
{
    auto* path = new (std::nothrow) EditablePath(width, height);
    if (!path)
        return nullptr;
    const float L = box.left;
    const float T = box.top;
    const float R = box.right;
    const float B = box.bottom;
    const float q = (R - L) / 4.0f;
    const float k = (B - T) / 4.0f;
    const float m = (T + B) / 2.0f;
    AddAnchor(*path, {L, m}, {L, m}, {L, T});
    AddAnchor(*path, {L + q, T}, {L, T}, {L + q, T});
    AddAnchor(*path, {R - q, T}, {R - q, T}, {R, T});
    AddAnchor(*path, {R, m}, {R, T}, {R, B});
    switch (tail) {
    case 0:
        AddAnchor(*path, {R - q, B}, {R, B}, {R - 1.25f * q, B});
        AddAnchor(*path, {R - 1.5f * q, B + k}, {R - 1.5f * q, B + k / 2}, {R - 1.75f * q, B + k});
        AddAnchor(*path, {R - 2 * q, B}, {R - 2 * q, B + k / 2}, {R - 2 * q, B});
        break;
    case 1:
        AddAnchor(*path, {R - q, B}, {R, B}, {R - q, B + k / 2});
        AddAnchor(*path, {R - 1.5f * q, B + k}, {R - 1.25f * q, B + k}, {R - 1.5f * q, B + k / 2});
        AddAnchor(*path, {R - 2 * q, B}, {R - 1.75f * q, B}, {R - 2 * q, B});
        break;
    case 2:
        AddAnchor(*path, {R - q, B}, {R, B}, {R - q, B});
        AddAnchor(*path, {R - 2 * q, B}, {R - 2 * q, B}, {R - 2.25f * q, B});
        AddAnchor(*path, {R - 2.5f * q, B + k}, {R - 2.5f * q, B + k / 2}, {R - 2.75f * q, B + k});
        break;
    case 3:
        AddAnchor(*path, {R - q, B}, {R, B}, {R - q, B});
        AddAnchor(*path, {R - 2 * q, B}, {R - 2 * q, B}, {R - 2 * q, B + k / 2});
        AddAnchor(*path, {R - 2.5f * q, B + k}, {R - 2.25f * q, B + k}, {R - 2.5f * q, B + k / 2});
        break;
    default:
        // No tail: the outline stops at the right edge.
        return path;
    }
    LPointF incoming = {L + q, B};
    if (tail == 2)
        incoming = {L + q, B + k / 2};
    else if (tail == 3)
        incoming = {R - 2.75f * q, B};
    AddAnchor(*path, {L + q, B}, incoming, {L, B});
    AddAnchor(*path, {L, m}, {L, B}, {L, m});
    return path;
}

float SnapToPixelCentre(float x)
{
    return static_cast<float>(RoundFloat(x + 0.5f) - 0.5);
}

bool DragElementCreator::CreateElementFromDrag(EditablePath*& path, EditablePath*& mirroredPath)
{
    ProjectDocument* document = m_host.CurrentDocument();
    Project* project = CurrentProject(document);
    if (!path || !project)
        return false;
    UndoActionGroup* group = nullptr;
    Layer* layer = m_host.CurrentLayer();
    if (layer && !layer->visible) {
        group = new (std::nothrow) UndoActionGroup(L"Create Element");
        m_host.AddLayerForCreation(group);
    }
    if (!m_host.CheckLayerUnlocked()) {
        m_host.RefreshSelectionState();
        DropUnrecordedGroup(project, group);
        return false;
    }
    RescaleToProject(path, *project);
    // The reflection: the caller's, else the one the canvas collected while a mirror axis was shown.
    EditablePath* collected = nullptr;
    struct FreeCollected {
        EditablePath*& path;
        ~FreeCollected() { delete path; }
    } freeCollected{collected};
    if (!mirroredPath && m_host.MirrorMode() != 0)
        collected = m_host.TakeMirroredPath();
    // A creator that takes the reflection over clears this reference (the caller's or the one above).
    EditablePath*& twin = mirroredPath ? mirroredPath : collected;
    if (twin) {
        RescaleToProject(twin, *project);
        if (!group)
            group = new (std::nothrow) UndoActionGroup(L"Mirrored Element Creation");
    }
    const wchar_t* key = m_host.ToolKey();
    // How the drag ends once its creator ran: as a shape (commit now), a text (commit now, nothing more),
    // a stroke (the commit may wait for the stroke burst) or an erase.
    enum class Ending { Shape, Text, Stroke, Erase };
    Ending ending = Ending::Shape;
    StrokeElementCreator* strokes = m_strokes;
    auto fromStroke = [&ending](StrokeEnding made) {
        if (made == StrokeEnding::Shape)
            ending = Ending::Shape;
        return made == StrokeEnding::Failed ? 0 : 1;
    };
    bool erased = false;
    auto create = [&](EditablePath*& drag) -> int {
        // 1 created, 0 failed, -1 not a kind made here
        if (const DragShapeKind* shape = FindDragShape(key))
            return CreateShapeFromDrag(drag, group, *shape) ? 1 : 0;
        if (!strokes)
            return -1;
        if (IsToolKey(key, L"pencil") || IsToolKey(key, L"brush") || IsToolKey(key, L"spray") ||
            IsToolKey(key, L"marker") || IsToolKey(key, L"crayon")) {
            ending = Ending::Stroke;
            return fromStroke(strokes->CreateFreehandStroke(key, drag, group));
        }
        if (IsToolKey(key, L"custombrush")) {
            ending = Ending::Stroke;
            return fromStroke(strokes->CreateCustomBrushStroke(drag, group));
        }
        if (IsToolKey(key, L"pen")) {
            ending = Ending::Stroke;
            return fromStroke(strokes->CreatePenStroke(drag, group));
        }
        if (IsToolKey(key, L"text")) {
            ending = Ending::Text;
            strokes->CreateTextBox(*drag, group);
            return 1;
        }
        if (IsToolKey(key, L"pathtext")) {
            ending = Ending::Text;
            if (!FixCurvedTextPath(*drag))
                return 0;
            strokes->CreateCurvedText(*drag, true, group);
            return 1;
        }
        if (IsToolKey(key, L"eraser")) {
            ending = Ending::Erase;
            erased = strokes->CreateEraseStroke(*drag, group) || erased;
            return 1;
        }
        if (IsToolKey(key, L"knife") && m_strokeHost) {
            m_strokeHost->CutWithKnife(*drag);
            return 1;
        }
        return -1;
    };
    const int made = create(path);
    if (made < 0) {
        // Any other key: nothing is made and the stroke ending runs.
        DropUnrecordedGroup(project, group);
        return EndStroke();
    }
    if (made == 0) {
        DropUnrecordedGroup(project, group);
        return false;
    }
    if (twin && ending != Ending::Text)
        create(twin);
    DropUnrecordedGroup(project, group);
    switch (ending) {
    case Ending::Shape:
    case Ending::Text:
        return true;
    case Ending::Erase:
        return erased && !(m_strokeHost && m_strokeHost->IsStrokeBurstOpen());
    case Ending::Stroke:
        break;
    }
    return EndStroke();
}

bool DragElementCreator::EndStroke()
{
    Layer* current = m_host.CurrentLayer();
    if (current)
        m_host.RefreshLayer(current);
    // A visible layer above the new stroke needs the full render now; otherwise the canvas already shows
    // it on top and the render waits for the end of the stroke burst.
    Project* project = CurrentProject(m_host.CurrentDocument());
    bool above = false;
    for (Layer* layer = project ? project->layers : nullptr; layer; layer = layer->next) {
        if (above && layer->visible)
            return true;
        if (layer == current)
            above = true;
    }
    if (m_strokeHost)
        m_strokeHost->DeferCommit();
    return false;
}

bool FixCurvedTextPath(EditablePath& path)
{
    const PathPoint* first = path.First();
    if (!first)
        return false;
    const LRectF bounds = path.GetBounds(1.0f);
    if (path.GetPointCount() == 1 || (bounds.right - bounds.left < 5.0f && bounds.bottom - bounds.top < 5.0f)) {
        const LPointF end = {first->position.x + 20.0f, first->position.y + 20.0f};
        if (PathPoint* anchor = PathPoint::NewAt(end))
            path.AddPoint(anchor, false, false);
    }
    return true;
}

bool DragElementCreator::GetDragBox(const EditablePath* path, bool rectangle, bool circle, bool snap, LRectF& box,
                                    LPointF& start, LPointF& end)
{
    if (!CurrentProject(m_host.CurrentDocument()) || !path || path->GetPointCount() < 2)
        return false;
    start = path->First()->position;
    end = path->GetPointAt(1)->position;
    box = LRectF{std::min(start.x, end.x), std::min(start.y, end.y), std::max(start.x, end.x),
                 std::max(start.y, end.y)};
    bool noWidth = false;
    bool noHeight = false;
    IsClickWithoutDrag(box, m_host.CanvasZoom(), noWidth, noHeight);
    const bool click = rectangle ? noWidth && noHeight : noWidth || noHeight;
    if (click) {
        float visibleWidth = 0.0f;
        float visibleHeight = 0.0f;
        m_host.GetVisibleSize(visibleWidth, visibleHeight);
        float hw;
        float hh;
        if ((lastShapeWidth == 0.0f && lastShapeHeight == 0.0f) || lastShapeWidth > 0.9f * visibleWidth ||
            lastShapeHeight > 0.9f * visibleHeight) {
            hw = visibleWidth / 6.0f;
            hh = visibleHeight / 6.0f;
        } else {
            hw = lastShapeWidth / 2.0f;
            hh = lastShapeHeight / 2.0f;
        }
        if (circle)
            hw = hh;
        box = LRectF{start.x - hw, start.y - hh, start.x + hw, start.y + hh};
    } else if (rectangle) {
        if (noWidth)
            box.right = box.left + 1.0f;
        if (noHeight)
            box.bottom = box.top + 1.0f;
    }
    // A click without a drag asks the exact size (a drag has drawn its size); a mirrored twin keeps
    // its drawn size.
    if (click && g_shapeSizeQuery && !path->mirroredCopy && GetFeatureFlag(L"wb7l")) {
        // The click's size is the proposal; the accepted size keeps the box's centre.
        float width = box.right - box.left;
        float height = box.bottom - box.top;
        const Project* project = CurrentProject(m_host.CurrentDocument());
        if (!g_shapeSizeQuery(m_host.ToolKey(), circle, project ? project->resolution : 72, width, height))
            return false;
        const float cx = (box.left + box.right) / 2.0f;
        const float cy = (box.top + box.bottom) / 2.0f;
        box = LRectF{cx - width / 2.0f, cy - height / 2.0f, cx + width / 2.0f, cy + height / 2.0f};
    }
    if (snap) {
        box.left = SnapToPixelCentre(box.left);
        box.top = SnapToPixelCentre(box.top);
        box.right = SnapToPixelCentre(box.right);
        box.bottom = SnapToPixelCentre(box.bottom);
    }
    return true;
}

bool DragElementCreator::AddCreatedElement(Element* element, UndoActionGroup* group, bool rememberSize)
{
    if (!element)
        return false;
    Layer* layer = m_host.CurrentLayer();
    if (!layer) {
        delete element;
        return false;
    }
    std::unique_ptr<EditGuard> guard;
    ProjectDocument* document = m_host.BeginEdit(guard);
    Project* project = CurrentProject(document);
    if (!project || project->IndexOfLayer(layer) < 0) {
        delete element;
        return false;
    }
    Tool* tool = project->AddElement(element, layer, true, true, group);
    m_host.RefreshLayer(layer);
    // The element keeps its layer's opacity, and its tool drags and previews it at that opacity.
    element->layerOpacity = layer->opacity;
    if (tool)
        tool->opacity = element->layerOpacity;
    // While mirroring, the two shapes stay unselected.
    if (tool && m_host.MirrorMode() == 0)
        m_host.SelectElement(tool, false);
    else
        delete tool;
    guard.reset();
    if (rememberSize) {
        LRectF bounds = {0, 0, 0, 0};
        element->GetBounds(bounds);
        lastShapeWidth = bounds.Width();
        lastShapeHeight = bounds.Height();
    }
    return true;
}

// What a shape kind's maker is given: the drag's box and its two points, the drag path (a mirrored
// twin is marked so), the panels and the mirror mode.
struct DragShapeInput {
    LRectF box;
    LPointF start;
    LPointF end;
    const EditablePath& path;
    ToolPanelHost* host;
    int mirrorMode;
};

namespace {

// The panels' settings into a shape kind's record (left as it is without panels).
template <typename Record>
void ReadPanels(ToolPanelHost* host, Record& (*build)(const ToolPanelHost&, Record&, const Record*), Record& record)
{
    if (host)
        build(*host, record, nullptr);
}

// The box shapes: the panels' record laid into the box; a shape that would not show is not made.
template <typename Kind, typename Record>
Element* MakeBoxShape(const DragShapeInput& drag, Record& record)
{
    record.SetBounds(drag.box.left, drag.box.top, drag.box.right, drag.box.bottom);
    if (!CheckRecordVisible(record, drag.host))
        return nullptr;
    return new (std::nothrow) Kind(record);
}

Element* MakeLine(const DragShapeInput& drag, bool)
{
    LineProperties record;
    ReadPanels(drag.host, BuildLineProperties, record);
    if (!PaintHasColour(record.stroke))
        return nullptr;
    record.SetPoints(drag.start, drag.end);
    return new (std::nothrow) LineElement(record);
}

Element* MakeRectangle(const DragShapeInput& drag, bool rounded)
{
    RectangleProperties record;
    ReadPanels(drag.host, rounded ? BuildRoundedRectangleProperties : BuildRectangleProperties, record);
    return rounded ? MakeBoxShape<RoundedRectangleElement>(drag, record) : MakeBoxShape<RectangleElement>(drag, record);
}

Element* MakeEllipse(const DragShapeInput& drag, bool circle)
{
    EllipseProperties record;
    ReadPanels(drag.host, BuildEllipseProperties, record);
    return circle ? MakeBoxShape<CircleElement>(drag, record) : MakeBoxShape<EllipseElement>(drag, record);
}

Element* MakePolygon(const DragShapeInput& drag, bool)
{
    PolygonProperties record;
    ReadPanels(drag.host, BuildPolygonProperties, record);
    record.SetBounds(drag.box.left, drag.box.top, drag.box.right, drag.box.bottom);
    if (!CheckRecordVisible(record, drag.host))
        return nullptr;
    // The reflection's corners mirror about the box centre: top to bottom for mode 1, else left to right.
    if (drag.path.mirroredCopy)
        record.FlipCorners(drag.mirrorMode != 1);
    return new (std::nothrow) PolygonElement(record);
}

Element* MakeTriangle(const DragShapeInput& drag, bool)
{
    TriangleProperties record;
    ReadPanels(drag.host, BuildTriangleProperties, record);
    record.SetBounds(drag.box.left, drag.box.top, drag.box.right, drag.box.bottom);
    record.corner = TriangleCornerFromDrag(drag.start, drag.end);
    return new (std::nothrow) TriangleElement(record);
}

// Stars and bubbles are pen strokes along an outline laid into the box; a reflection flips about the
// centre of the drag path.
template <typename Kind>
Element* MakeOutlineStroke(const DragShapeInput& drag, ToolPanel panel, EditablePath* outline)
{
    PenProperties record;
    if (drag.host)
        BuildStarOrBubbleProperties(*drag.host, record, panel);
    const LPointF centre = PathCentre(drag.path);
    if (!PenRecordWithOutline(record, outline))
        return nullptr;
    if (drag.path.mirroredCopy)
        record.Flip(drag.mirrorMode != 1, centre.x, centre.y);
    return new (std::nothrow) Kind(record);
}

Element* MakeStar(const DragShapeInput& drag, bool)
{
    return MakeOutlineStroke<StarElement>(
            drag, ToolPanel::Star, BuildStarOutline(drag.box, drag.path.referenceWidth, drag.path.referenceHeight));
}

Element* MakeBubble(const DragShapeInput& drag, bool)
{
    // The bubble panel's callout kind; 1 without the panel.
    const ToolPanelAccess* bubble = drag.host ? drag.host->Access(ToolPanel::Bubble) : nullptr;
    const int32_t tail = bubble ? bubble->CalloutKind() : 1;
    return MakeOutlineStroke<BubbleElement>(
            drag, ToolPanel::Bubble,
            BuildBubbleOutline(drag.box, tail, drag.path.referenceWidth, drag.path.referenceHeight));
}

} // namespace

// How the drag gives a shape's box: the line takes the two points as they are (a drag that did not
// move makes nothing); the others take the drag box, a rectangle counting as a click only without
// both width and height, a circle keeping equal sides, the outline shapes unsnapped.
enum class DragBoxRule { Points, Rectangle, Box, Circle, Outline };
// Which size the next click's shape takes: unchanged, the new element's bounds, or the drag box.
enum class DragSizeRule { Keep, Bounds, Box };

struct DragShapeKind {
    const wchar_t* key;
    DragBoxRule box;
    DragSizeRule size;
    Element* (*make)(const DragShapeInput& drag, bool variant);
    bool variant; // rounded corners, equal sides
};

namespace {

const DragShapeKind kDragShapes[] = {
        {L"line", DragBoxRule::Points, DragSizeRule::Keep, MakeLine, false},
        {L"rectangle", DragBoxRule::Rectangle, DragSizeRule::Bounds, MakeRectangle, false},
        {L"rounded rectangle", DragBoxRule::Rectangle, DragSizeRule::Bounds, MakeRectangle, true},
        {L"ellipse", DragBoxRule::Box, DragSizeRule::Bounds, MakeEllipse, false},
        {L"circle", DragBoxRule::Circle, DragSizeRule::Bounds, MakeEllipse, true},
        {L"polygon", DragBoxRule::Box, DragSizeRule::Bounds, MakePolygon, false},
        {L"triangle", DragBoxRule::Box, DragSizeRule::Bounds, MakeTriangle, false},
        {L"star", DragBoxRule::Outline, DragSizeRule::Box, MakeStar, false},
        {L"bubble", DragBoxRule::Outline, DragSizeRule::Bounds, MakeBubble, false},
};

const DragShapeKind* FindDragShape(const wchar_t* key)
{
    for (const DragShapeKind& shape : kDragShapes) {
        if (IsToolKey(key, shape.key))
            return &shape;
    }
    return nullptr;
}

} // namespace

bool DragElementCreator::CreateShapeFromDrag(EditablePath* path, UndoActionGroup* group, const DragShapeKind& shape)
{
    LRectF box{};
    LPointF start{};
    LPointF end{};
    if (shape.box == DragBoxRule::Points) {
        if (!path || path->GetPointCount() < 2)
            return false;
        start = path->First()->position;
        end = path->GetPointAt(1)->position;
        if (start.x == end.x && start.y == end.y)
            return false;
    } else {
        const bool rectangle = shape.box == DragBoxRule::Rectangle;
        const bool circle = shape.box == DragBoxRule::Circle;
        const bool snap = shape.box != DragBoxRule::Outline;
        if (!GetDragBox(path, rectangle, circle, snap, box, start, end))
            return false;
    }
    if (shape.size == DragSizeRule::Box) {
        lastShapeWidth = box.Width();
        lastShapeHeight = box.Height();
    }
    const DragShapeInput drag{box, start, end, *path, m_host.PanelHost(), m_host.MirrorMode()};
    return AddCreatedElement(shape.make(drag, shape.variant), group, shape.size == DragSizeRule::Bounds);
}
