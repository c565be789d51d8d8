// The PDF export target's effects drawn as pictures: shape shadows computed around the shape, path and
// freehand shadows and brush-like operations rendered by page-size raster targets, and bevels.
#include "targets/pdf/PdfExportTarget.h"

#include "document/paths/RectangleGeometry.h"
#include "foundation/memory/LArray.h"
#include "foundation/system/SystemInfo.h"
#include "foundation/threads/LNullTaskContext.h"
#include "foundation/threads/LTaskContext.h"
#include "graphics/LGdipPath.h"
#include "graphics/LImageGraphics.h"
#include "graphics/LSolidBrush.h"
#include "imaging/ops/BandBlur.h"
#include "targets/pdf/PdfWriter.h"
#include "targets/raster/RasterTarget.h"

#include <cmath>
#include <memory>

namespace {

// Maps a shape point into the shadow image: t/2 + S x (p - corner) + 2B on each axis.
struct ShadowMapping {
    float scale;
    float originX, originY;
    float margin;
    LPointF Map(LPointF p) const { return LPointF{margin + scale * (p.x - originX), margin + scale * (p.y - originY)}; }
};

uint32_t ShadowPixel(const ShadowStyle& shadow, uint8_t alpha)
{
    const uint32_t c = shadow.colour;
    return (uint32_t(alpha) << 24) | ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
}

} // namespace

template <typename DrawSilhouette>
int PdfExportTarget::CastShadow(int* status, LTaskContext* task, const LRectF& box, float strokeWidth,
                                ShadowStyle* shadow, DrawSilhouette draw)
{
    if (!shadow || !m_writer)
        return *status = kDrawNotDrawn;
    const int32_t blur = shadow->GetBlurPixels(box.left, box.top, box.right, box.bottom);
    const float scale = (shadow->size + 100) / 100.0f;
    const float w = box.right - box.left;
    const float h = box.bottom - box.top;
    const float t = strokeWidth;
    const int width = int(std::lround(t)) + 4 * blur + int(std::lround(scale * w));
    const int height = int(std::lround(t)) + 4 * blur + int(std::lround(scale * h));
    LImage image;
    if (width <= 0 || height <= 0)
        return *status = kDrawNotDrawn;
    image.Create(0, width, height);
    if (!image.IsValid() || image.Fill(ShadowPixel(*shadow, 0)) != 0)
        return *status = kDrawNotDrawn;
    {
        LImageGraphics graphics(image);
        LSolidBrush brush;
        brush.FromColor(shadow->colour, shadow->alpha);
        const ShadowMapping mapping{scale, box.left, box.top, t / 2 + 2.0f * blur};
        draw(graphics, brush, mapping);
    }

    if (task && task->IsStopRequested())
        return *status = kDrawCancelled;
    if (task)
        task->SetProgress(0.1);
    LNullTaskContext quiet;
    BandBlurParams params;
    params.image = &image;
    params.radius = static_cast<uint32_t>(blur);
    params.workerCount = GetProcessorCount();
    params.passes = 3;
    const int blurred = RunBandWorkers(task ? *task : static_cast<LTaskContext&>(quiet), params);
    if (blurred != 0)
        return *status = blurred;
    int dx = int(std::lround(w * shadow->offsetX / 100.0f));
    int dy = int(std::lround(h * shadow->offsetY / 100.0f));
    if (shadow->size != 0) {
        dx -= int(std::lround(w * shadow->size / 100.0f / 2));
        dy -= int(std::lround(h * shadow->size / 100.0f / 2));
    }
    const float margin = float(std::lround(t / 2)) + 2.0f * blur;
    int placed = 0;
    DrawImage(&placed, task, &image, int(std::lround(box.left + dx - margin)), int(std::lround(box.top + dy - margin)),
              width, height);
    return *status = kDrawDone;
}

