// The raster target's drop shadows: the shape drawn in the shadow colour into a work image of its
// box (grown by the shadow's growth, a margin for the outline and room for the blur), blurred by the
// softness and drawn under the shape at the shadow's offset.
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
#include "targets/raster/RasterEffectBlur.h"
#include "targets/raster/RasterFreehandRender.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

int ReportShadow(int* status, int value)
{
    if (status)
        *status = value;
    return value;
}

// Work images beyond this many pixels a side are refused (status 2): no shadow is that large.
constexpr double kMaxShadowSide = 32768.0;

// The growth factor s of a shadow: (g + 100) / 100, 1 without growth.
float GrowthScale(const ShadowStyle& shadow)
{
    return shadow.size != 0 ? (shadow.size + 100) * 0.01f : 1.0f;
}

// Where the shadow image lands against the box's top-left: the offset in percent of the box, less
// half the growth so a grown shadow stays centred on the shape.
LPointF ShadowOffset(const ShadowStyle& shadow, float boxWidth, float boxHeight)
{
    double dx = std::round(shadow.offsetX * 0.01 * boxWidth);
    double dy = std::round(shadow.offsetY * 0.01 * boxHeight);
    if (shadow.size != 0) {
        dx -= std::round(shadow.size * 0.01 * boxWidth * 0.5);
        dy -= std::round(shadow.size * 0.01 * boxHeight * 0.5);
    }
    return {static_cast<float>(dx), static_cast<float>(dy)};
}

// A work image of the shadow colour at alpha 0 with its graphics (anti-aliased), or an invalid one.
struct ShadowImage {
    LImage image;
    bool Create(double width, double height, uint32_t colour)
    {
        width = std::ceil(width), height = std::ceil(height);
        if (!(width >= 1.0 && height >= 1.0 && width <= kMaxShadowSide && height <= kMaxShadowSide))
            return false;
        image.Create(kPixelFormatBGRA32, static_cast<int32_t>(width), static_cast<int32_t>(height));
        if (!image.IsValid())
            return false;
        const uint32_t pixel = (colour & 0xFF) << 16 | (colour & 0xFF00) | (colour >> 16 & 0xFF);
        return image.Fill(pixel) == kTaskDone;
    }
};

// Steps 4 to 7 of every shadow: progress, the blur on its sub-range, the stop check, the image drawn
// at (x, y) of the target.
int FinishShadow(LGraphics& onto, LTaskContext* task, LImage& work, float radius, float x, float y,
                 double blurOffset, double blurLength)
{
    if (task)
        task->SetProgress(blurOffset);
    const int blurred = BlurEffectImage(work, radius, task, blurOffset, blurLength);
    if (blurred != kTaskDone)
        return blurred;
    if (task && task->IsStopRequested())
        return kDrawCancelled;
    onto.DrawImage(work, x, y, static_cast<float>(work.format.width), static_cast<float>(work.format.height), 1.0f,
                   LGraphics::QualityNearest);
    return kDrawDone;
}

// The smallest corner angle of the closed polygon (law of cosines); pi when it has none.
double SharpestCorner(const LPointF* points, uint32_t count)
{
    double sharpest = 3.14159265358979;
    for (uint32_t i = 0; i < count && count >= 3; ++i) {
        const LPointF p = points[i], a = points[(i + count - 1) % count], b = points[(i + 1) % count];
        const double la = std::hypot(p.x - a.x, p.y - a.y), lb = std::hypot(p.x - b.x, p.y - b.y);
        const double lc = std::hypot(a.x - b.x, a.y - b.y);
        if (!(la > 0.0) || !(lb > 0.0))
            continue;
        const double cosine = std::clamp((la * la + lb * lb - lc * lc) / (2.0 * la * lb), -1.0, 1.0);
        sharpest = std::min(sharpest, std::acos(cosine));
    }
    return sharpest;
}

} // namespace

