// RasterTarget's plain drawing operations: polygons, ellipses, rectangles, pixel cells, lines, paths,
// traced paths, images and text, each drawn on the target's graphics with its transform and clip.
#include "targets/raster/RasterTarget.h"
#include "targets/raster/RasterBevelPass.h"

#include "document/drawing/DrawingRecords.h"
#include "document/records/PaintValue.h"
#include "document/paths/LineDashPattern.h"
#include "document/paths/PolygonGeometry.h"
#include "document/paths/RectangleGeometry.h"
#include "graphics/GdipFlat.h"
#include "graphics/LGdipPath.h"
#include "graphics/LImageGraphics.h"
#include "graphics/LSolidBrush.h"

#include <cfloat>
#include <cmath>
#include <memory>

namespace {

// A target whose GDI+ graphics could not be made draws nothing.
bool GraphicsReady(const LImageGraphics* graphics)
{
    return graphics && graphics->graphics;
}

int ReportShape(int* status, int value)
{
    if (status)
        *status = value;
    return value;
}

// Filled shapes with an outline of width w are filled a quarter unit under the outline's inner half.
float FillInset(float strokeWidth)
{
    return strokeWidth > 0.0f ? strokeWidth * 0.5f - 0.25f : 0.0f;
}

LRectF ShrunkBox(const LRectF& box, float by)
{
    return LRectF{box.left + by, box.top + by, box.right - by, box.bottom - by};
}

bool BoxHasArea(const LRectF& box)
{
    return box.Width() > 0.0f && box.Height() > 0.0f;
}

void AddClosedPolygon(LGdipPath& path, const LPointF* points, uint32_t count)
{
    path.AddLines(points, static_cast<int>(count));
    path.CloseFigure();
}

// Switches anti-aliasing off for one operation and puts the earlier smoothing back.
class AntiAliasOff {
public:
    AntiAliasOff(LGraphics& graphics, bool off) : m_graphics(graphics)
    {
        if (!off || GdipGetSmoothingMode(graphics.graphics, &m_saved) != Ok)
            return;
        m_active = true;
        graphics.SetAntiAlias(false);
    }
    ~AntiAliasOff()
    {
        if (!m_active)
            return;
        m_graphics.SetAntiAlias(m_saved == SmoothingModeAntiAlias || m_saved == SmoothingModeAntiAlias8x8 ||
                                m_saved == SmoothingModeHighQuality);
    }

private:
    LGraphics& m_graphics;
    SmoothingMode m_saved = SmoothingModeNone;
    bool m_active = false;
};

// The figure GDI+ outlines for an ellipse in the box (as LGraphics::DrawEllipse builds it).
void AddOutlinedEllipse(LGdipPath& path, const LRectF& box)
{
    path.AddEllipse(box.left + box.Width() / 2.0f, box.top + box.Height() / 2.0f, box.Width() / 2.0f,
                    box.Height() / 2.0f);
}

LPenStyle RoundCapsPen()
{
    LPenStyle style;
    style.InitWith(LPenStyle::CapRound, LPenStyle::CapRound, LPenStyle::JoinRound, 10.0f, LPenStyle::DashSolid);
    return style;
}

} // namespace

int RasterTarget::StrokePolygon(int* status, LTaskContext*, FillRecord* record, LPointF* points, uint32_t count)
{
    if (!GraphicsReady(m_graphics) || !record || !points)
        return ReportShape(status, kDrawNotDrawn);
    if (record->strokeWidth == 0.0f)
        return ReportShape(status, kDrawDone);
    LGdipPath path;
    AddClosedPolygon(path, points, count);
    std::unique_ptr<LBrushHolder> brush = MakeOwnedPaintBrush(record->stroke, record->bounds, false);
    if (brush && brush->GdipBrush())
        m_graphics->StrokePath(*brush, path, record->strokeWidth);
    else
        m_graphics->StrokePathColour(record->stroke.colour, path, record->strokeWidth);
    return ReportShape(status, kDrawDone);
}

