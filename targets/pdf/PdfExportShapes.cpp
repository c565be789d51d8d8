// The PDF export target's vector drawing: paints, polygons, ellipses, rectangles, lines, paths, pixel
// cells, images and text.
#include "targets/pdf/PdfExportTarget.h"

#include "document/paths/EditablePath.h"
#include "document/paths/LineDashPattern.h"
#include "document/paths/PathPoint.h"
#include "document/paths/RectangleGeometry.h"
#include "foundation/text/LFontDesc.h"
#include "foundation/threads/LTaskContext.h"
#include "graphics/LGdipPath.h"
#include "graphics/LPaint.h"
#include "targets/pdf/PdfWriter.h"
#include "targets/raster/RasterTarget.h"
#include "targets/svg/SvgWriting.h"

#include <cmath>
#include <memory>

namespace {

LRectF Grown(const LRectF& box, float by)
{
    return LRectF{box.left - by, box.top - by, box.right + by, box.bottom + by};
}

void SetPaintFromGradient(const GradientStyle& gradient, LPaint& paint, const LRectF& box)
{
    paint.InitEmpty();
    paint.kind = gradient.radial ? LPaint::KindRadial : LPaint::KindLinear;
    paint.SetStopCount(gradient.stopCount);
    for (uint32_t i = 0; i < paint.stopCount && i < gradient.stopPositions.count && i < gradient.stopColours.count;
         ++i) {
        paint.stopPositions.items[i] = gradient.stopPositions[i];
        // The gradient's overall alpha multiplies every stop, as the raster target draws it.
        LColor colour = gradient.stopColours.items[i];
        colour.alpha = static_cast<uint8_t>(colour.alpha * (gradient.alpha / 255.0f));
        paint.SetStopColor(i, colour);
    }
    const float w = box.right - box.left;
    const float h = box.bottom - box.top;
    paint.geometry[0] = box.left + w * gradient.start.x;
    paint.geometry[1] = box.top + h * gradient.start.y;
    if (gradient.radial) {
        paint.geometry[2] = w * gradient.radialWidthFactor;
        paint.geometry[3] = h * gradient.radialHeightFactor;
    } else {
        paint.geometry[2] = box.left + w * gradient.end.x;
        paint.geometry[3] = box.top + h * gradient.end.y;
    }
}

void PolygonFigure(LGdipPath& path, const LPointF* points, uint32_t count)
{
    path.AddLines(points, static_cast<int>(count));
    path.CloseFigure();
}

} // namespace

void AddShapeFigure(LGdipPath& path, const DrawnShape& shape, const LRectF& box, float cornerRadius)
{
    switch (shape.kind) {
    case DrawnShape::Kind::Polygon:
        PolygonFigure(path, shape.points, shape.count);
        break;
    case DrawnShape::Kind::Ellipse:
        path.AddArc(box.left, box.top, box.right - box.left, box.bottom - box.top, 0, 360);
        break;
    case DrawnShape::Kind::Rect:
        AddRectangleOutline(path, box, cornerRadius);
        path.CloseFigure();
        break;
    }
}

namespace {

bool Cancelled(LTaskContext* task)
{
    return task && task->IsStopRequested();
}

} // namespace

void PdfExportTarget::MakePaint(const PaintValue& value, const LRectF& box, LPaint& paint) const
{
    if (value.pattern && value.pattern->IsValid())
        paint.InitImage(*value.pattern);
    else if (value.IsGradient())
        SetPaintFromGradient(*value.gradient, paint, box);
    else
        paint.InitSolid(value.GetColour());
}

void PdfExportTarget::FillOutsideStroke(const LGdipPath& figure, const LPaint& fill, float strokeWidth,
                                        const PaintValue& stroke)
{
    if (strokeWidth > 1 && stroke.HasTransparency()) {
        // The fill stays out of the translucent stroke band: the region is the figure's grown bounds less
        // the band, clipped to the figure.
        LGdipPath band(figure);
        band.Widen(nullptr, strokeWidth);
        band.Reverse();
        LGdipPath region(band);
        const LRectF bounds = Grown(figure.GetFlatBounds(), 2);
        region.AddRectangle(bounds.left, bounds.top, bounds.right - bounds.left, bounds.bottom - bounds.top);
        region.SetWinding(true);
        m_writer->PushState(true);
        m_writer->ClipPath(figure);
        m_writer->FillPath(fill, region);
        m_writer->PopState(true);
    } else {
        m_writer->FillPath(fill, figure);
    }
}