int RasterTarget::CastPolygonShadow(int* status, LTaskContext* task, LPointF* points, uint32_t count, LRectF* bounds,
                                    float strokeWidth, bool filled, ShadowStyle* shadow)
{
    if (!m_graphics || !m_graphics->graphics || !points || count == 0 || !bounds || !shadow)
        return ReportShadow(status, kDrawNotDrawn);
    const LRectF box = *bounds;
    const float f = static_cast<float>(shadow->GetBlurPixels(box.left, box.top, box.right, box.bottom));
    const float s = GrowthScale(*shadow);
    const float w = strokeWidth > 0.0f ? strokeWidth : 0.0f;
    // The miter of the sharpest corner reaches beyond the box; a corner-less outline only by w / 2.
    const double theta = SharpestCorner(points, count);
    const double sine = std::sin(theta);
    const double m = (sine > 1e-6 ? w / 2.0 / sine + w / 2.0 / std::tan(theta) : w / 2.0) * s;
    ShadowImage work;
    if (!work.Create(box.Width() * s + 2 * m + 4 * f, box.Height() * s + 2 * m + 4 * f, shadow->colour))
        return ReportShadow(status, kDrawNotDrawn);
    {
        LImageGraphics graphics(work.image);
        if (!graphics.graphics)
            return ReportShadow(status, kDrawNotDrawn);
        graphics.SetAntiAlias(true);
        std::vector<LPointF> moved(count);
        for (uint32_t i = 0; i < count; ++i)
            moved[i] = {static_cast<float>((points[i].x - box.left) * s + m + 2 * f),
                        static_cast<float>((points[i].y - box.top) * s + m + 2 * f)};
        LGdipPath path;
        path.AddLines(moved.data(), static_cast<int>(count));
        path.CloseFigure();
        LSolidBrush brush;
        brush.FromColor(LColor{shadow->colour, shadow->alpha});
        if (filled)
            graphics.FillPath(path, brush);
        if (w > 0.0f)
            graphics.StrokePath(brush, path, w);
    }
    const LPointF d = ShadowOffset(*shadow, box.Width(), box.Height());
    const float x = static_cast<float>(box.left + d.x - m - 2 * f), y = static_cast<float>(box.top + d.y - m - 2 * f);
    return ReportShadow(status, FinishShadow(*m_graphics, task, work.image, f, x, y, 0.5, 0.5));
}

int RasterTarget::CastEllipseShadow(int* status, LTaskContext* task, LRectF* bounds, float strokeWidth, bool filled,
                                    ShadowStyle* shadow)
{
    if (!m_graphics || !m_graphics->graphics || !bounds || !shadow)
        return ReportShadow(status, kDrawNotDrawn);
    const LRectF box = *bounds;
    const float f = static_cast<float>(shadow->GetBlurPixels(box.left, box.top, box.right, box.bottom));
    const float s = GrowthScale(*shadow);
    const float w = strokeWidth > 0.0f ? strokeWidth : 0.0f;
    const float margin = static_cast<float>(RoundFloat(w / 2.0f));
    const float sw = box.Width() * s, sh = box.Height() * s;
    ShadowImage work;
    if (!work.Create(sw + 2 * margin + 4 * f, sh + 2 * margin + 4 * f, shadow->colour))
        return ReportShadow(status, kDrawNotDrawn);
    {
        LImageGraphics graphics(work.image);
        if (!graphics.graphics)
            return ReportShadow(status, kDrawNotDrawn);
        graphics.SetAntiAlias(true);
        LSolidBrush brush;
        brush.FromColor(LColor{shadow->colour, shadow->alpha});
        if (filled) {
            // The fill covers the outline too: the ellipse of the box grown by half the width.
            const float left = static_cast<float>(RoundFloat(2 * f)), top = left;
            const float right = static_cast<float>(RoundFloat(2 * f + sw + w));
            const float bottom = static_cast<float>(RoundFloat(2 * f + sh + w));
            graphics.FillEllipse(left, top, right - left, bottom - top, brush);
        } else if (w > 0.0f) {
            graphics.DrawEllipse(brush, 2 * f + w / 2, 2 * f + w / 2, sw, sh, w);
        }
    }
    const LPointF d = ShadowOffset(*shadow, box.Width(), box.Height());
    return ReportShadow(status, FinishShadow(*m_graphics, task, work.image, f, box.left + d.x - margin - 2 * f,
                                             box.top + d.y - margin - 2 * f, 0.5, 0.5));
}

