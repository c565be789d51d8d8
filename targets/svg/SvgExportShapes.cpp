// Closed shapes (polygons, ellipses, rectangles) of the SVG export target with their outlines, fills,
// drop shadows and bevels; pixel-art cells, filled paths and images.
#include "targets/svg/SvgExportTarget.h"

#include "document/paths/PathPoint.h"
#include "foundation/memory/LMemory.h"
#include "foundation/text/LFormat.h"
#include "foundation/threads/LNullTaskContext.h"
#include "foundation/threads/LTaskContext.h"
#include "graphics/LGdipPath.h"
#include "imaging/LImage.h"
#include "targets/raster/RasterTarget.h"
#include "targets/svg/SvgWriting.h"

#include <new>

namespace {

void AppendPoints(LString& points, const LPointF* p, uint32_t count)
{
    for (uint32_t i = 0; i < count; ++i)
        points.Format(L"%d,%d ", SvgRound(p[i].x), SvgRound(p[i].y));
}

void SetBounds(LXmlNode* node, const LRectF& b)
{
    node->SetAttributeFormat(L"qib:bounds", L"%.3f,%.3f,%.3f,%.3f", b.left, b.top, b.right, b.bottom);
}

// The bounds of a polygon's points.
LRectF PointBounds(const LPointF* p, uint32_t count)
{
    LRectF b = {0, 0, 0, 0};
    for (uint32_t i = 0; i < count; ++i) {
        if (i == 0 || p[i].x < b.left)
            b.left = p[i].x;
        if (i == 0 || p[i].y < b.top)
            b.top = p[i].y;
        if (i == 0 || p[i].x > b.right)
            b.right = p[i].x;
        if (i == 0 || p[i].y > b.bottom)
            b.bottom = p[i].y;
    }
    return b;
}

// The segments of a GDI+ path as one segment list of kind 1: lines become straight cubics and closed
// figures are closed by a line back to their start.
void SegmentsFromGdipPath(const LGdipPath& path, BezierPath& out)
{
    LGdipPathIterator it(&path);
    LPointF current = {0, 0};
    LPointF figureStart = {0, 0};
    auto add = [&](LPointF a, LPointF b, LPointF c, LPointF d) {
        auto* s = static_cast<BezierSegment*>(LMalloc(sizeof(BezierSegment)));
        if (!s)
            return;
        s->Init();
        s->start = a;
        s->control1 = b;
        s->control2 = c;
        s->end = d;
        out.Append(s);
    };
    while (!it.AtEnd()) {
        const int type = it.GetSegmentType();
        const LPointF* p = it.CurrentPoints();
        if (type == 128) {
            if (current.x != figureStart.x || current.y != figureStart.y)
                add(current, current, figureStart, figureStart);
            current = figureStart;
        } else if (type == 0) {
            current = figureStart = p[0];
        } else if (type == 3) {
            add(current, p[0], p[1], p[2]);
            current = p[2];
        } else {
            add(current, current, p[0], p[0]);
            current = p[0];
        }
        it.Next();
    }
}

} // namespace

LXmlNode* SvgExportTarget::NewShape(ShapeKind kind, const LRectF& b, const LPointF* points, uint32_t count,
                                    float radius)
{
    LXmlNode* node = nullptr;
    switch (kind) {
    case ShapeKind::Polygon: {
        node = NewElement(L"polygon");
        if (node) {
            LString text;
            AppendPoints(text, points, count);
            node->SetAttribute(L"points", text.Text());
        }
        break;
    }
    case ShapeKind::Ellipse:
        node = NewElement(L"ellipse");
        if (node) {
            node->SetAttributeFormat(L"cx", L"%d", SvgRound((b.left + b.right) / 2));
            node->SetAttributeFormat(L"cy", L"%d", SvgRound((b.top + b.bottom) / 2));
            node->SetAttributeFormat(L"rx", L"%d", SvgRound((b.right - b.left) / 2));
            node->SetAttributeFormat(L"ry", L"%d", SvgRound((b.bottom - b.top) / 2));
        }
        break;
    case ShapeKind::Rect:
        node = NewElement(L"rect");
        if (node) {
            node->SetAttributeFormat(L"x", L"%d", SvgRound(b.left));
            node->SetAttributeFormat(L"y", L"%d", SvgRound(b.top));
            node->SetAttributeFormat(L"width", L"%d", SvgRound(b.right - b.left));
            node->SetAttributeFormat(L"height", L"%d", SvgRound(b.bottom - b.top));
            if (radius > 0)
                node->SetAttributeFormat(L"rx", L"%.2f", radius);
        }
        break;
    }
    return node;
}