int PdfExportTarget::StrokeShape(int* status, LTaskContext*, const DrawnShape& shape)
{
    const FillRecord* record = shape.record;
    const bool polygon = shape.kind == DrawnShape::Kind::Polygon;
    if (!record || (polygon && (!shape.points || shape.count < 2)) || record->strokeWidth < 1 || !m_writer)
        return *status = kDrawNotDrawn;
    LGdipPath figure;
    AddShapeFigure(figure, shape, record->bounds, shape.cornerRadius);
    // A polygon's paint spans its stroked figure; an ellipse's or a rectangle's its bounds grown by half
    // the stroke.
    const LRectF box = polygon ? figure.GetStrokeBounds(record->strokeWidth, nullptr)
                               : Grown(record->bounds, record->strokeWidth / 2);
    LPaint paint;
    MakePaint(record->stroke, box, paint);
    m_writer->StrokePath(paint, figure, record->strokeWidth);
    return *status = kDrawDone;
}

int PdfExportTarget::FillShape(int* status, LTaskContext*, const DrawnShape& shape)
{
    FillRecord* record = shape.record;
    if (!record || !record->fill || !m_writer)
        return *status = kDrawNotDrawn;
    if (shape.kind == DrawnShape::Kind::Polygon) {
        if (!shape.points || shape.count < 2)
            return *status = kDrawNotDrawn;
        LGdipPath figure;
        PolygonFigure(figure, shape.points, shape.count);
        const float half = record->strokeWidth / 2;
        const LRectF flat = figure.GetFlatBounds();
        LPaint fill;
        MakePaint(*record->fill, Grown(flat, -half), fill);
        FillOutsideStroke(figure, fill, record->strokeWidth, record->stroke);
        if (record->strokeWidth > 0) {
            LPaint stroke;
            MakePaint(record->stroke, Grown(flat, half), stroke);
            m_writer->StrokePath(stroke, figure, record->strokeWidth);
        }
        return *status = kDrawDone;
    }
    // An ellipse or a rectangle: the stroke first, then the fill up to the stroke's inner edge.
    const bool rect = shape.kind == DrawnShape::Kind::Rect;
    const LRectF& b = record->bounds;
    const float w = record->strokeWidth;
    const float radius = rect ? EffectiveCornerRadius(b, shape.cornerRadius) : 0;
    if (w > 0) {
        LGdipPath outer;
        AddShapeFigure(outer, shape, b, radius);
        LPaint stroke;
        MakePaint(record->stroke, Grown(b, w / 2), stroke);
        if (rect) {
            LPenStyle pen; // miter joins, limit 10
            m_writer->StrokePathStyled(stroke, outer, w, &pen);
        } else {
            m_writer->StrokePath(stroke, outer, w);
        }
    }
    const LRectF inner{b.left + w / 2, b.top + w / 2, b.right - w / 2, b.bottom - w / 2};
    LGdipPath path;
    AddShapeFigure(path, shape, inner, radius - w / 2 > 0 ? radius - w / 2 : 0);
    LPaint fill;
    MakePaint(*record->fill, inner, fill);
    m_writer->FillPath(fill, path);
    return *status = kDrawDone;
}

int PdfExportTarget::FillPixelCells(int* status, PixelCell* cells)
{
    for (PixelCell* cell = cells; cell; cell = cell->next) {
        LGdipPath square;
        square.AddRectangle(float(cell->x), float(cell->y), 1, 1);
        if (!DrawTracedPath(&square, LColor{cell->colour, cell->alpha}))
            return *status = kDrawNotDrawn;
    }
    return *status = kDrawDone;
}

bool PdfExportTarget::DrawTracedPath(LGdipPath* path, LColor colour)
{
    if (!path || !m_writer)
        return false;
    LPaint paint;
    m_writer->FillPath(paint.InitSolid(colour), *path);
    return true;
}

int PdfExportTarget::DrawLine(int* status, LTaskContext*, float width, PaintValue* paint, int startCap, int endCap,
                              int dashStyle, float x1, float y1, float x2, float y2)
{
    if (!paint || !m_writer)
        return *status = kDrawNotDrawn;
    LPenStyle pen;
    if (!ApplyLineDashToPen(dashStyle, pen))
        return *status = kDrawNotDrawn;
    LPaint colour;
    colour.InitSolid(paint->GetColour());
    std::unique_ptr<LGdipPath> startFigure(MakeLineCapPath(startCap, width, x1, y1, x2, y2));
    std::unique_ptr<LGdipPath> endFigure(MakeLineCapPath(endCap, width, x2, y2, x1, y1));
    if (endFigure)
        m_writer->FillPath(colour, *endFigure);
    if (startFigure)
        m_writer->FillPath(colour, *startFigure);
    auto ownCap = [](int kind) {
        return kind == LPenStyle::CapFlat || kind == LPenStyle::CapRound || kind == LPenStyle::CapTriangle;
    };
    if (!startFigure && ownCap(startCap))
        pen.startCap = startCap;
    if (!endFigure && ownCap(endCap))
        pen.endCap = endCap;
    LGdipPath line;
    line.AddLine(x1, y1, x2, y2);
    m_writer->StrokePathStyled(colour, line, width, &pen);
    return *status = kDrawDone;
}

