#include "targets/svgimport/SvgShapeImport.h"

#include "codecs/svg/SvgItems.h"
#include "codecs/svg/SvgPathFigures.h"
#include "document/bases/Element.h"
#include "document/paths/EditablePath.h"
#include "document/project/Layer.h"
#include "document/project/Project.h"
#include "elements/EllipseElement.h"
#include "elements/LineElement.h"
#include "elements/RectangleElement.h"
#include "elements/freehand/PenStroke.h"
#include "foundation/memory/LArray.h"
#include "foundation/threads/LNullTaskContext.h"
#include "imaging/ImageFileTypes.h"
#include "imaging/LImage.h"
#include "targets/svgimport/SvgImageImport.h"
#include "targets/svgimport/SvgImportRequest.h"
#include "targets/svgimport/SvgTextImport.h"

#include <algorithm>
#include <atomic>
#include <climits>
#include <cstdint>
#include <cmath>
#include <memory>
#include <new>
#include <vector>

namespace {

std::atomic<SvgImageElementMaker> g_svgImageMaker{MakeSvgImageElement};

bool SvgShapeHasStroke(const SvgShapeItem& shape)
{
    return shape.strokePaint.kind != LPaint::KindNone;
}

bool SvgShapeHasGradientFill(const SvgShapeItem& shape)
{
    return shape.fillPaint.kind == LPaint::KindLinear || shape.fillPaint.kind == LPaint::KindRadial;
}

// A solid fill as a colour paint, a gradient fill over the bounds; other fills leave fill null.
std::unique_ptr<PaintValue> MakeSvgFillPaint(const SvgShapeItem& shape, const LRectF& gradientBounds)
{
    if (shape.fillPaint.kind == LPaint::KindSolid)
        return std::unique_ptr<PaintValue>(new (std::nothrow)
                                                   PaintValue(PaintValue::FromColour(shape.fillPaint.colour)));
    if (SvgShapeHasGradientFill(shape)) {
        const GradientStyle gradient =
                BuildGradientFromSvgPaint(shape.fillPaint, shape.gradientUnits, shape.transform, gradientBounds);
        return std::unique_ptr<PaintValue>(new (std::nothrow) PaintValue(PaintValue::FromGradient(gradient)));
    }
    return nullptr;
}

bool AddToFirstSvgLayer(Element* element, SvgImportRequest& request)
{
    return AddSvgElementToFirstLayer(request, element);
}

// The stroke of ellipses and rectangles: width and colour with a stroke, width 0 without.
template <typename Record>
void SetSvgBoxStroke(Record& record, const SvgShapeItem& shape)
{
    if (SvgShapeHasStroke(shape)) {
        record.strokeWidth = shape.strokeWidth;
        record.stroke = PaintValue::FromColour(shape.strokePaint.colour);
    } else {
        record.strokeWidth = 0.0f;
    }
}

// Where a box of the document (x, y, width, height) lands under the shape's transform: the canvas box
// of its centre and scaled sides, and the turn of the transform's first row in degrees. False for a
// transform that skews or collapses the box, which no box element with a rotation can hold.
bool PlaceSvgBox(const LMatrix4& transform, float x, float y, float width, float height,
                 const SvgImportRequest& request, LRectF& bounds, float& rotation)
{
    const double a = transform.m[0], b = transform.m[1], c = transform.m[4], d = transform.m[5];
    const double sx = std::hypot(a, b);
    const double sy = std::hypot(c, d);
    if (!(sx > 0.0) || !(sy > 0.0) || std::fabs(a * c + b * d) > 1e-4 * sx * sy)
        return false;
    float cx = x + width / 2.0f;
    float cy = y + height / 2.0f;
    transform.TransformPoint(cx, cy);
    cx -= request.viewX;
    cy -= request.viewY;
    const float halfWidth = static_cast<float>(width * sx / 2.0);
    const float halfHeight = static_cast<float>(height * sy / 2.0);
    bounds = LRectF{cx - halfWidth, cy - halfHeight, cx + halfWidth, cy + halfHeight};
    // Both sides stay at right angles, so a mirror is a half turn of the same box.
    rotation = static_cast<float>(std::atan2(b, a) * 180.0 / 3.14159265358979323846);
    if (std::fabs(rotation) < 1e-3f)
        rotation = 0.0f;
    return true;
}

int ConvertSvgOutline(const SvgShapeItem& shape, PathFigureSet& set, SvgImportRequest& request);

// A rectangle or an ellipse: its element kind, turned by the transform's rotation; a box that the
// transform skews becomes a pen stroke of its outline instead.
template <typename BoxElement, typename Record>
int ConvertSvgBox(const SvgShapeItem& shape, float x, float y, float width, float height, bool ellipse,
                  SvgImportRequest& request)
{
    LRectF bounds{};
    float rotation = 0.0f;
    if (!PlaceSvgBox(shape.transform, x, y, width, height, request, bounds, rotation)) {
        PathFigureSet set;
        if (ellipse)
            set.path.AddEllipse(x + width / 2.0f, y + height / 2.0f, width / 2.0f, height / 2.0f);
        else
            set.path.AddRectangle(x, y, width, height);
        return ConvertSvgOutline(shape, set, request);
    }
    Record record;
    SetSvgBoxStroke(record, shape);
    record.SetBounds(bounds.left, bounds.top, bounds.right, bounds.bottom);
    if (rotation != 0.0f)
        record.SetRotation(rotation);
    if (auto fill = MakeSvgFillPaint(shape, bounds))
        record.SetFillPaint(fill.get());
    return AddToFirstSvgLayer(new (std::nothrow) BoxElement(record), request) ? 1 : 0;
}

int ConvertSvgEllipse(const SvgShapeItem& shape, float cx, float cy, float rx, float ry, SvgImportRequest& request)
{
    return ConvertSvgBox<EllipseElement, EllipseProperties>(shape, cx - rx, cy - ry, rx * 2.0f, ry * 2.0f, true,
                                                            request);
}

int ConvertSvgLine(const SvgLineItem& line, SvgImportRequest& request)
{
    LineProperties record;
    record.stroke = PaintValue::FromColour(line.strokePaint.colour);
    record.strokeWidth = line.strokeWidth;
    record.SetStartPoint(LPointF{line.x1.value - request.viewX, line.y1.value - request.viewY});
    record.SetEndPoint(LPointF{line.x2.value - request.viewX, line.y2.value - request.viewY});
    return AddToFirstSvgLayer(new (std::nothrow) LineElement(record), request) ? 1 : 0;
}

int ConvertSvgRectangle(const SvgRectItem& rect, SvgImportRequest& request)
{
    return ConvertSvgBox<RectangleElement, RectangleProperties>(rect, rect.x.value, rect.y.value, rect.width.value,
                                                                rect.height.value, false, request);
}

// A pen record of no smoothing with the shape's stroke, or a transparent white one without.
PenProperties MakeSvgPenRecord(const SvgShapeItem& shape)
{
    PenProperties record;
    record.smoothing = 0.0f;
    if (SvgShapeHasStroke(shape)) {
        record.width = shape.strokeWidth;
        record.SetStrokePaint(PaintValue::FromColour(shape.strokePaint.colour));
    } else {
        record.SetStrokePaint(PaintValue::FromRgba(255, 255, 255, 0));
    }
    return record;
}

// The path becomes the pen's input and smoothed path, and the pen is added.
int AddSvgPen(PenProperties& record, const EditablePath& path, SvgImportRequest& request)
{
    record.SetInputPath(path);
    delete record.smoothed;
    record.smoothed = new (std::nothrow) EditablePath(path);
    if (!record.input || !record.smoothed)
        return 0;
    return AddToFirstSvgLayer(new (std::nothrow) PenStroke(record), request) ? 1 : 0;
}

int ConvertSvgPoints(const SvgPointsItem& shape, SvgImportRequest& request)
{
    if (!shape.points)
        return 0;
    PenProperties record = MakeSvgPenRecord(shape);
    const Project* project = request.project;
    EditablePath path(project ? static_cast<uint32_t>(project->width) : 0,
                      project ? static_cast<uint32_t>(project->height) : 0);
    // The gradient spans the points as the reader gives them, before the view origin is taken off.
    LRectF box{shape.points->x, shape.points->y, shape.points->x, shape.points->y};
    for (const SvgPoint* point = shape.points; point; point = point->next) {
        PathPoint* anchor = PathPoint::NewAt(LPointF{point->x - request.viewX, point->y - request.viewY});
        if (!anchor)
            return 0;
        path.AddPoint(anchor, false, false);
        box.left = std::fmin(box.left, point->x);
        box.top = std::fmin(box.top, point->y);
        box.right = std::fmax(box.right, point->x);
        box.bottom = std::fmax(box.bottom, point->y);
    }
    if (auto fill = MakeSvgFillPaint(shape, box))
        record.SetFillPaint(fill.get());
    return AddSvgPen(record, path, request);
}

// One figure of a path flattened: its polygon, signed area and box.
struct SvgFigureShape {
    LArray<LPointF> points;
    double area = 0.0;
    LRectF box{};
};

bool InsideSvgPolygon(const LArray<LPointF>& polygon, LPointF point)
{
    bool inside = false;
    const uint32_t n = polygon.count;
    for (uint32_t i = 0, j = n - 1; i < n; j = i++) {
        const LPointF& a = polygon.items[i];
        const LPointF& b = polygon.items[j];
        if ((a.y > point.y) != (b.y > point.y) && point.x < (b.x - a.x) * (point.y - a.y) / (b.y - a.y) + a.x)
            inside = !inside;
    }
    return inside;
}

// The pen strokes a path's figures go to. A pen fills even-odd; an SVG fill is nonzero unless it says
// otherwise. Each figure joins the figure that encloses it most closely when it turns the other way (a
// hole, or an island in a hole: both rules agree there); one turning the same way (nonzero fills it
// twice over) starts a group of its own, and groups are shared out among pens (below), so that
// overlapping or repeated figures stay filled. Returns the pen of each figure; all 0 when one pen draws
// the path as it is.
std::vector<uint32_t> GroupSvgFiguresForNonzero(const std::vector<EditablePath*>& figures)
{
    const size_t n = figures.size();
    std::vector<uint32_t> pen(n, 0);
    if (n < 2)
        return pen;
    std::vector<SvgFigureShape> shapes(n);
    for (size_t i = 0; i < n; ++i) {
        LGdipPath outline;
        figures[i]->BuildGdipPath(outline);
        SvgFigureShape& shape = shapes[i];
        if (outline.GetFlatPoints(shape.points) < 3)
            continue;
        const LPointF* p = shape.points.items;
        const uint32_t count = shape.points.count;
        shape.box = LRectF{p[0].x, p[0].y, p[0].x, p[0].y};
        for (uint32_t k = 0; k < count; ++k) {
            const LPointF& q = p[(k + 1) % count];
            shape.area += (static_cast<double>(p[k].x) * q.y - static_cast<double>(q.x) * p[k].y) / 2.0;
            shape.box.left = std::fmin(shape.box.left, p[k].x);
            shape.box.top = std::fmin(shape.box.top, p[k].y);
            shape.box.right = std::fmax(shape.box.right, p[k].x);
            shape.box.bottom = std::fmax(shape.box.bottom, p[k].y);
        }
    }
    // Largest first, so that a figure's encloser is placed before it.
    std::vector<size_t> order(n);
    for (size_t i = 0; i < n; ++i)
        order[i] = i;
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t a, size_t b) { return std::fabs(shapes[a].area) > std::fabs(shapes[b].area); });
    std::vector<size_t> group(n);
    std::vector<LRectF> groupBoxes;
    std::vector<bool> groupClockwise;
    for (size_t at = 0; at < n; ++at) {
        const size_t i = order[at];
        const SvgFigureShape& shape = shapes[i];
        size_t parent = n;
        for (size_t before = 0; before < at && shape.points.count; ++before) {
            const size_t j = order[before];
            const SvgFigureShape& outer = shapes[j];
            if (!outer.points.count || outer.box.left > shape.box.left || outer.box.top > shape.box.top ||
                outer.box.right < shape.box.right || outer.box.bottom < shape.box.bottom)
                continue;
            if (!InsideSvgPolygon(outer.points, shape.points.items[0]) &&
                !InsideSvgPolygon(outer.points, LPointF{(shape.box.left + shape.box.right) / 2.0f,
                                                        (shape.box.top + shape.box.bottom) / 2.0f}))
                continue;
            if (parent == n || std::fabs(outer.area) < std::fabs(shapes[parent].area))
                parent = j;
        }
        if (parent != n && (shape.area > 0.0) != (shapes[parent].area > 0.0)) {
            group[i] = group[parent];
            continue;
        }
        group[i] = groupBoxes.size();
        groupBoxes.push_back(shape.box);
        groupClockwise.push_back(shape.area > 0.0);
    }
    // Groups share a pen unless they meet (by their boxes) one that turns the same way, whose overlap
    // nonzero fills and even-odd would empty; a group that meets one turning the other way goes to that
    // one's pen, where even-odd empties the overlap as nonzero does.
    struct PenGroup {
        LRectF box;
        bool clockwise;
    };
    std::vector<std::vector<PenGroup>> pens;
    std::vector<uint32_t> penOfGroup(groupBoxes.size(), 0);
    for (size_t g = 0; g < groupBoxes.size(); ++g) {
        const LRectF& box = groupBoxes[g];
        const bool clockwise = groupClockwise[g];
        size_t chosen = pens.size();
        bool chosenMeets = false;
        for (size_t p = 0; p < pens.size(); ++p) {
            bool sameWayMet = false, otherWayMet = false;
            for (const PenGroup& other : pens[p]) {
                const bool meets = !(box.right < other.box.left || other.box.right < box.left ||
                                     box.bottom < other.box.top || other.box.bottom < box.top);
                sameWayMet = sameWayMet || (meets && other.clockwise == clockwise);
                otherWayMet = otherWayMet || (meets && other.clockwise != clockwise);
            }
            if (sameWayMet || (chosen != pens.size() && (chosenMeets || !otherWayMet)))
                continue;
            chosen = p;
            chosenMeets = otherWayMet;
        }
        if (chosen == pens.size())
            pens.emplace_back();
        pens[chosen].push_back(PenGroup{box, clockwise});
        penOfGroup[g] = static_cast<uint32_t>(chosen);
    }
    // Pens are numbered in the order of their first figure.
    std::vector<uint32_t> renumber(pens.size(), UINT32_MAX);
    uint32_t next = 0;
    for (size_t i = 0; i < n; ++i) {
        uint32_t& number = renumber[penOfGroup[group[i]]];
        if (number == UINT32_MAX)
            number = next++;
        pen[i] = number;
    }
    return pen;
}