int RasterTarget::FillPolygon(int* status, LTaskContext*, FillRecord* record, LPointF* points, uint32_t count)
{
    if (!GraphicsReady(m_graphics) || !record || !record->fill || !points)
        return ReportShape(status, kDrawNotDrawn);
    const float width = record->strokeWidth;
    LGdipPath outline;
    AddClosedPolygon(outline, points, count);
    LGdipPath inner;
    LArray<LPointF> inset;
    if (width > 0.0f && InsetPolygonPoints(points, count, width, inset))
        AddClosedPolygon(inner, inset.items, inset.count);
    else
        AddClosedPolygon(inner, points, count);
    if (std::unique_ptr<LBrushHolder> fill = MakeOwnedPaintBrush(*record->fill, record->bounds, true))
        m_graphics->FillPath(inner, *fill);
    if (width > 0.0f && record->stroke.alpha != 0) {
        std::unique_ptr<LBrushHolder> stroke = MakeOwnedPaintBrush(record->stroke, record->bounds, false);
        if (stroke && stroke->GdipBrush())
            m_graphics->StrokePath(*stroke, outline, width);
        else
            m_graphics->StrokePathColour(record->stroke.colour, outline, width);
    }
    return ReportShape(status, kDrawDone);
}

int RasterTarget::StrokeEllipse(int* status, LTaskContext*, FillRecord* record)
{
    if (!GraphicsReady(m_graphics) || !record)
        return ReportShape(status, kDrawNotDrawn);
    if (record->strokeWidth == 0.0f)
        return ReportShape(status, kDrawDone);
    const LRectF& box = record->bounds;
    if (!StrokeEllipseDirect(box, record->strokeWidth, record->stroke))
        if (std::unique_ptr<LBrushHolder> brush = MakeOwnedPaintBrush(record->stroke, box, false))
            m_graphics->DrawEllipse(*brush, box.left, box.top, box.Width(), box.Height(), record->strokeWidth);
    return ReportShape(status, kDrawDone);
}

int RasterTarget::FillEllipse(int* status, LTaskContext*, FillRecord* record)
{
    if (!GraphicsReady(m_graphics) || !record || !record->fill)
        return ReportShape(status, kDrawNotDrawn);
    const LRectF& box = record->bounds;
    const float width = record->strokeWidth;
    const LRectF inner = ShrunkBox(box, FillInset(width));
    // Plain colours go straight into the pixels when the state allows it.
    const PaintValue& paint = *record->fill;
    bool filled = !BoxHasArea(inner);
    if (!filled && !paint.IsGradient() && !paint.pattern) {
        LGdipPath figure;
        filled = figure.path &&
                 GdipAddPathEllipse(figure.path, inner.left, inner.top, inner.Width(), inner.Height()) == Ok &&
                 FillPathRegionDirect(figure, false, paint.GetColour());
    }
    if (!filled)
        if (std::unique_ptr<LBrushHolder> fill = MakeOwnedPaintBrush(paint, box, true))
            m_graphics->FillEllipse(inner.left, inner.top, inner.Width(), inner.Height(), *fill);
    if (width > 0.0f && !StrokeEllipseDirect(box, width, record->stroke))
        if (std::unique_ptr<LBrushHolder> stroke = MakeOwnedPaintBrush(record->stroke, box, false))
            m_graphics->DrawEllipse(*stroke, box.left, box.top, box.Width(), box.Height(), width);
    return ReportShape(status, kDrawDone);
}

bool RasterTarget::StrokeEllipseDirect(const LRectF& box, float width, const PaintValue& stroke)
{
    if (stroke.IsGradient())
        return false;
    LGdipPath figure;
    AddOutlinedEllipse(figure, box);
    return StrokeRegionDirect(figure, width, nullptr, stroke.GetColour());
}