void SvgExportTarget::AppendDefinition(LXmlNode* definition)
{
    if (!definition)
        return;
    AppendToContainer(definition);
    ++m_idCounter;
}

int SvgExportTarget::StrokeShape(int* status, ShapeKind kind, FillRecord* record, const LPointF* points, uint32_t count,
                                 float radius)
{
    if (!record || (kind == ShapeKind::Polygon && (!points || count == 0)))
        return *status = kDrawNotDrawn;
    LXmlNode* node = NewShape(kind, record->bounds, points, count, radius);
    if (!node)
        return *status = kDrawNotDrawn;
    LXmlNode* strokeGradient = SetStrokePaint(node, record->stroke);
    node->SetAttribute(L"fill-opacity", L"0");
    node->SetAttributeFormat(L"stroke-width", L"%d", SvgRound(record->strokeWidth));
    if (kind == ShapeKind::Polygon) {
        node->SetAttribute(L"stroke-miterlimit", L"10");
        SetBounds(node, record->bounds);
    }
    WriteEffectAttributes(*record, node);
    AppendToContainer(node);
    AppendDefinition(strokeGradient);
    return *status = kDrawDone;
}

int SvgExportTarget::FillShape(int* status, ShapeKind kind, FillRecord* record, const LPointF* points, uint32_t count,
                               float radius)
{
    if (!record || !record->fill || (kind == ShapeKind::Polygon && (!points || count == 0)))
        return *status = kDrawNotDrawn;
    const LRectF& b = record->bounds;
    const PaintValue& fill = *record->fill;
    const bool masked = record->stroke.HasTransparency() && record->strokeWidth > 1.0f;
    // The fill's pattern is anchored at the shape's top-left corner.
    const LRectF box = kind == ShapeKind::Polygon ? PointBounds(points, count) : b;

    LXmlNode* outline = NewShape(kind, b, points, count, radius);
    if (!outline)
        return *status = kDrawNotDrawn;
    LXmlNode* carrier = outline;
    LXmlNode* fillDefinition = nullptr;
    uint32_t maskNumber = 0;
    if (masked) {
        LXmlNode* geometry = NewShape(kind, b, points, count, radius);
        if (!geometry) {
            delete outline;
            return *status = kDrawNotDrawn;
        }
        maskNumber = MakeFillPathMask(*geometry, record->strokeWidth, LPenStyle());
        delete geometry;
    } else {
        bool ok = true;
        fillDefinition = SetFillPaint(outline, fill, box.left, box.top, ok);
        if (!ok) {
            delete outline;
            return *status = kDrawNotDrawn;
        }
    }
    LXmlNode* strokeGradient = SetStrokePaint(outline, record->stroke);
    if (!strokeGradient) {
        const LColor c = record->stroke.GetColour();
        outline->SetAttributeFormat(L"qib:colorstroke", L"rgba(%d,%d,%d,%d)", c.colour & 0xFF, (c.colour >> 8) & 0xFF,
                                    (c.colour >> 16) & 0xFF, c.alpha);
    }
    outline->SetAttributeFormat(L"stroke-width", L"%d", SvgRound(record->strokeWidth));
    if (kind == ShapeKind::Polygon) {
        outline->SetAttribute(L"stroke-miterlimit", L"10");
        SetBounds(outline, b);
    } else if (kind == ShapeKind::Rect) {
        SetBounds(outline, b);
        WriteEffectAttributes(*record, outline);
    }

    if (masked) {
        outline->SetAttribute(L"fill", L"none");
        LXmlNode* filled = NewShape(kind, b, points, count, radius);
        bool ok = filled != nullptr;
        if (filled)
            fillDefinition = SetFillPaint(filled, fill, box.left, box.top, ok);
        if (!ok) {
            delete filled;
            delete outline;
            delete strokeGradient;
            return *status = kDrawNotDrawn;
        }
        if (fill.pattern || fill.IsGradient()) {
            outline->SetAttribute(L"qib:penfill", filled->GetAttribute(L"fill", L""));
        } else {
            outline->SetAttributeFormat(L"qib:penfill", L"rgba(%d,%d,%d,%d)", fill.colour & 0xFF,
                                        (fill.colour >> 8) & 0xFF, (fill.colour >> 16) & 0xFF, fill.alpha);
        }
        AppendToContainer(outline);
        filled->SetAttributeFormat(L"mask", L"url(#fillpathmask%u)", maskNumber);
        filled->SetAttribute(L"qib:accessory", L"fillmask");
        if (kind == ShapeKind::Polygon)
            filled->SetAttributeFormat(L"id", L"fillpath%u", m_idCounter++);
        carrier = filled;
    }
    if (kind != ShapeKind::Rect)
        WriteEffectAttributes(*record, carrier);
    AppendToContainer(carrier);
    AppendDefinition(fillDefinition);
    AppendDefinition(strokeGradient);
    return *status = kDrawDone;
}