// A pen stroke (or several, see GroupSvgFiguresForNonzero) of the outline in set.path, given in the
// document's coordinates before the shape's transform.
int ConvertSvgOutline(const SvgShapeItem& shape, PathFigureSet& set, SvgImportRequest& request)
{
    set.path.Transform(shape.transform);
    set.path.Translate(-request.viewX, -request.viewY);
    if (const Project* project = request.project) {
        set.referenceWidth = project->width;
        set.referenceHeight = project->height;
    }
    LNullTaskContext task;
    if (set.ReadFigures(task) != 0)
        return 0;
    // The set holds its figures last first: take them in their order.
    std::vector<EditablePath*> figures;
    for (EditablePath* figure = set.figures; figure; figure = figure->next)
        figures.insert(figures.begin(), figure);
    if (figures.empty())
        return 0;
    const bool nonzeroFill = shape.fillRule == 0 && shape.fillPaint.kind != LPaint::KindNone;
    const std::vector<uint32_t> penOf =
            nonzeroFill ? GroupSvgFiguresForNonzero(figures) : std::vector<uint32_t>(figures.size(), 0);
    const bool onePen = *std::max_element(penOf.begin(), penOf.end()) == 0;
    int added = 0;
    for (uint32_t pen = 0;; ++pen) {
        EditablePath* first = nullptr;
        for (size_t i = 0; i < figures.size(); ++i) {
            if (penOf[i] != pen)
                continue;
            if (!first)
                first = figures[i];
            else if (!figures[i]->MovePointsTo(*first))
                return added;
        }
        if (!first)
            return added;
        PenProperties record = MakeSvgPenRecord(shape);
        if (!SvgShapeHasStroke(shape) || shape.strokePaint.colour.alpha < 255)
            record.fillClip = 0;
        if (SvgShapeHasGradientFill(shape)) {
            LGdipPath outline;
            first->BuildGdipPath(outline);
            if (auto fill = MakeSvgFillPaint(shape, onePen ? set.path.GetFlatBounds() : outline.GetFlatBounds()))
                record.SetFillPaint(fill.get());
        } else if (auto fill = MakeSvgFillPaint(shape, LRectF{})) {
            record.SetFillPaint(fill.get());
        }
        added += AddSvgPen(record, *first, request);
    }
}