int RasterTarget::CastRectShadow(int* status, LTaskContext* task, RectRecord* record)
{
    if (!m_graphics || !m_graphics->graphics || !record || !record->shadow)
        return ReportShadow(status, kDrawNotDrawn);
    const ShadowStyle& shadow = *record->shadow;
    const LRectF box = record->bounds;
    const float f = static_cast<float>(shadow.GetBlurPixels(box.left, box.top, box.right, box.bottom));
    const float s = GrowthScale(shadow);
    const float w = record->strokeWidth > 0.0f ? record->strokeWidth : 0.0f;
    const float sw = box.Width() * s, sh = box.Height() * s;
    const float roundW = static_cast<float>(RoundFloat(w));
    // The rectangle's blur room is 4f on each side.
    ShadowImage work;
    if (!work.Create(RoundFloat(sw) + 8 * f + roundW, RoundFloat(sh) + 8 * f + roundW, shadow.colour))
        return ReportShadow(status, kDrawNotDrawn);
    const float r = record->cornerRadius > 0.0f ? std::min({record->cornerRadius, sw / 2, sh / 2}) : 0.0f;
    {
        LImageGraphics graphics(work.image);
        if (!graphics.graphics)
            return ReportShadow(status, kDrawNotDrawn);
        graphics.SetAntiAlias(true);
        LSolidBrush brush;
        brush.FromColor(LColor{shadow.colour, shadow.alpha});
        LGdipPath path;
        if (record->fill) {
            if (r > 0.0f)
                path.AddRoundedRect(4 * f, 4 * f, sw + w, sh + w, r + w / 2);
            else
                path.AddRectangle(4 * f, 4 * f, sw + w, sh + w);
            path.CloseFigure();
            graphics.FillPath(path, brush);
        } else if (w > 0.0f) {
            if (r > 0.0f)
                path.AddRoundedRect(4 * f + w / 2, 4 * f + w / 2, sw, sh, r);
            else
                path.AddRectangle(4 * f + w / 2, 4 * f + w / 2, sw, sh);
            path.CloseFigure();
            LPenStyle pen;
            pen.lineJoin = r > 0.0f ? LPenStyle::JoinRound : LPenStyle::JoinMiter;
            graphics.StrokePath(brush, path, w, &pen);
        }
    }
    const LPointF d = ShadowOffset(shadow, box.Width(), box.Height());
    const float half = static_cast<float>(RoundFloat(w / 2));
    return ReportShadow(status, FinishShadow(*m_graphics, task, work.image, f, box.left + d.x - half - 4 * f,
                                             box.top + d.y - half - 4 * f, 0.5, 0.5));
}

int RasterTarget::CastPathShadow(int* status, LTaskContext* task, LGdipPath* path, float strokeWidth, bool filled,
                                 ShadowStyle* shadow, LRectF* bounds, LRectF* softnessBox)
{
    if (!m_graphics || !m_graphics->graphics || !path || !shadow || !bounds)
        return ReportShadow(status, kDrawNotDrawn);
    const LRectF box = *bounds;
    const LRectF soft = softnessBox ? *softnessBox : box;
    const float f = static_cast<float>(shadow->GetBlurPixels(soft.left, soft.top, soft.right, soft.bottom));
    const float s = GrowthScale(*shadow);
    const float w = strokeWidth;
    const float m = static_cast<float>(RoundFloat(std::fabs(w) / 2)) + 2 * f;
    ShadowImage work;
    if (!work.Create(RoundFloat(box.Width() * s) + 4 * f + RoundFloat(std::fabs(w)),
                     RoundFloat(box.Height() * s) + 4 * f + RoundFloat(std::fabs(w)), shadow->colour))
        return ReportShadow(status, kDrawNotDrawn);
    {
        LImageGraphics graphics(work.image);
        if (!graphics.graphics)
            return ReportShadow(status, kDrawNotDrawn);
        graphics.SetAntiAlias(true);
        // The translation first, then the scale: the margin scales with the shape.
        graphics.ScaleTransform(s, s);
        graphics.TranslateTransform(m - box.left, m - box.top);
        LSolidBrush brush;
        brush.FromColor(LColor{shadow->colour, shadow->alpha});
        if (filled)
            graphics.FillPath(*path, brush);
        if (w != 0.0f)
            graphics.StrokePath(brush, *path, std::fabs(w));
    }
    const LPointF d = ShadowOffset(*shadow, box.Width(), box.Height());
    return ReportShadow(status,
                        FinishShadow(*m_graphics, task, work.image, f, box.left + d.x - m, box.top + d.y - m, 0.5, 0.5));
}