int PdfExportTarget::CastPolygonShadow(int* status, LTaskContext* task, LPointF* points, uint32_t count, LRectF* bounds,
                                       float strokeWidth, bool filled, ShadowStyle* shadow)
{
    if (!points || count < 2 || !bounds)
        return *status = kDrawNotDrawn;
    return CastShadow(status, task, *bounds, strokeWidth, shadow,
                      [&](LImageGraphics& graphics, LSolidBrush& brush, const ShadowMapping& mapping) {
                          LArray<LPointF> mapped;
                          if (!mapped.SetCount(count))
                              return;
                          for (uint32_t i = 0; i < count; ++i)
                              mapped[i] = mapping.Map(points[i]);
                          LGdipPath path;
                          path.AddLines(mapped.items, static_cast<int>(count));
                          path.CloseFigure();
                          if (filled)
                              graphics.FillPath(path, brush);
                          if (strokeWidth > 0)
                              graphics.StrokePath(brush, path, strokeWidth);
                      });
}

int PdfExportTarget::CastEllipseShadow(int* status, LTaskContext* task, LRectF* bounds, float strokeWidth, bool filled,
                                       ShadowStyle* shadow)
{
    if (!bounds)
        return *status = kDrawNotDrawn;
    const LRectF box = *bounds;
    return CastShadow(status, task, box, strokeWidth, shadow,
                      [&](LImageGraphics& graphics, LSolidBrush& brush, const ShadowMapping& mapping) {
                          const LPointF a = mapping.Map(LPointF{box.left, box.top});
                          const LPointF b = mapping.Map(LPointF{box.right, box.bottom});
                          LGdipPath path;
                          path.AddArc(a.x, a.y, b.x - a.x, b.y - a.y, 0, 360);
                          if (filled)
                              graphics.FillPath(path, brush);
                          if (strokeWidth > 0)
                              graphics.StrokePath(brush, path, strokeWidth);
                      });
}

int PdfExportTarget::CastRectShadow(int* status, LTaskContext* task, RectRecord* record)
{
    if (!record)
        return *status = kDrawNotDrawn;
    const LRectF box = record->bounds;
    const bool filled = record->fill != nullptr;
    return CastShadow(status, task, box, record->strokeWidth, record->shadow,
                      [&](LImageGraphics& graphics, LSolidBrush& brush, const ShadowMapping& mapping) {
                          const LPointF a = mapping.Map(LPointF{box.left, box.top});
                          const LPointF b = mapping.Map(LPointF{box.right, box.bottom});
                          LGdipPath path;
                          AddRectangleOutline(path, LRectF{a.x, a.y, b.x, b.y},
                                              EffectiveCornerRadius(box, record->cornerRadius) * mapping.scale);
                          path.CloseFigure();
                          if (filled)
                              graphics.FillPath(path, brush);
                          if (record->strokeWidth > 0)
                              graphics.StrokePath(brush, path, record->strokeWidth);
                      });
}

int PdfExportTarget::CastTextShadow(int* status, LTaskContext* task, const wchar_t* text, int fontSize, bool bold,
                                    bool italic, bool underline, const wchar_t* face, int alignment, LRectF box,
                                    ShadowStyle* shadow)
{
    if (!text || !shadow)
        return *status = kDrawNotDrawn;
    // The text at S times its size, in the shadow's colour, is the silhouette.
    const float scale = (shadow->size + 100) / 100.0f;
    LImage silhouette;
    const int rendered =
            RenderTextToImage(int(std::lround(fontSize * scale)), silhouette, text, bold, italic, underline, face,
                              alignment, int(std::lround(scale * (box.right - box.left))),
                              int(std::lround(scale * (box.bottom - box.top))), shadow->colour, shadow->alpha);
    if (rendered != kDrawDone || !silhouette.IsValid())
        return *status = kDrawNotDrawn;
    return CastShadow(status, task, box, 0, shadow,
                      [&](LImageGraphics& graphics, LSolidBrush&, const ShadowMapping& mapping) {
                          graphics.DrawImageAt(silhouette, mapping.margin, mapping.margin, 0);
                      });
}

// --- Operations rendered by a raster target of the page's size ---

int PdfExportTarget::CastPathShadow(int* status, LTaskContext* task, LGdipPath* path, float strokeWidth, bool filled,
                                    ShadowStyle* shadow, LRectF* bounds, LRectF* softnessBox)
{
    std::unique_ptr<RasterTarget> page(NewPageTarget(0));
    if (!page)
        return *status = kDrawNotDrawn;
    const int result = page->CastPathShadow(status, task, path, strokeWidth, filled, shadow, bounds, softnessBox);
    if (result == kDrawDone)
        PlacePageImage(*page);
    return *status = result;
}