int ConvertSvgPath(const SvgPathItem& shape, SvgImportRequest& request)
{
    PathFigureSet set;
    BuildPathFromSegments(shape, set.path);
    return ConvertSvgOutline(shape, set, request);
}

int ConvertSvgImage(const SvgImageItem& image, SvgImportRequest& request)
{
    const SvgImageElementMaker maker = g_svgImageMaker.load();
    if (!maker || !image.png || image.pngSize == 0)
        return 0;
    const uint64_t pixels = DeclaredPngPixels(image.png, image.pngSize);
    if (pixels == 0 || pixels > kSvgImportMaxImagePixels)
        return 0;
    LImage picture;
    if (LImage::LoadFromMemory(picture, image.png, image.pngSize, kMemoryImagePng) == 0 || !picture.IsValid())
        return 0;
    const float x = image.x.value - request.viewX;
    const float y = image.y.value - request.viewY;
    const LRectF box{x, y, x + image.width.value, y + image.height.value};
    return AddToFirstSvgLayer(maker(picture, box), request) ? 1 : 0;
}

uint32_t ReadPngHeaderWord(const uint8_t* bytes)
{
    return (static_cast<uint32_t>(bytes[0]) << 24) | (static_cast<uint32_t>(bytes[1]) << 16) |
           (static_cast<uint32_t>(bytes[2]) << 8) | bytes[3];
}

} // namespace

