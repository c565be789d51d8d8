// The raster target's bevels: the shape's silhouette drawn opaque into an image of its box grown by a
// pad, its bevel highlight computed (ApplyBevelEmboss) and drawn over the shape.
#include "targets/raster/RasterTarget.h"

#include "document/drawing/DrawingRecords.h"
#include "document/paths/PathPoint.h"
#include "foundation/geometry/LNumeric.h"
#include "foundation/threads/LNullTaskContext.h"
#include "foundation/threads/LProgressRange.h"
#include "foundation/threads/TaskResult.h"
#include "graphics/LGdipPath.h"
#include "graphics/LImageGraphics.h"
#include "graphics/LPenStyle.h"
#include "graphics/LSolidBrush.h"
#include "imaging/LImage.h"
#include "imaging/PixelFormat.h"
#include "imaging/brush/CustomBrushStyle.h"
#include "targets/raster/RasterBevelEmboss.h"
#include "targets/raster/RasterBevelPass.h"
#include "targets/raster/RasterFreehandRender.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

int ReportBevel(int* status, int value)
{
    if (status)
        *status = value;
    return value;
}

constexpr uint32_t kWhite = 0x00FFFFFF;

LColor Opaque()
{
    return LColor{kWhite, 255};
}

// The closed polygon of the points.
void PolygonPath(LGdipPath& path, const LPointF* points, uint32_t count)
{
    path.AddLines(points, static_cast<int>(count));
    path.CloseFigure();
}

// The rectangle of the record's bounds, rounded by its corner radius clamped to half the smaller side.
void RectPath(LGdipPath& path, const RectRecord& record)
{
    const LRectF& b = record.bounds;
    const float r = std::min({record.cornerRadius, b.Width() / 2, b.Height() / 2});
    if (r > 0.0f)
        path.AddRoundedRect(b.left, b.top, b.Width(), b.Height(), r);
    else
        path.AddRectangle(b.left, b.top, b.Width(), b.Height());
    path.CloseFigure();
}

float ShapePad(float bevelSize, float strokeWidth)
{
    return std::max(bevelSize, strokeWidth * 2.0f);
}

bool GraphicsUsable(LImageGraphics* graphics)
{
    return graphics && graphics->graphics;
}

} // namespace

int RunBevelPass(LGraphics& onto, LTaskContext* task, const LRectF& box, float pad, float bevelSize,
                 const std::function<bool(LGraphics&)>& draw, bool report05, double offset, double length)
{
    const double width = std::ceil(box.Width() + 2.0 * pad), height = std::ceil(box.Height() + 2.0 * pad);
    if (!(width >= 1.0 && height >= 1.0 && width <= 32768.0 && height <= 32768.0))
        return kDrawNotDrawn;
    LImage silhouette;
    silhouette.Create(kPixelFormatBGRA32, static_cast<int32_t>(width), static_cast<int32_t>(height));
    if (!silhouette.IsValid() || silhouette.Fill(0) != kTaskDone)
        return kDrawNotDrawn;
    {
        LImageGraphics graphics(silhouette);
        if (!graphics.graphics)
            return kDrawNotDrawn;
        graphics.SetAntiAlias(true);
        graphics.TranslateTransform(pad - box.left, pad - box.top);
        if (!draw(graphics))
            return kDrawNotDrawn;
    }
    if (task && report05)
        task->SetProgress(0.05);
    LNullTaskContext none;
    LProgressRange range(task ? task : &none, offset, length);
    LImage highlight;
    const uint32_t light = kWhite;
    BevelParams params;
    params.Init(&silhouette, &highlight, bevelSize, &light);
    const int bevel = ApplyBevelEmboss(nullptr, &range, &params);
    if (bevel != kTaskDone)
        return bevel;
    onto.DrawImage(highlight, box.left - pad, box.top - pad, static_cast<float>(highlight.format.width),
                   static_cast<float>(highlight.format.height), 1.0f, LGraphics::QualityNearest);
    return kDrawDone;
}