int PdfExportTarget::FillPath(int* status, LTaskContext* task, LGdipPath* path, LColor strokeColour, float strokeWidth,
                              PaintValue* fill, float* bevelSize)
{
    if (!path || !m_writer)
        return *status = kDrawNotDrawn;
    if (Cancelled(task))
        return *status = kDrawCancelled;
    if (fill) {
        LPaint paint;
        MakePaint(*fill, path->GetStrokeBounds(strokeWidth, nullptr), paint);
        m_writer->FillPath(paint, *path);
    }
    LPaint stroke;
    m_writer->StrokePath(stroke.InitSolid(strokeColour), *path, strokeWidth);
    if (Cancelled(task))
        return *status = kDrawCancelled;
    if (bevelSize)
        return BevelPathFigures(status, task, *path, strokeColour, strokeWidth, fill, bevelSize);
    return *status = kDrawDone;
}

int PdfExportTarget::DrawFreehandStroke(int* status, LTaskContext* task, int tipType, PathPoint* points,
                                        StrokeRenderParams* params, PressureSamples* pressure)
{
    if (!params || !m_writer)
        return *status = kDrawNotDrawn;
    const float width = params->fill.strokeWidth;
    const bool textured = pressure != nullptr;
    const bool vector =
            width <= 1 || (tipType == 0 && params->fill.stroke.IsGradient()) || (tipType == 11 && !textured);
    if (!vector) {
        const bool raster = (tipType >= 0 && tipType <= 4) || (tipType >= 7 && tipType <= 9) || tipType == 11;
        if (!raster)
            return *status = kDrawNotDrawn;
        const LColor colour = params->fill.stroke.GetColour();
        std::unique_ptr<RasterTarget> page(NewPageTarget(((colour.colour & 0xFF) << 16) | (colour.colour & 0xFF00) |
                                                         ((colour.colour >> 16) & 0xFF)));
        if (!page)
            return *status = kDrawNotDrawn;
        const int result = page->DrawFreehandStroke(status, task, tipType, points, params, pressure);
        if (result == kDrawDone)
            PlacePageImage(*page);
        return *status = result;
    }
    BezierPath segments;
    SegmentsFromAnchors(points, segments);
    LGdipPath path;
    if (!BezierPath::FillGdipPath(path, segments.First()))
        return *status = kDrawDone;
    if (Cancelled(task))
        return *status = kDrawCancelled;
    LPenStyle pen = params->penStyle;
    if (tipType == 0) {
        pen.startCap = LPenStyle::CapRound;
        pen.endCap = LPenStyle::CapRound;
    }
    if (width > 0) {
        LPaint paint;
        MakePaint(params->fill.stroke, path.GetStrokeBounds(width, &pen), paint);
        m_writer->StrokePathStyled(paint, path, width, &pen);
    }
    return *status = kDrawDone;
}

int PdfExportTarget::FillFreehandShape(int* status, LTaskContext* task, PathPoint* points, float strokeWidth,
                                       PaintValue* stroke, PaintValue* fill, LRectF bounds, LPenStyle)
{
    if (!stroke || !fill || !m_writer)
        return *status = kDrawNotDrawn;
    BezierPath segments;
    SegmentsFromAnchors(points, segments);
    LGdipPath outline;
    if (!BezierPath::FillGdipPath(outline, segments.First()))
        return *status = kDrawNotDrawn;
    if (Cancelled(task))
        return *status = kDrawCancelled;
    outline.SetWinding(false);
    LPaint paint;
    MakePaint(*fill, bounds, paint);
    FillOutsideStroke(outline, paint, strokeWidth, *stroke);
    return *status = kDrawDone;
}

int PdfExportTarget::DrawImage(int* status, LTaskContext*, LImage* image, int x, int y, int width, int height)
{
    if (image && m_writer)
        m_writer->DrawImage(*image, x, y, width, height);
    return *status = kDrawDone;
}

int PdfExportTarget::DrawText(int* status, LTaskContext*, const wchar_t* text, int fontSize, bool bold, bool italic,
                              bool underline, const wchar_t* face, int alignment, FillRecord* record)
{
    if (!m_writer || !record)
        return *status = kDrawNotDrawn;
    m_writer->PushState(true);
    LFontDesc desc;
    desc.Set(face ? face : L"Arial", static_cast<float>(fontSize), LFontDesc::UnitPixels,
             (bold ? uint32_t(LFontDesc::StyleBold) : 0u) | (italic ? uint32_t(LFontDesc::StyleItalic) : 0u) |
                     (underline ? uint32_t(LFontDesc::StyleUnderline) : 0u));
    m_writer->SetFont(desc);
    // The text kinds hand their colour in the record's stroke, as the raster and SVG targets read it.
    m_writer->SetTextPaint(record->stroke.GetColour());
    const LRectF& b = record->bounds;
    PdfTextAlignment align;
    align.horizontal = alignment;
    m_writer->DrawTextBox(text, std::round(b.left), std::round(b.top), std::ceil(b.right - b.left) + 2,
                          std::ceil(b.bottom - b.top), align);
    m_writer->PopState(true);
    return *status = kDrawDone;
}