int RasterTarget::StrokeRect(int* status, LTaskContext*, RectRecord* record)
{
    if (!GraphicsReady(m_graphics) || !record)
        return ReportShape(status, kDrawNotDrawn);
    const float width = record->strokeWidth;
    if (width == 0.0f)
        return ReportShape(status, kDrawDone);
    const LRectF& box = record->bounds;
    const float radius = EffectiveCornerRadius(box, record->cornerRadius);
    // A plain-colour ring on square corners, its hole a rectangle, goes straight into the pixels.
    const LRectF hole = ShrunkBox(box, width / 2.0f);
    if (radius == 0.0f && !record->stroke.IsGradient() && width >= 1.0f && BoxHasArea(hole) &&
        FillRectDirect(ShrunkBox(box, -width / 2.0f), &hole, record->stroke.GetColour()))
        return ReportShape(status, kDrawDone);
    std::unique_ptr<LBrushHolder> brush = MakeOwnedPaintBrush(record->stroke, box, false);
    if (!brush)
        return ReportShape(status, kDrawDone);
    if (radius > 0.0f) {
        LGdipPath path;
        path.AddRoundedRect(box.left, box.top, box.Width(), box.Height(), radius);
        const LPenStyle round = RoundCapsPen();
        m_graphics->StrokePath(*brush, path, width, &round);
    } else {
        m_graphics->DrawRectOutline(*brush, box.left, box.top, box.Width(), box.Height(), width);
    }
    return ReportShape(status, kDrawDone);
}

int RasterTarget::FillRect(int* status, LTaskContext*, RectRecord* record)
{
    if (!GraphicsReady(m_graphics) || !record)
        return ReportShape(status, kDrawNotDrawn);
    const LRectF& box = record->bounds;
    const float width = record->strokeWidth;
    const float radius = EffectiveCornerRadius(box, record->cornerRadius);
    const float inset = FillInset(width);

    // Plain colours on square corners go straight into the pixels when the state allows it.
    auto plainColour = [](const PaintValue& paint, bool allowPattern) {
        return !paint.IsGradient() && !(allowPattern && paint.pattern);
    };
    const PaintValue* fillPaint = record->fill;
    if (fillPaint && radius == 0.0f && plainColour(*fillPaint, true)) {
        const LRectF fillBox = ShrunkBox(box, inset);
        if (!BoxHasArea(fillBox) || FillRectDirect(fillBox, nullptr, fillPaint->GetColour()))
            fillPaint = nullptr;
    }
    // So do linear gradients of two stops.
    if (fillPaint && radius == 0.0f && fillPaint->IsGradient() && !fillPaint->pattern && fillPaint->gradient) {
        const LRectF fillBox = ShrunkBox(box, inset);
        if (!BoxHasArea(fillBox) || FillGradientRectDirect(fillBox, box, *fillPaint->gradient))
            fillPaint = nullptr;
    }
    if (fillPaint) {
        std::unique_ptr<LBrushHolder> fill = MakeOwnedPaintBrush(*fillPaint, box, true);
        const bool clearColour = !fillPaint->IsPattern() && !fillPaint->IsGradient() && fillPaint->alpha == 0;
        if (fill && radius > 0.0f && !clearColour) {
            // Under a see-through outline the fill stops at its inner half; under an opaque one it may
            // run to the bounds, where the outline covers it.
            const bool seeThrough = record->stroke.HasTransparency();
            const LRectF fillBox = seeThrough ? ShrunkBox(box, inset) : box;
            const float fillRadius = seeThrough ? radius - inset : radius;
            if (BoxHasArea(fillBox)) {
                LGdipPath path;
                if (fillRadius > 0.0f)
                    path.AddRoundedRect(fillBox.left, fillBox.top, fillBox.Width(), fillBox.Height(), fillRadius);
                else
                    path.AddRectangle(fillBox.left, fillBox.top, fillBox.Width(), fillBox.Height());
                m_graphics->FillPath(path, *fill);
            }
        } else if (fill) {
            const LRectF fillBox = ShrunkBox(box, inset);
            if (BoxHasArea(fillBox))
                m_graphics->FillRect(fillBox.left, fillBox.top, fillBox.Width(), fillBox.Height(), *fill);
        }
    }

    if (width > 0.0f && radius == 0.0f && plainColour(record->stroke, false) && box.Width() > 0.0f &&
        box.Height() > 0.0f) {
        const LRectF grown = ShrunkBox(box, -width / 2.0f);
        const LRectF hole = ShrunkBox(box, width / 2.0f);
        const bool covered = box.Width() < width && box.Height() < width;
        // A ring only where its hole is a rectangle of its own and the pen at least a pixel wide.
        if (covered && FillRectDirect(grown, nullptr, record->stroke.GetColour()))
            return ReportShape(status, kDrawDone);
        if (!covered && width >= 1.0f && BoxHasArea(hole) && FillRectDirect(grown, &hole, record->stroke.GetColour()))
            return ReportShape(status, kDrawDone);
    }

    if (width > 0.0f) {
        std::unique_ptr<LBrushHolder> stroke = MakeOwnedPaintBrush(record->stroke, box, false);
        if (!stroke)
            return ReportShape(status, kDrawDone);
        // An outline wider than the box on both sides covers it: drawn as one filled shape.
        const bool covered = box.Width() < width && box.Height() < width;
        const LRectF grown = ShrunkBox(box, -width / 2.0f);
        if (radius != 0.0f) {
            LGdipPath path;
            if (covered) {
                const float grownRadius = std::fmax(0.0f, width / 2.0f + radius);
                path.AddRoundedRect(grown.left, grown.top, grown.Width(), grown.Height(), grownRadius);
                m_graphics->FillPath(path, *stroke);
            } else {
                path.AddRoundedRect(box.left, box.top, box.Width(), box.Height(), radius);
                const LPenStyle round = RoundCapsPen();
                m_graphics->StrokePath(*stroke, path, width, &round);
            }
        } else if (covered) {
            m_graphics->FillRect(grown.left, grown.top, grown.Width(), grown.Height(), *stroke);
        } else {
            m_graphics->DrawRectOutline(*stroke, box.left, box.top, box.Width(), box.Height(), width);
        }
    }
    return ReportShape(status, kDrawDone);
}