int ConvertSvgShape(const SvgItem& shape, SvgImportRequest& request)
{
    if (!request.project || !request.project->layers)
        return 0;
    switch (shape.kind) {
    case kSvgCircle: {
        const auto& circle = static_cast<const SvgCircleItem&>(shape);
        return ConvertSvgEllipse(circle, circle.cx.value, circle.cy.value, circle.r.value, circle.r.value, request);
    }
    case kSvgEllipse: {
        const auto& ellipse = static_cast<const SvgEllipseItem&>(shape);
        return ConvertSvgEllipse(ellipse, ellipse.cx.value, ellipse.cy.value, ellipse.rx.value, ellipse.ry.value,
                                 request);
    }
    case kSvgLine:
        return ConvertSvgLine(static_cast<const SvgLineItem&>(shape), request);
    case kSvgPolygon:
    case kSvgPolyline:
        return ConvertSvgPoints(static_cast<const SvgPointsItem&>(shape), request);
    case kSvgRectangle:
        return ConvertSvgRectangle(static_cast<const SvgRectItem&>(shape), request);
    case kSvgPath:
        return ConvertSvgPath(static_cast<const SvgPathItem&>(shape), request);
    case kSvgImage:
        return ConvertSvgImage(static_cast<const SvgImageItem&>(shape), request);
    case kSvgText:
        return ConvertSvgText(static_cast<const SvgTextItem&>(shape), request);
    default:
        return 0;
    }
}