int RasterTarget::BevelPolygon(int* status, LTaskContext* task, float strokeWidth, PaintValue*, LPointF* points,
                               uint32_t count, LRectF* bounds, float* bevelSize)
{
    if (!GraphicsUsable(m_graphics) || !points || count == 0 || !bounds || !bevelSize)
        return ReportBevel(status, kDrawNotDrawn);
    auto draw = [&](LGraphics& g) {
        LGdipPath path;
        PolygonPath(path, points, count);
        LSolidBrush brush;
        brush.FromColor(Opaque());
        if (strokeWidth > 0.0f)
            g.StrokePath(brush, path, strokeWidth);
        return true;
    };
    return ReportBevel(status, RunBevelPass(*m_graphics, task, *bounds, ShapePad(*bevelSize, strokeWidth), *bevelSize,
                                            draw, true, 0.05, 0.9));
}

int RasterTarget::BevelFilledPolygon(int* status, LTaskContext* task, float strokeWidth, PaintValue*, PaintValue*,
                                     LPointF* points, uint32_t count, LRectF* bounds, float* bevelSize)
{
    if (!GraphicsUsable(m_graphics) || !points || count == 0 || !bounds || !bevelSize)
        return ReportBevel(status, kDrawNotDrawn);
    auto draw = [&](LGraphics& g) {
        LGdipPath path;
        PolygonPath(path, points, count);
        LSolidBrush brush;
        brush.FromColor(Opaque());
        g.FillPath(path, brush);
        if (strokeWidth > 0.0f)
            g.StrokePath(brush, path, strokeWidth);
        return true;
    };
    return ReportBevel(status, RunBevelPass(*m_graphics, task, *bounds, ShapePad(*bevelSize, strokeWidth), *bevelSize,
                                            draw, true, 0.05, 0.9));
}

int RasterTarget::BevelEllipse(int* status, LTaskContext* task, float strokeWidth, PaintValue*, LRectF* bounds,
                               float* bevelSize)
{
    if (!GraphicsUsable(m_graphics) || !bounds || !bevelSize)
        return ReportBevel(status, kDrawNotDrawn);
    const LRectF box = *bounds;
    auto draw = [&](LGraphics& g) {
        LSolidBrush brush;
        brush.FromColor(Opaque());
        if (strokeWidth > 0.0f)
            g.DrawEllipse(brush, box.left, box.top, box.Width(), box.Height(), strokeWidth);
        return true;
    };
    return ReportBevel(status, RunBevelPass(*m_graphics, task, box, ShapePad(*bevelSize, strokeWidth), *bevelSize,
                                            draw, true, 0.05, 0.9));
}

int RasterTarget::BevelFilledEllipse(int* status, LTaskContext* task, float strokeWidth, PaintValue*,
                                     PaintValue* fill, LRectF* bounds, float* bevelSize)
{
    if (!GraphicsUsable(m_graphics) || !bounds || !bevelSize)
        return ReportBevel(status, kDrawNotDrawn);
    const LRectF box = *bounds;
    auto draw = [&](LGraphics& g) {
        LSolidBrush outline;
        outline.FromColor(Opaque());
        if (strokeWidth > 0.0f)
            g.DrawEllipse(outline, box.left, box.top, box.Width(), box.Height(), strokeWidth);
        LSolidBrush inside;
        inside.FromColor(LColor{kWhite, fill ? fill->alpha : static_cast<uint8_t>(255)});
        g.FillEllipse(box.left, box.top, box.Width(), box.Height(), inside);
        return true;
    };
    return ReportBevel(status, RunBevelPass(*m_graphics, task, box, ShapePad(*bevelSize, strokeWidth), *bevelSize,
                                            draw, true, 0.05, 0.9));
}

int RasterTarget::BevelRect(int* status, LTaskContext* task, RectRecord* record)
{
    if (!GraphicsUsable(m_graphics) || !record || !record->bevel)
        return ReportBevel(status, kDrawNotDrawn);
    const float w = record->strokeWidth;
    auto draw = [&](LGraphics& g) {
        LGdipPath path;
        RectPath(path, *record);
        LSolidBrush brush;
        brush.FromColor(Opaque());
        if (w > 0.0f)
            g.StrokePath(brush, path, w);
        return true;
    };
    return ReportBevel(status, RunBevelPass(*m_graphics, task, record->bounds, ShapePad(*record->bevel, w),
                                            *record->bevel, draw, true, 0.05, 0.9));
}