int RasterTarget::FillPixelCells(int* status, PixelCell* cells)
{
    if (!GraphicsReady(m_graphics))
        return ReportShape(status, kDrawNotDrawn);
    // A whole-pixel square is the same pixel with or without anti-aliasing: written directly when
    // the state allows it.
    const PixelCell* rest = cells;
    while (rest && FillRectDirect(LRectF{float(rest->x), float(rest->y), float(rest->x) + 1.0f, float(rest->y) + 1.0f},
                                  nullptr, LColor{rest->colour, rest->alpha}))
        rest = rest->next;
    if (!rest)
        return ReportShape(status, kDrawDone);
    AntiAliasOff aliased(*m_graphics, true);
    LSolidBrush brush;
    for (const PixelCell* cell = rest; cell; cell = cell->next) {
        LGdipPath square;
        AddUnitSquare(square, cell->x, cell->y);
        brush.SetColor(LColor{cell->colour, cell->alpha});
        m_graphics->FillPath(square, brush);
    }
    return ReportShape(status, kDrawDone);
}

int RasterTarget::DrawLine(int* status, LTaskContext*, float width, PaintValue* paint, int startCap, int endCap,
                           int dashStyle, float x1, float y1, float x2, float y2)
{
    if (!GraphicsReady(m_graphics) || !paint)
        return ReportShape(status, kDrawNotDrawn);
    LPenStyle pen;
    if (!ApplyLineDashToPen(dashStyle, pen))
        return ReportShape(status, kDrawNotDrawn);
    std::unique_ptr<LGdipPath> startFigure(MakeLineCapPath(startCap, width, x1, y1, x2, y2));
    std::unique_ptr<LGdipPath> endFigure(MakeLineCapPath(endCap, width, x2, y2, x1, y1));
    auto ownCap = [](int kind) {
        return kind == LPenStyle::CapFlat || kind == LPenStyle::CapRound || kind == LPenStyle::CapTriangle;
    };
    if (!startFigure && ownCap(startCap))
        pen.startCap = startCap;
    if (!endFigure && ownCap(endCap))
        pen.endCap = endCap;
    // A plain-colour line of the pen's own caps goes straight into the pixels when the state allows it.
    if (!startFigure && !endFigure && !paint->IsGradient()) {
        LGdipPath figure;
        figure.AddLine(x1, y1, x2, y2);
        if (StrokeRegionDirect(figure, width, &pen, paint->GetColour()))
            return ReportShape(status, kDrawDone);
    }
    const bool straight = std::fabs(x1 - x2) <= FLT_EPSILON || std::fabs(y1 - y2) <= FLT_EPSILON;
    AntiAliasOff aliased(*m_graphics, straight);

    const float half = width / 2.0f;
    const LRectF box{std::fmin(x1, x2) - half, std::fmin(y1, y2) - half, std::fmax(x1, x2) + half,
                     std::fmax(y1, y2) + half};
    std::unique_ptr<LBrushHolder> brush = MakeOwnedPaintBrush(*paint, box, false);
    if (brush) {
        if (startFigure)
            m_graphics->FillPath(*startFigure, *brush);
        if (endFigure)
            m_graphics->FillPath(*endFigure, *brush);
        m_graphics->DrawLine(*brush, x1, y1, x2, y2, width, &pen);
    }
    return ReportShape(status, kDrawDone);
}