int RasterTarget::CastFreehandShadow(int* status, LTaskContext* task, int tipType, CustomBrushStyle* style,
                                     PathPoint* points, float strokeWidth, bool filled, LPenStyle penStyle,
                                     ShadowStyle* shadow, LRectF* bounds, PressureSamples* pressure)
{
    if (!m_graphics || !m_graphics->graphics || !points || !shadow || !bounds)
        return ReportShadow(status, kDrawNotDrawn);
    const bool tipStamps = tipType == 1 || tipType == 2 || tipType == 3 || tipType == 7 || tipType == 9;
    const bool round = tipType == 0 || tipType == 8 || tipType == 11;
    const bool custom = tipType == 12 && style;
    if (strokeWidth > 0.0f && !tipStamps && !round && !custom)
        return ReportShadow(status, kDrawNotDrawn);
    const LRectF box = *bounds;
    const float f = static_cast<float>(shadow->GetBlurPixels(box.left, box.top, box.right, box.bottom));
    const float s = GrowthScale(*shadow);
    const float w = strokeWidth > 0.0f ? strokeWidth : 0.0f;
    const float m = static_cast<float>(RoundFloat(w / 2)) + 2 * f;
    ShadowImage work;
    if (!work.Create(RoundFloat((box.Width() + 2 * w) * s) + 4 * f, RoundFloat((box.Height() + 2 * w) * s) + 4 * f,
                     shadow->colour))
        return ReportShadow(status, kDrawNotDrawn);
    LNullTaskContext none;
    {
        LImageGraphics graphics(work.image);
        if (!graphics.graphics)
            return ReportShadow(status, kDrawNotDrawn);
        graphics.SetAntiAlias(true);
        graphics.ScaleTransform(s, s);
        graphics.TranslateTransform(m - box.left, m - box.top);
        if (w > 0.0f) {
            LProgressRange range(task ? task : &none, 0.0, 0.3);
            int drawn = kDrawDone;
            if (custom) {
                // The stamps drawn as they are, then every drawn pixel takes the shadow colour.
                LImage stamps;
                stamps.Create(kPixelFormatBGRA32, work.image.format.width, work.image.format.height);
                if (!stamps.IsValid() || stamps.Fill(0) != kTaskDone)
                    return ReportShadow(status, kDrawNotDrawn);
                {
                    LImageGraphics stampGraphics(stamps);
                    stampGraphics.ScaleTransform(s, s);
                    stampGraphics.TranslateTransform(m - box.left, m - box.top);
                    drawn = DrawCustomBrushStroke(nullptr, &range, &stampGraphics, style, points, bounds, pressure);
                }
                if (drawn == kDrawDone) {
                    TintOpaquePixels(stamps, shadow->colour);
                    uint8_t* row = stamps.GetPixels();
                    for (int32_t y = 0; y < stamps.format.height; ++y, row += stamps.rowStride0)
                        for (int32_t x = 0; x < stamps.format.width; ++x)
                            row[x * 4 + 3] = static_cast<uint8_t>((row[x * 4 + 3] * shadow->alpha + 127) / 255);
                    graphics.ResetTransform();
                    graphics.DrawImage(stamps, 0, 0, static_cast<float>(stamps.format.width),
                                       static_cast<float>(stamps.format.height), 1.0f, LGraphics::QualityNearest);
                    graphics.ScaleTransform(s, s);
                    graphics.TranslateTransform(m - box.left, m - box.top);
                }
            } else {
                StrokeRenderParams params;
                params.fill.strokeWidth = w;
                params.fill.bounds = box;
                params.fill.stroke = PaintValue::FromColour(LColor{shadow->colour, shadow->alpha});
                params.penStyle = penStyle;
                const bool smooth = round && !pressure;
                drawn = RenderFreehandStrokeOnto(graphics, &range, smooth, tipType == 0, tipType, points, params,
                                                 pressure);
            }
            if (drawn != kDrawDone)
                return ReportShadow(status, drawn);
        }
        if (filled) {
            LSolidBrush brush;
            brush.FromColor(LColor{shadow->colour, shadow->alpha});
            const PaintValue opaque = PaintValue::FromColour(LColor{shadow->colour, 255});
            FillStrokeInterior(graphics, brush, points, w, &opaque, penStyle);
        }
    }
    const LPointF d = ShadowOffset(*shadow, box.Width(), box.Height());
    return ReportShadow(status,
                        FinishShadow(*m_graphics, task, work.image, f, box.left + d.x - m, box.top + d.y - m, 0.41, 0.5));
}

int RasterTarget::CastTextShadow(int* status, LTaskContext*, const wchar_t*, int, bool, bool, bool, const wchar_t*, int,
                                 LRectF, ShadowStyle*)
{
    // Not drawn by this target yet: status 2 tells the text element so.
    return ReportShadow(status, kDrawNotDrawn);
}