GradientStyle BuildGradientFromSvgPaint(const LPaint& paint, int32_t unitsFlag, const LMatrix4& shapeTransform,
                                        const LRectF& bounds)
{
    GradientStyle gradient;
    gradient.Init(LPointF{0, 0}, LPointF{0, 0}, LColor{0xFFFFFFu, 255}, LColor{0, 255});
    const float w = bounds.right - bounds.left;
    const float h = bounds.bottom - bounds.top;
    LMatrix4 toCanvas = paint.matrix;
    toCanvas.Multiply(shapeTransform);
    // A degenerate box leaves the points where the paint puts them rather than dividing by zero.
    const float sw = w != 0.0f ? w : 1.0f;
    const float sh = h != 0.0f ? h : 1.0f;
    if (paint.kind == LPaint::KindLinear) {
        float x1 = paint.geometry[0], y1 = paint.geometry[1], x2 = paint.geometry[2], y2 = paint.geometry[3];
        if (unitsFlag == 0) {
            toCanvas.TransformPoint(x1, y1);
            toCanvas.TransformPoint(x2, y2);
        }
        gradient.start = LPointF{(x1 - bounds.left) / sw, (y1 - bounds.top) / sh};
        gradient.end = LPointF{(x2 - bounds.left) / sw, (y2 - bounds.top) / sh};
    } else if (paint.kind == LPaint::KindRadial) {
        gradient.radial = 1;
        float cx = paint.geometry[0], cy = paint.geometry[1];
        if (unitsFlag == 0) {
            toCanvas.TransformPoint(cx, cy);
            cx -= bounds.left;
            cy -= bounds.top;
        }
        gradient.start = LPointF{cx / sw, cy / sh};
    }
    const uint32_t count = paint.stopCount < paint.StopCapacity() ? paint.stopCount : paint.StopCapacity();
    for (uint32_t i = 0; i < count; ++i) {
        const float position = paint.stopPositions.items[i];
        const LColor colour = paint.stopColours[i];
        if (position == 0.0f) {
            // Every stop at 0 counts as the first.
            gradient.SetStopColour(0, colour);
        } else if (position == 1.0f) {
            gradient.SetStopColour(gradient.stopCount - 1, colour);
        } else if (position > 0.0f && position < 1.0f) {
            InsertGradientStop(gradient, position, colour);
        }
    }
    if (gradient.radial) {
        const uint32_t n = gradient.stopCount;
        for (uint32_t i = 0; i < n / 2; ++i) {
            const LColor colour = gradient.stopColours[i];
            gradient.stopColours[i] = gradient.stopColours[n - 1 - i];
            gradient.stopColours[n - 1 - i] = colour;
            const float position = gradient.stopPositions[i];
            gradient.stopPositions[i] = gradient.stopPositions[n - 1 - i];
            gradient.stopPositions[n - 1 - i] = position;
        }
        for (uint32_t i = 0; i < n; ++i)
            gradient.stopPositions[i] = 1.0f - gradient.stopPositions[i];
    }
    return gradient;
}