int SvgExportTarget::BevelShape(int* status, LTaskContext* task, ShapeKind kind, float strokeWidth, PaintValue* stroke,
                                PaintValue* fill, const LPointF* points, uint32_t count, const LRectF& bounds,
                                float radius, float* bevelSize)
{
    if (!bevelSize || !stroke || (kind == ShapeKind::Polygon && (!points || count == 0)))
        return *status = kDrawNotDrawn;
    LXmlNode* filter = MakeBevelFilter(*bevelSize);
    if (!filter)
        return *status = kDrawNotDrawn;
    if (task && task->IsStopRequested()) {
        delete filter;
        return *status = kDrawCancelled;
    }
    LXmlNode* node = NewShape(kind, bounds, points, count, radius);
    if (!node) {
        delete filter;
        return *status = kDrawNotDrawn;
    }
    SetSvgRgb(node, L"stroke", stroke->colour);
    SetSvgOpacity(node, L"stroke-opacity", stroke->alpha);
    node->SetAttribute(L"fill-opacity", L"0");
    node->SetAttributeFormat(L"filter", L"url(#filter%d)", m_lastFilterNumber);
    node->SetAttributeFormat(L"stroke-width", L"%d", SvgRound(strokeWidth));
    if (kind == ShapeKind::Polygon) {
        node->SetAttribute(L"stroke-miterlimit", L"10");
        SetBounds(node, bounds);
    }
    LXmlNode* gradient = nullptr;
    if (fill) {
        if (fill->IsGradient()) {
            gradient = NewElement(fill->gradient->radial ? L"radialGradient" : L"linearGradient");
            if (gradient) {
                gradient->SetAttributeFormat(L"id", L"grad%u", m_idCounter);
                WriteGradient(gradient, *fill->gradient);
                node->SetAttributeFormat(L"fill", L"url(#grad%d)", m_idCounter);
            }
        }
        if (!gradient) {
            SetSvgRgb(node, L"fill", fill->colour);
            SetSvgOpacity(node, L"fill-opacity", fill->alpha);
        }
    }
    AppendToContainer(node);
    AppendToContainer(filter);
    AppendDefinition(gradient);
    return *status = kDrawDone;
}

SvgExportTarget::ShapeKind SvgExportTarget::KindOf(const DrawnShape& shape)
{
    switch (shape.kind) {
    case DrawnShape::Kind::Ellipse:
        return ShapeKind::Ellipse;
    case DrawnShape::Kind::Rect:
        return ShapeKind::Rect;
    case DrawnShape::Kind::Polygon:
        break;
    }
    return ShapeKind::Polygon;
}

