// The raster target's custom-brush strokes on the processor: the style's stamp picture repeated along
// the path's straight runs at the style's spacing, with count, position, angle and size jitter from
// the thread's shared generator (not reseeded: the caller seeds it), softened by the style's hardness.
#include "targets/raster/RasterTarget.h"

#include "document/drawing/CustomBrushStamp.h"
#include "document/paths/PathPoint.h"
#include "foundation/geometry/LNumeric.h"
#include "foundation/system/SharedRandom.h"
#include "foundation/system/SystemInfo.h"
#include "foundation/threads/LNullTaskContext.h"
#include "graphics/LImageGraphics.h"
#include "imaging/LImage.h"
#include "imaging/PixelFormat.h"
#include "imaging/brush/CustomBrushStyle.h"
#include "imaging/ops/BandBlur.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

int ReportBrush(int* status, int value)
{
    if (status)
        *status = value;
    return value;
}

double Random01()
{
    return NextSharedRandom() / 32767.0;
}

// Positions every step along the straight runs between the anchors, the first on the first anchor;
// the distance left over at a run's end carries into the next run.
std::vector<LPointF> ResamplePath(PathPoint* points, float step)
{
    std::vector<LPointF> places;
    if (!points)
        return places;
    places.push_back(points->position);
    float carried = 0.0f;
    for (PathPoint* a = points; a->Next(); a = a->Next()) {
        const LPointF p = a->position, q = a->Next()->position;
        const float length = std::hypot(q.x - p.x, q.y - p.y);
        float at = step - carried;
        while (at <= length && places.size() < 1000000) {
            const float t = at / length;
            places.push_back({p.x + (q.x - p.x) * t, p.y + (q.y - p.y) * t});
            at += step;
        }
        carried = length - (at - step);
    }
    return places;
}

} // namespace