bool RasterTarget::DrawTracedPath(LGdipPath* path, LColor colour)
{
    if (!GraphicsReady(m_graphics))
        return false;
    if (!path)
        return true;
    LSolidBrush brush;
    brush.FromColor(colour);
    m_graphics->StrokePath(brush, *path, 1.0f);
    m_graphics->FillPath(*path, brush);
    return true;
}

int RasterTarget::FillPath(int* status, LTaskContext* task, LGdipPath* path, LColor strokeColour, float strokeWidth,
                           PaintValue* fill, float* bevelSize)
{
    if (!GraphicsReady(m_graphics) || !path)
        return ReportShape(status, kDrawNotDrawn);
    const LRectF bounds = path->GetFlatBounds();
    auto draw = [&](LGraphics& g) {
        if (fill) {
            if (std::unique_ptr<LBrushHolder> brush = MakeOwnedPaintBrush(*fill, bounds, true))
                g.FillPath(*path, *brush);
        }
        if (strokeWidth != 0.0f) {
            LSolidBrush brush;
            brush.FromColor(strokeColour);
            g.StrokePath(brush, *path, strokeWidth);
        }
        return true;
    };
    draw(*m_graphics);
    if (bevelSize) {
        // The same fill and outline make the silhouette of the bevel drawn over them.
        const float pad = std::max(*bevelSize, strokeWidth * 2.0f);
        return ReportShape(status, RunBevelPass(*m_graphics, task, bounds, pad, *bevelSize, draw, true, 0.05, 0.9));
    }
    return ReportShape(status, kDrawDone);
}

int RasterTarget::DrawImage(int* status, LTaskContext*, LImage* image, int x, int y, int width, int height)
{
    if (!GraphicsReady(m_graphics) || !image || !image->IsValid())
        return ReportShape(status, kDrawNotDrawn);
    m_graphics->DrawImage(*image, static_cast<float>(x), static_cast<float>(y), static_cast<float>(width),
                          static_cast<float>(height), 1.0f, LGraphics::QualityHighBicubic);
    return ReportShape(status, kDrawDone);
}

int RasterTarget::DrawText(int* status, LTaskContext*, const wchar_t* text, int fontSize, bool bold, bool italic,
                           bool underline, const wchar_t* face, int alignment, FillRecord* record)
{
    if (!GraphicsReady(m_graphics) || !record)
        return ReportShape(status, kDrawNotDrawn);
    LFontDesc font;
    font.Set(face ? face : L"", static_cast<float>(fontSize), LFontDesc::UnitWorld, 0);
    font.SetBold(bold);
    font.SetItalic(italic);
    font.SetUnderline(underline);
    m_graphics->SetFont(font);

    LSolidBrush brush;
    brush.FromColor(record->stroke.GetColour());
    LRectF layout = record->bounds;
    layout.right += static_cast<float>(fontSize);
    LTextFormat format;
    format.horizontalAlignment = alignment;
    m_graphics->DrawStringTypographic(layout, text ? text : L"", format, brush);
    return ReportShape(status, kDrawDone);
}