int SvgExportTarget::StrokeShape(int* status, LTaskContext*, const DrawnShape& shape)
{
    return StrokeShape(status, KindOf(shape), shape.record, shape.points, shape.count, shape.cornerRadius);
}

int SvgExportTarget::FillShape(int* status, LTaskContext*, const DrawnShape& shape)
{
    return FillShape(status, KindOf(shape), shape.record, shape.points, shape.count, shape.cornerRadius);
}

// A polygon without bounds takes its corners' bounds; an ellipse or rectangle without them is not drawn.
int SvgExportTarget::CastShapeShadow(int* status, LTaskContext* task, const DrawnShape& shape)
{
    ShadowStyle* shadow = shape.shadow;
    if (!shadow || (shape.kind != DrawnShape::Kind::Polygon && !shape.bounds))
        return *status = kDrawNotDrawn;
    const LRectF b = shape.bounds ? *shape.bounds : PointBounds(shape.points, shape.points ? shape.count : 0);
    // A rectangle's shadow is as opaque as its fill.
    const float alpha = shape.rect && shape.rect->fill ? shape.rect->fill->alpha / 255.0f : 1.0f;
    return CastShadow(status, task, shadow, b, shadow->GetBlurPixels(b.left, b.top, b.right, b.bottom), alpha);
}

int SvgExportTarget::BevelShape(int* status, LTaskContext* task, const DrawnShape& shape)
{
    if (shape.kind != DrawnShape::Kind::Polygon && !shape.bounds)
        return *status = kDrawNotDrawn;
    const LRectF b = shape.bounds ? *shape.bounds : PointBounds(shape.points, shape.points ? shape.count : 0);
    return BevelShape(status, task, KindOf(shape), shape.strokeWidth, shape.stroke, shape.fill, shape.points,
                      shape.count, b, shape.cornerRadius, shape.bevelSize);
}

int SvgExportTarget::FillPixelCells(int* status, PixelCell* cells)
{
    LNullTaskContext never;
    wchar_t number[32];
    FormatToBuffer(number, L"%lu", m_pixelArtCounter);
    for (PixelCell* cell = cells; cell; cell = cell->next) {
        LGdipPath square;
        AddUnitSquare(square, cell->x, cell->y);
        PaintValue fill = PaintValue::FromColour(LColor{cell->colour, cell->alpha});
        int drawn = kDrawDone;
        if (FillPath(&drawn, &never, &square, LColor{cell->colour, cell->alpha}, 0.0f, &fill, nullptr) != kDrawDone)
            return *status = kDrawNotDrawn;
        SetNodeAttribute(L"qib:stamp", L"pixel", nullptr, nullptr, 1);
        SetNodeAttribute(L"qib:pixelpathid", number, nullptr, nullptr, 1);
    }
    ++m_pixelArtCounter;
    return *status = kDrawDone;
}