int RasterTarget::BevelFilledRect(int* status, LTaskContext* task, RectRecord* record)
{
    if (!GraphicsUsable(m_graphics) || !record || !record->bevel)
        return ReportBevel(status, kDrawNotDrawn);
    const float w = record->strokeWidth;
    auto draw = [&](LGraphics& g) {
        LGdipPath path;
        RectPath(path, *record);
        LSolidBrush brush;
        brush.FromColor(Opaque());
        g.FillPath(path, brush);
        if (w > 0.0f)
            g.StrokePath(brush, path, w);
        return true;
    };
    return ReportBevel(status, RunBevelPass(*m_graphics, task, record->bounds, ShapePad(*record->bevel, w),
                                            *record->bevel, draw, true, 0.05, 0.9));
}

int RasterTarget::BevelFreehandStroke(int* status, LTaskContext* task, int tipType, CustomBrushStyle* style,
                                      PathPoint* points, float strokeWidth, PaintValue stroke, float* bevelSize,
                                      LRectF* bounds, PressureSamples* pressure)
{
    if (!GraphicsUsable(m_graphics) || !points || !bounds || !bevelSize)
        return ReportBevel(status, kDrawNotDrawn);
    const float pad = ShapePad(*bevelSize, strokeWidth);
    LRectF box = *bounds;
    int rendered = kDrawDone;
    // The stroke rendered white through the renderer that draws it.
    auto draw = [&](LGraphics& g) {
        LNullTaskContext none;
        if (tipType == 12 && style) {
            rendered = DrawCustomBrushStroke(nullptr, &none, &g, style, points, bounds, pressure);
            return rendered == kDrawDone;
        }
        StrokeRenderParams params;
        params.fill.strokeWidth = strokeWidth;
        params.fill.bounds = box;
        params.fill.stroke = PaintValue::FromColour(LColor{kWhite, stroke.alpha});
        const bool smooth = strokeWidth == 1.0f || (tipType == 11 && !pressure);
        const bool stamped = (tipType >= 0 && tipType <= 4) || (tipType >= 7 && tipType <= 9) || tipType == 11;
        if (!smooth && !stamped) {
            rendered = kDrawNotDrawn;
            return false;
        }
        rendered = RenderFreehandStrokeOnto(g, &none, smooth, tipType == 0, tipType, points, params, pressure);
        return rendered == kDrawDone;
    };
    // The custom brush's stamps keep their colours: only their coverage makes the bevel.
    const int result = RunBevelPass(*m_graphics, task, box, pad, *bevelSize, draw, true, 0.1, 0.85);
    if (result != kDrawDone && rendered != kDrawDone)
        return ReportBevel(status, rendered);
    return ReportBevel(status, result);
}

int RasterTarget::BevelFreehandFill(int* status, LTaskContext* task, int tipType, PathPoint* points, float strokeWidth,
                                    PaintValue stroke, PaintValue* fill, LRectF* bounds, float* bevelSize,
                                    PressureSamples* pressure)
{
    if (!GraphicsUsable(m_graphics) || !points || !bounds || !bevelSize)
        return ReportBevel(status, kDrawNotDrawn);
    LNullTaskContext none;
    {
        LProgressRange first(task ? task : &none, 0.0, 0.25);
        auto draw = [&](LGraphics& g) {
            LSolidBrush brush;
            brush.FromColor(LColor{0, fill ? fill->alpha : static_cast<uint8_t>(255)});
            LGdipPath path;
            bool any = false;
            for (PathPoint* a = points; a; a = a->Next()) {
                PathPoint* b = a->Next();
                if (!b)
                    break;
                path.AddBezier(a->position, a->outgoing, b->incoming, b->position);
                any = true;
            }
            path.CloseFigure();
            if (any)
                g.FillPath(path, brush);
            return true;
        };
        const int result =
                RunBevelPass(*m_graphics, &first, *bounds, std::max(*bevelSize, 0.0f), *bevelSize, draw, true, 0.1, 0.85);
        if (result != kDrawDone)
            return ReportBevel(status, result);
    }
    if (strokeWidth >= 1.0f) {
        LProgressRange second(task ? task : &none, 0.25, 0.75);
        return BevelFreehandStroke(status, &second, tipType, nullptr, points, strokeWidth, stroke, bevelSize, bounds,
                                   pressure);
    }
    return ReportBevel(status, kDrawDone);
}

int RasterTarget::BevelText(int* status, LTaskContext*, const wchar_t*, int, bool, bool, bool, const wchar_t*, int,
                            LRectF, float*)
{
    // Not drawn by this target yet: status 2 tells the text element so.
    return ReportBevel(status, kDrawNotDrawn);
}