int PdfExportTarget::CastFreehandShadow(int* status, LTaskContext* task, int tipType, CustomBrushStyle* style,
                                        PathPoint* points, float strokeWidth, bool filled, LPenStyle penStyle,
                                        ShadowStyle* shadow, LRectF* bounds, PressureSamples* pressure)
{
    std::unique_ptr<RasterTarget> page(NewPageTarget(0));
    if (!page)
        return *status = kDrawNotDrawn;
    const int result = page->CastFreehandShadow(status, task, tipType, style, points, strokeWidth, filled, penStyle,
                                                shadow, bounds, pressure);
    if (result == kDrawDone)
        PlacePageImage(*page);
    return *status = result;
}

int PdfExportTarget::BevelFreehandStroke(int* status, LTaskContext* task, int tipType, CustomBrushStyle* style,
                                         PathPoint* points, float strokeWidth, PaintValue stroke, float* bevelSize,
                                         LRectF* bounds, PressureSamples* pressure)
{
    std::unique_ptr<RasterTarget> page(NewPageTarget(0x00FFFFFF));
    if (!page)
        return *status = kDrawNotDrawn;
    const int result = page->BevelFreehandStroke(status, task, tipType, style, points, strokeWidth, stroke, bevelSize,
                                                 bounds, pressure);
    if (result == kDrawDone)
        PlacePageImage(*page);
    return *status = result;
}

int PdfExportTarget::BevelFreehandFill(int* status, LTaskContext* task, int tipType, PathPoint* points,
                                       float strokeWidth, PaintValue stroke, PaintValue* fill, LRectF* bounds,
                                       float* bevelSize, PressureSamples* pressure)
{
    std::unique_ptr<RasterTarget> page(NewPageTarget(0x00FFFFFF));
    if (!page)
        return *status = kDrawNotDrawn;
    const int result = page->BevelFreehandFill(status, task, tipType, points, strokeWidth, stroke, fill, bounds,
                                               bevelSize, pressure);
    if (result == kDrawDone)
        PlacePageImage(*page);
    return *status = result;
}

int PdfExportTarget::DrawCustomBrushStroke(int* status, LTaskContext* task, LGraphics* graphics,
                                           CustomBrushStyle* style, PathPoint* points, LRectF* bounds,
                                           PressureSamples* pressure)
{
    std::unique_ptr<RasterTarget> page(NewPageTarget(0x00FFFFFF));
    if (!page)
        return *status = kDrawNotDrawn;
    const int result = page->DrawCustomBrushStroke(status, task, graphics, style, points, bounds, pressure);
    if (result == kDrawDone)
        PlacePageImage(*page);
    return *status = result;
}

// --- Shape bevels: the bevel-and-emboss pass of the raster target is still to come; until it is, they
// are reported not drawn, as the raster target reports them. ---

int PdfExportTarget::BevelPolygon(int* status, LTaskContext*, float, PaintValue*, LPointF*, uint32_t, LRectF*, float*)
{
    return *status = kDrawNotDrawn;
}

int PdfExportTarget::BevelFilledPolygon(int* status, LTaskContext*, float, PaintValue*, PaintValue*, LPointF*, uint32_t,
                                        LRectF*, float*)
{
    return *status = kDrawNotDrawn;
}

int PdfExportTarget::BevelEllipse(int* status, LTaskContext*, float, PaintValue*, LRectF*, float*)
{
    return *status = kDrawNotDrawn;
}

int PdfExportTarget::BevelFilledEllipse(int* status, LTaskContext*, float, PaintValue*, PaintValue*, LRectF*, float*)
{
    return *status = kDrawNotDrawn;
}

int PdfExportTarget::BevelRect(int* status, LTaskContext*, RectRecord*)
{
    return *status = kDrawNotDrawn;
}

int PdfExportTarget::BevelFilledRect(int* status, LTaskContext*, RectRecord*)
{
    return *status = kDrawNotDrawn;
}

int PdfExportTarget::BevelText(int* status, LTaskContext*, const wchar_t*, int, bool, bool, bool, const wchar_t*, int,
                               LRectF, float*)
{
    return *status = kDrawNotDrawn;
}