int SvgExportTarget::FillPath(int* status, LTaskContext* task, LGdipPath* path, LColor strokeColour, float strokeWidth,
                              PaintValue* fill, float* bevelSize)
{
    if (!path)
        return *status = kDrawNotDrawn;
    LXmlNode* node = NewElement(L"path");
    if (!node)
        return *status = kDrawNotDrawn;
    SetSvgRgb(node, L"stroke", strokeColour.colour);
    node->SetAttributeFormat(L"stroke-width", L"%d", SvgRound(strokeWidth));
    SetSvgOpacity(node, L"stroke-opacity", strokeColour.alpha);
    node->SetAttribute(L"stroke-linecap", L"round");
    LXmlNode* definition = nullptr;
    if (fill && (fill->pattern || fill->IsGradient())) {
        const LRectF box = path->GetFlatBounds();
        bool ok = true;
        definition = SetFillPaint(node, *fill, box.left, box.top, ok);
        if (!ok) {
            delete node;
            return *status = kDrawNotDrawn;
        }
    } else if (fill && fill->alpha > 0) {
        SetSvgRgb(node, L"fill", fill->colour);
        SetSvgOpacity(node, L"fill-opacity", fill->alpha);
    } else {
        node->SetAttribute(L"fill", L"none");
    }
    LString d;
    {
        LGdipPathIterator it(path);
        while (!it.AtEnd()) {
            const int type = it.GetSegmentType();
            const LPointF* p = it.CurrentPoints();
            if (type == 128)
                d.Append(L" Z");
            else if (type == 0)
                d.Format(L" M%.1f,%.1f", p[0].x, p[0].y);
            else if (type == 3)
                d.Format(L" C%.1f,%.1f %.1f,%.1f %.1f,%.1f", p[0].x, p[0].y, p[1].x, p[1].y, p[2].x, p[2].y);
            else
                d.Format(L" L%.1f,%.1f", p[0].x, p[0].y);
            it.Next();
        }
    }
    node->SetAttribute(L"d", d.Text());
    if (task && task->IsStopRequested()) {
        delete node;
        delete definition;
        return *status = kDrawCancelled;
    }
    BezierPath segments;
    SegmentsFromGdipPath(*path, segments);
    LString value;
    AppendSvgSegmentList(value, segments.First());
    node->SetAttribute(L"qib:path", value.Text());
    AppendDefinition(definition);
    if (!bevelSize) {
        AppendToContainer(node);
        return *status = kDrawDone;
    }
    LXmlNode* filter = MakeBevelFilter(*bevelSize);
    LXmlNode* plain = new (std::nothrow) LXmlNode;
    if (plain) {
        plain->CopyFrom(*node);
        AppendToContainer(plain);
    }
    if (filter)
        node->SetAttributeFormat(L"filter", L"url(#filter%d)", m_lastFilterNumber);
    AppendToContainer(node);
    if (filter)
        AppendToContainer(filter);
    return *status = kDrawDone;
}

int SvgExportTarget::CastPathShadow(int* status, LTaskContext* task, LGdipPath* path, float, bool, ShadowStyle* shadow,
                                    LRectF* bounds, LRectF*)
{
    if (!shadow)
        return *status = kDrawNotDrawn;
    LRectF b = {0, 0, 0, 0};
    if (bounds)
        b = *bounds;
    else if (path)
        b = path->GetFlatBounds();
    return CastShadow(status, task, shadow, b, shadow->GetBlurPixels(b.left, b.top, b.right, b.bottom), 1.0f);
}

int SvgExportTarget::DrawImage(int* status, LTaskContext*, LImage* image, int x, int y, int width, int height)
{
    if (!image || !image->IsValid())
        return *status = kDrawNotDrawn;
    LXmlNode* node = NewElement(L"image");
    if (!node)
        return *status = kDrawNotDrawn;
    if (!SetImageReference(node, *image, m_embedImages, nullptr)) {
        delete node;
        return *status = kDrawNotDrawn;
    }
    node->SetAttribute(L"preserveAspectRatio", L"none");
    node->SetAttributeFormat(L"x", L"%d", x);
    node->SetAttributeFormat(L"y", L"%d", y);
    node->SetAttributeFormat(L"width", L"%dpx", width);
    node->SetAttributeFormat(L"height", L"%dpx", height);
    AppendToContainer(node);
    return *status = kDrawDone;
}

void SvgExportTarget::AttachSourceImage(LImage* image, int x, int y, int width, int height, int detail)
{
    if (!image || !image->IsValid())
        return;
    LXmlNode* node = NewElement(L"image");
    if (!node)
        return;
    if (!SetEmbeddedPng(node, *image)) {
        delete node;
        return;
    }
    node->SetAttribute(L"preserveAspectRatio", L"none");
    node->SetAttribute(L"visibility", L"hidden");
    node->SetAttributeFormat(L"x", L"%d", x);
    node->SetAttributeFormat(L"y", L"%d", y);
    node->SetAttributeFormat(L"width", L"%dpx", width);
    node->SetAttributeFormat(L"height", L"%dpx", height);
    node->SetAttributeFormat(L"qib:imgvectordetail", L"%d", detail);
    AppendToContainer(node);
}