int RasterTarget::DrawCustomBrushStroke(int* status, LTaskContext* task, LGraphics* graphics, CustomBrushStyle* style,
                                        PathPoint* points, LRectF* bounds, PressureSamples*)
{
    LGraphics* onto = graphics ? graphics : m_graphics;
    if (!onto || !onto->graphics || !style || !bounds || !points)
        return ReportBrush(status, kDrawNotDrawn);
    const float z = style->size;
    if (!(z > 0.0f) || z > 4096.0f)
        return ReportBrush(status, kDrawNotDrawn);
    const float m = static_cast<float>(RoundFloat(z - z * style->hardness));
    const float reach = 3.0f * z + 3.0f * MaxFloat(0.0f, m);
    const double left = std::floor(bounds->left - reach), top = std::floor(bounds->top - reach);
    const double width = std::ceil(bounds->right + reach) - left, height = std::ceil(bounds->bottom + reach) - top;
    if (!(width >= 1.0 && height >= 1.0 && width <= 32768.0 && height <= 32768.0))
        return ReportBrush(status, kDrawNotDrawn);
    LImage work;
    work.Create(kPixelFormatBGRA32, static_cast<int32_t>(width), static_cast<int32_t>(height));
    if (!work.IsValid())
        return ReportBrush(status, kDrawNotDrawn);
    std::fill_n(work.GetPixels(), static_cast<size_t>(work.rowStride0) * work.format.height, uint8_t{0});

    // The stamp: the prepared picture in a square of side 2z, its longer side 2z.
    const int side = static_cast<int>(RoundFloat(2 * z + 2));
    LImage stamp;
    float aspect = 1.0f; // shorter side / longer side of the picture
    bool wide = true;
    stamp.Create(kPixelFormatBGRA32, side, side);
    LImage picture;
    if (!stamp.IsValid())
        return ReportBrush(status, kDrawNotDrawn);
    {
        LImageGraphics stampGraphics(stamp);
        if (!stampGraphics.graphics)
            return ReportBrush(status, kDrawNotDrawn);
        stampGraphics.ClearToColor(LColor{0xFFFFFF, 0});
        if (PrepareCustomBrushStamp(*style, picture) && picture.format.width > 0 && picture.format.height > 0) {
            wide = picture.format.width >= picture.format.height;
            aspect = wide ? static_cast<float>(picture.format.height) / picture.format.width
                          : static_cast<float>(picture.format.width) / picture.format.height;
            const float w = wide ? 2 * z : 2 * z * aspect, h = wide ? 2 * z * aspect : 2 * z;
            stampGraphics.DrawImage(picture, (side - w) / 2.0f, (side - h) / 2.0f, w, h, 1.0f,
                                    LGraphics::QualityHighBicubic);
        }
    }

    {
        LImageGraphics canvas(work);
        if (!canvas.graphics)
            return ReportBrush(status, kDrawNotDrawn);
        canvas.SetAntiAlias(true);
        const float spacing = style->spacing > 0.0f ? style->spacing : 0.5f;
        const std::vector<LPointF> places = ResamplePath(points, MaxFloat(0.5f, spacing * 2 * z));
        const float pressure = 1.0f; // the processor route does not read the pressure list
        const uint32_t count = style->count > 0 ? style->count : 1;
        double n = count;
        double jitterAmount = style->scatter * 2 * z;
        const double jitterFade = style->scatterTaper ? style->scatter / style->scatterTaper * 2 * z : 0.0;
        bool firstPlace = true;
        for (const LPointF& place : places) {
            if (!firstPlace) {
                const double decrease = style->countTaper ? static_cast<double>(count) / style->countTaper : 0.0;
                n = std::round(std::max(1.0, n - decrease));
                jitterAmount = std::max(0.0, jitterAmount - jitterFade);
            }
            firstPlace = false;
            double stamps = n;
            if (style->countJitter != 0.0f) {
                const double j = style->countJitter * (style->countJitterByPressure ? pressure : 1.0f);
                const double v = stamps - stamps * Random01() * j;
                if (v >= 0.5)
                    stamps = std::max(1.0, std::round(stamps - v));
            }
            if (style->countByPressure)
                stamps = std::max(1.0, std::round(pressure * stamps));
            for (int k = 0; k < static_cast<int>(std::min(stamps, 1000.0)); ++k) {
                float x = place.x - static_cast<float>(left), y = place.y - static_cast<float>(top);
                if (jitterAmount > 0.0) {
                    const double scale = style->scatterByPressure ? pressure : 1.0;
                    if (style->scatterX) {
                        const double amount = Random01() * jitterAmount * scale;
                        x += static_cast<float>(NextSharedRandom() % 2 ? amount : -amount);
                    }
                    if (style->scatterY) {
                        const double amount = Random01() * jitterAmount * scale;
                        y += static_cast<float>(NextSharedRandom() % 2 ? amount : -amount);
                    }
                }
                const bool turns = style->angle != 0.0f || style->angleJitter != 0.0f;
                float angle = 0.0f;
                if (turns) {
                    double a = style->angleJitter;
                    if (style->angleJitter != 0.0f)
                        a = style->angleJitter -
                            NextSharedRandom() % std::max(1, static_cast<int>(2 * style->angleJitter));
                    if (style->angleByPressure)
                        a *= pressure;
                    angle = static_cast<float>(style->angle - a);
                }
                float f = 1.0f;
                const bool sized = style->sizeJitter != 0.0f;
                if (sized) {
                    const double g = style->sizeJitter * (style->sizeJitterByPressure ? pressure : 1.0f);
                    const double u = g * 2 * z;
                    const int range = std::max(1, static_cast<int>(std::lround(2 * u)));
                    f = static_cast<float>((u - NextSharedRandom() % range) / (2 * z) + 1.0);
                }
                if (style->sizeByPressure)
                    f *= pressure;
                if (turns || sized || f != 1.0f) {
                    canvas.TranslateTransform(x, y);
                    canvas.RotateTransform(angle);
                    canvas.ScaleTransform(f, f);
                    canvas.DrawImage(stamp, -side / 2.0f, -side / 2.0f, static_cast<float>(side),
                                     static_cast<float>(side), 1.0f, LGraphics::QualityBilinear);
                    canvas.ResetTransform();
                } else {
                    canvas.DrawImage(stamp, x - side / 2.0f, y - side / 2.0f, static_cast<float>(side),
                                     static_cast<float>(side), 1.0f, LGraphics::QualityBilinear);
                }
            }
        }
    }

    if (m > 0.0f) {
        if (task)
            task->SetProgress(0.45);
        LNullTaskContext none;
        BandBlurParams params;
        params.image = &work;
        params.radius = static_cast<uint32_t>(m);
        params.workerCount = GetProcessorCount();
        params.passes = 3;
        if (RunBandWorkers(task ? *task : none, params) != 0)
            return ReportBrush(status, kDrawCancelled);
    }
    onto->DrawImage(work, static_cast<float>(left), static_cast<float>(top), static_cast<float>(work.format.width),
                    static_cast<float>(work.format.height), 1.0f, LGraphics::QualityNearest);
    return ReportBrush(status, kDrawDone);
}
