// The PDF export target's effects drawn as pictures: shape shadows computed around the shape, path and
// freehand shadows and brush-like operations rendered by page-size raster targets, and bevels
// computed around the shape by the raster target's bevel pass.
#include "targets/pdf/PdfExportTarget.h"

#include "document/paths/EditablePath.h"
#include "document/paths/PathPoint.h"
#include "document/paths/RectangleGeometry.h"
#include "foundation/memory/LArray.h"
#include "foundation/system/SystemInfo.h"
#include "foundation/threads/LNullTaskContext.h"
#include "foundation/threads/LProgressRange.h"
#include "foundation/threads/LTaskContext.h"
#include "graphics/LGdipPath.h"
#include "graphics/LImageGraphics.h"
#include "graphics/LSolidBrush.h"
#include "imaging/ops/BandBlur.h"
#include "targets/pdf/PdfWriter.h"
#include "targets/raster/RasterBevelEmboss.h"
#include "targets/raster/RasterTarget.h"

#include <algorithm>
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
                                ShadowStyle* shadow, int32_t blurPixels, DrawSilhouette draw)
{
    if (!shadow || !m_writer)
        return *status = kDrawNotDrawn;
    const int32_t blur = blurPixels >= 0 ? blurPixels : shadow->GetBlurPixels(box.left, box.top, box.right, box.bottom);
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

int PdfExportTarget::CastShapeShadow(int* status, LTaskContext* task, const DrawnShape& shape)
{
    const bool polygon = shape.kind == DrawnShape::Kind::Polygon;
    if (!shape.bounds || (polygon && (!shape.points || shape.count < 2)))
        return *status = kDrawNotDrawn;
    const LRectF box = *shape.bounds;
    const float strokeWidth = shape.strokeWidth;
    return CastShadow(status, task, box, strokeWidth, shape.shadow, -1,
                      [&](LImageGraphics& graphics, LSolidBrush& brush, const ShadowMapping& mapping) {
                          LGdipPath path;
                          if (polygon) {
                              LArray<LPointF> mapped;
                              if (!mapped.SetCount(shape.count))
                                  return;
                              for (uint32_t i = 0; i < shape.count; ++i)
                                  mapped[i] = mapping.Map(shape.points[i]);
                              path.AddLines(mapped.items, static_cast<int>(shape.count));
                              path.CloseFigure();
                          } else {
                              const LPointF a = mapping.Map(LPointF{box.left, box.top});
                              const LPointF b = mapping.Map(LPointF{box.right, box.bottom});
                              const float radius = EffectiveCornerRadius(box, shape.cornerRadius) * mapping.scale;
                              AddShapeFigure(path, shape, LRectF{a.x, a.y, b.x, b.y}, radius);
                          }
                          if (shape.filled)
                              graphics.FillPath(path, brush);
                          if (strokeWidth > 0)
                              graphics.StrokePath(brush, path, strokeWidth);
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
    // A text's softness is its blur radius itself, as the raster target draws it.
    const int32_t blur = int32_t(std::min<uint32_t>(shadow->blur, 1000));
    return CastShadow(status, task, box, 0, shadow, blur,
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

// --- Bevels: the shape's silhouette in black on a transparent image around it, its bevel highlight
// (the raster target's bevel-and-emboss pass with a white light) placed over the shape. ---

namespace {

constexpr uint32_t kWhiteLight = 0x00FFFFFF;

// The highlight of the silhouette, computed into highlight on the progress range 0.1 to 0.8. A draw status.
int BevelHighlight(LTaskContext* task, LImage& silhouette, float bevelSize, LImage& highlight)
{
    if (task && task->IsStopRequested())
        return kDrawCancelled;
    if (task)
        task->SetProgress(0.1);
    LNullTaskContext quiet;
    LProgressRange range(task ? task : &quiet, 0.1, 0.7);
    const uint32_t light = kWhiteLight;
    BevelParams params;
    params.Init(&silhouette, &highlight, bevelSize, &light);
    return ApplyBevelEmboss(nullptr, &range, &params);
}

LColor Black()
{
    return LColor{0, 255};
}

} // namespace

template <typename DrawSilhouette>
int PdfExportTarget::BevelSilhouette(int* status, LTaskContext* task, const LRectF& box, float strokeWidth,
                                     const float* bevelSize, DrawSilhouette draw)
{
    if (!bevelSize || !m_writer)
        return *status = kDrawNotDrawn;
    const float b = *bevelSize;
    const float margin = std::max(b, 2 * strokeWidth);
    const double width = std::round(box.right - box.left + 2 * margin);
    const double height = std::round(box.bottom - box.top + 2 * margin);
    if (!(width >= 1 && height >= 1 && width <= 32768 && height <= 32768))
        return *status = kDrawNotDrawn;
    LImage silhouette;
    silhouette.Create(0, static_cast<int32_t>(width), static_cast<int32_t>(height));
    if (!silhouette.IsValid() || silhouette.Fill(0) != 0)
        return *status = kDrawNotDrawn;
    {
        LImageGraphics graphics(silhouette);
        if (!graphics.graphics)
            return *status = kDrawNotDrawn;
        graphics.TranslateTransform(margin - box.left, margin - box.top);
        LSolidBrush brush;
        brush.FromColor(Black());
        draw(graphics, brush);
    }
    LImage highlight;
    const int bevel = BevelHighlight(task, silhouette, b, highlight);
    if (bevel != kDrawDone)
        return *status = bevel;
    int placed = 0;
    DrawImage(&placed, task, &highlight, int(std::lround(box.left - margin)), int(std::lround(box.top - margin)),
              highlight.format.width, highlight.format.height);
    return *status = kDrawDone;
}

// The outline's silhouette is stroked; the filled shape's is filled, a polygon's with whole-pixel corners.
int PdfExportTarget::BevelShape(int* status, LTaskContext* task, const DrawnShape& shape)
{
    if (!shape.bounds || (shape.kind == DrawnShape::Kind::Polygon && (!shape.points || shape.count < 2)))
        return *status = kDrawNotDrawn;
    const LRectF box = *shape.bounds;
    const float strokeWidth = shape.strokeWidth;
    const bool filled = shape.slot == DrawnShape::Slot::FilledBevel;
    return BevelSilhouette(status, task, box, strokeWidth, shape.bevelSize,
                           [&](LImageGraphics& graphics, LSolidBrush& brush) {
                               LGdipPath path;
                               if (shape.kind == DrawnShape::Kind::Polygon && filled) {
                                   LArray<LPointF> whole;
                                   if (!whole.SetCount(shape.count))
                                       return;
                                   for (uint32_t i = 0; i < shape.count; ++i)
                                       whole[i] = LPointF{std::round(shape.points[i].x), std::round(shape.points[i].y)};
                                   path.AddLines(whole.items, static_cast<int>(shape.count));
                                   path.CloseFigure();
                               } else {
                                   AddShapeFigure(path, shape, box, EffectiveCornerRadius(box, shape.cornerRadius));
                               }
                               if (filled)
                                   graphics.FillPath(path, brush);
                               else if (strokeWidth > 0)
                                   graphics.StrokePath(brush, path, strokeWidth);
                           });
}

int PdfExportTarget::BevelText(int* status, LTaskContext* task, const wchar_t* text, int fontSize, bool bold,
                               bool italic, bool underline, const wchar_t* face, int alignment, LRectF box,
                               float* bevelSize)
{
    if (!text || !bevelSize || !m_writer)
        return *status = kDrawNotDrawn;
    const float b = *bevelSize;
    const long textWidth = std::lround(box.right - box.left);
    const long textHeight = std::lround(box.bottom - box.top);
    const long margin = std::max(0L, std::lround(b));
    if (textWidth <= 0 || textHeight <= 0 || textWidth > 32768 || textHeight > 32768 || margin > 32768)
        return *status = kDrawNotDrawn;

    // The text in opaque black on a transparent image of the text box's size.
    RasterTarget lettering(static_cast<int32_t>(textWidth), static_cast<int32_t>(textHeight));
    LImage* letters = lettering.GetImage();
    if (!letters || !letters->IsValid() || letters->Fill(0) != 0)
        return *status = kDrawNotDrawn;
    lettering.ApplyTransform();
    FillRecord record;
    record.bounds = LRectF{0, 0, float(textWidth), float(textHeight)};
    record.stroke = PaintValue::FromColour(Black());
    int drawn = 0;
    if (lettering.DrawText(&drawn, nullptr, text, fontSize, bold, italic, underline, face, alignment, &record) !=
        kDrawDone)
        return *status = kDrawNotDrawn;
    lettering.ApplyTransform();
    letters = lettering.GetImage();
    if (!letters || !letters->IsValid())
        return *status = kDrawNotDrawn;

    // Copied inside a margin of the bevel size, so the highlight has room around the letters.
    LImage silhouette;
    silhouette.Create(0, static_cast<int32_t>(textWidth + 2 * margin), static_cast<int32_t>(textHeight + 2 * margin));
    if (!silhouette.IsValid() || silhouette.Fill(0) != 0)
        return *status = kDrawNotDrawn;
    LImage::DrawOverPremultiplied(*letters, silhouette, static_cast<int32_t>(margin), static_cast<int32_t>(margin),
                                  static_cast<int32_t>(textWidth), static_cast<int32_t>(textHeight));
    LImage highlight;
    const int bevel = BevelHighlight(task, silhouette, b, highlight);
    if (bevel != kDrawDone)
        return *status = bevel;
    int placed = 0;
    DrawImage(&placed, task, &highlight, int(std::lround(box.left - b)), int(std::lround(box.top - b)),
              highlight.format.width, highlight.format.height);
    return *status = kDrawDone;
}

int PdfExportTarget::BevelPathFigures(int* status, LTaskContext* task, const LGdipPath& path, LColor strokeColour,
                                      float strokeWidth, PaintValue* fill, float* bevelSize)
{
    std::unique_ptr<RasterTarget> page(NewPageTarget(0));
    if (!page)
        return *status = kDrawNotDrawn;
    LNullTaskContext quiet;
    LTaskContext& context = task ? *task : static_cast<LTaskContext&>(quiet);
    PathFigureSet figures;
    figures.path = path;
    figures.referenceWidth = m_width;
    figures.referenceHeight = m_height;
    if (figures.ReadFigures(context) != 0)
        return *status = kDrawCancelled;
    uint32_t count = 0;
    for (EditablePath* figure = figures.figures; figure; figure = figure->next)
        ++count;
    // Each figure's cubics are bevelled as a pen fill of the stroke's colour and width.
    const double step = count ? 0.95 / count : 0.0;
    double progress = 0.05;
    for (EditablePath* figure = figures.figures; figure; figure = figure->next) {
        context.SetProgress(progress);
        LProgressRange range(&context, progress, step);
        LRectF bounds = figure->GetBounds(strokeWidth);
        int result = kDrawDone;
        page->BevelFreehandFill(&result, &range, 0, figure->First(), strokeWidth, PaintValue::FromColour(strokeColour),
                                fill, &bounds, bevelSize, nullptr);
        if (result != kDrawDone)
            return *status = result;
        progress += step;
    }
    PlacePageImage(*page);
    return *status = kDrawDone;
}