bool InsertGradientStop(GradientStyle& gradient, float position, LColor colour)
{
    if (position <= 0.0f)
        position = 0.01f;
    else if (position >= 1.0f)
        position = 0.99f;
    const uint32_t count = gradient.stopCount;
    if (count >= gradient.stopColours.count || count >= gradient.stopPositions.count) {
        // Grow, keeping the stops in use.
        std::vector<LColor> colours;
        std::vector<float> positions;
        for (uint32_t i = 0; i < count; ++i) {
            colours.push_back(gradient.stopColours[i]);
            positions.push_back(gradient.stopPositions[i]);
        }
        if (!gradient.ResizeStops(count * 2 + 2)) {
            gradient.stopCount = 0;
            return false;
        }
        for (uint32_t i = 0; i < count; ++i) {
            gradient.stopColours[i] = colours[i];
            gradient.stopPositions[i] = positions[i];
        }
    }
    uint32_t at = count;
    while (at > 0 && gradient.stopPositions[at - 1] > position)
        --at;
    for (uint32_t i = count; i > at; --i) {
        gradient.stopColours[i] = gradient.stopColours[i - 1];
        gradient.stopPositions[i] = gradient.stopPositions[i - 1];
    }
    gradient.stopColours[at] = colour;
    gradient.stopPositions[at] = position;
    gradient.stopCount = count + 1;
    return true;
}

bool AddSvgElementToFirstLayer(SvgImportRequest& request, Element* element)
{
    if (!element)
        return false;
    Project* project = request.project;
    if (!project || !project->layers) {
        delete element;
        return false;
    }
    if (!request.batching) {
        project->AddElement(element, project->layers, false, false, nullptr);
        return true;
    }
    element->SetUndoList(&project->history);
    element->next = nullptr;
    if (request.pendingTail)
        request.pendingTail->next = element;
    else
        request.pendingHead = element;
    request.pendingTail = element;
    return true;
}

void FlushSvgElements(SvgImportRequest& request)
{
    Element* head = request.pendingHead;
    request.pendingHead = request.pendingTail = nullptr;
    Project* project = request.project;
    if (!head || !project || !project->layers)
        return;
    // The layer links the first element (walking to its end once); the rest stay chained behind it.
    Element* rest = head->next;
    project->layers->AppendElement(head);
    head->next = rest;
    project->InvalidateComposite();
    project->history.RequestRecoveryCopy();
}

SvgImageElementMaker SetSvgImageElementMaker(SvgImageElementMaker maker)
{
    return g_svgImageMaker.exchange(maker);
}

uint64_t DeclaredPngPixels(const uint8_t* bytes, uint64_t size)
{
    static const uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    // Signature, then the IHDR chunk: length, type, width and height.
    if (!bytes || size < 24)
        return 0;
    for (int i = 0; i < 8; ++i) {
        if (bytes[i] != kSignature[i])
            return 0;
    }
    if (bytes[12] != 'I' || bytes[13] != 'H' || bytes[14] != 'D' || bytes[15] != 'R')
        return 0;
    return static_cast<uint64_t>(ReadPngHeaderWord(bytes + 16)) * ReadPngHeaderWord(bytes + 20);
}
