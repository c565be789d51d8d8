// The raster target's custom-brush strokes: the style's stamp picture repeated along the path's
// straight runs at the style's spacing (on the GPU when that route is on, else on the processor),
// with count, position, angle and size jitter from the thread's shared generator (not reseeded: the
// caller seeds it), softened by the style's hardness.
#include "targets/raster/RasterTarget.h"
#include "targets/raster/RasterStrokeGpu.h"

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
#include "imaging/brush/DabGenerator.h"
#include "imaging/brush/StampPlacement.h"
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

// The stamp places along the straight runs between the anchors (PlaceStampsAlongRuns): every place
// has pressure 1, as this route does not read the pressure list.
std::vector<LPointF> ResamplePath(PathPoint* points, float step)
{
    std::vector<StampAnchor> anchors;
    for (PathPoint* a = points; a; a = a->Next())
        anchors.push_back({a->position, 1.0f, false});
    DabGenerator generator;
    PlaceStampsAlongRuns(anchors.data(), static_cast<uint32_t>(anchors.size()), step, 1.0f, nullptr, generator);
    std::vector<LPointF> places;
    for (const Dab* dab = generator.head; dab; dab = dab->next)
        places.push_back({dab->x, dab->y});
    return places;
}

// The stamp both routes draw: the prepared picture (none: a clear stamp) in a square of side
// round(2z + 2), its longer side 2z, centred. False when the image cannot be made.
bool MakeStampImage(const CustomBrushStyle& style, LImage* picture, LImage& stamp)
{
    const float z = style.size;
    const int side = static_cast<int>(RoundFloat(2 * z + 2));
    stamp.Create(kPixelFormatBGRA32, side, side);
    if (!stamp.IsValid())
        return false;
    LImageGraphics stampGraphics(stamp);
    if (!stampGraphics.graphics)
        return false;
    stampGraphics.ClearToColor(LColor{0xFFFFFF, 0});
    if (picture && picture->format.width > 0 && picture->format.height > 0) {
        const bool wide = picture->format.width >= picture->format.height;
        // shorter side / longer side of the picture
        const float aspect = wide ? static_cast<float>(picture->format.height) / picture->format.width
                                  : static_cast<float>(picture->format.width) / picture->format.height;
        const float w = wide ? 2 * z : 2 * z * aspect, h = wide ? 2 * z * aspect : 2 * z;
        stampGraphics.DrawImage(*picture, (side - w) / 2.0f, (side - h) / 2.0f, w, h, 1.0f,
                                LGraphics::QualityHighBicubic);
    }
    return true;
}

// The processor route: the stamp drawn at every place with the style's count, position, angle and
// size jitter. work's top-left corner is at (left, top) in stroke coordinates.
bool StampCustomBrushOnProcessor(LImage& work, const CustomBrushStyle& style, LImage& stamp, PathPoint* points,
                                 double left, double top)
{
    const float z = style.size;
    const int side = stamp.format.width;
    {
        LImageGraphics canvas(work);
        if (!canvas.graphics)
            return false;
        canvas.SetAntiAlias(true);
        const float spacing = style.spacing > 0.0f ? style.spacing : 0.5f;
        const std::vector<LPointF> places = ResamplePath(points, MaxFloat(0.5f, spacing * 2 * z));
        const float pressure = 1.0f; // the processor route does not read the pressure list
        const uint32_t count = style.count > 0 ? style.count : 1;
        double n = count;
        double jitterAmount = style.scatter * 2 * z;
        const double jitterFade = style.scatterDivisor ? style.scatter / style.scatterDivisor * 2 * z : 0.0;
        bool firstPlace = true;
        for (const LPointF& place : places) {
            if (!firstPlace) {
                const double decrease = style.countFade ? static_cast<double>(count) / style.countFade : 0.0;
                n = std::round(std::max(1.0, n - decrease));
                jitterAmount = std::max(0.0, jitterAmount - jitterFade);
            }
            firstPlace = false;
            double stamps = n;
            if (style.countJitter != 0.0f) {
                const double j = style.countJitter * (style.countJitterByPressure ? pressure : 1.0f);
                const double v = stamps - stamps * Random01() * j;
                if (v >= 0.5)
                    stamps = std::max(1.0, std::round(stamps - v));
            }
            if (style.countByPressure)
                stamps = std::max(1.0, std::round(pressure * stamps));
            for (int k = 0; k < static_cast<int>(std::min(stamps, 1000.0)); ++k) {
                float x = place.x - static_cast<float>(left), y = place.y - static_cast<float>(top);
                if (jitterAmount > 0.0) {
                    const double scale = style.scatterByPressure ? pressure : 1.0;
                    if (style.scatterX) {
                        const double amount = Random01() * jitterAmount * scale;
                        x += static_cast<float>(NextSharedRandom() % 2 ? amount : -amount);
                    }
                    if (style.scatterY) {
                        const double amount = Random01() * jitterAmount * scale;
                        y += static_cast<float>(NextSharedRandom() % 2 ? amount : -amount);
                    }
                }
                const bool turns = style.angle != 0.0f || style.angleJitter != 0.0f;
                float angle = 0.0f;
                if (turns) {
                    double a = style.angleJitter;
                    if (style.angleJitter != 0.0f)
                        a = style.angleJitter -
                            NextSharedRandom() % std::max(1, static_cast<int>(2 * style.angleJitter));
                    if (style.angleByPressure)
                        a *= pressure;
                    angle = static_cast<float>(style.angle - a);
                }
                float f = 1.0f;
                const bool sized = style.sizeJitter != 0.0f;
                if (sized) {
                    const double g = style.sizeJitter * (style.sizeJitterByPressure ? pressure : 1.0f);
                    const double u = g * 2 * z;
                    const int range = std::max(1, static_cast<int>(std::lround(2 * u)));
                    f = static_cast<float>((u - NextSharedRandom() % range) / (2 * z) + 1.0);
                }
                if (style.sizeByPressure)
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

    return true;
}

} // namespace

int RasterTarget::DrawCustomBrushStroke(int* status, LTaskContext* task, LGraphics* graphics, CustomBrushStyle* style,
                                        PathPoint* points, LRectF* bounds, PressureSamples* pressure)
{
    LGraphics* onto = graphics ? graphics : m_graphics;
    if (!onto || !onto->graphics || !style || !bounds || !points)
        return ReportBrush(status, kDrawNotDrawn);
    const float z = style->size;
    if (!(z > 0.0f) || z > 4096.0f)
        return ReportBrush(status, kDrawNotDrawn);
    const float m = static_cast<float>(RoundFloat(z - z * style->hardness));
    // The work image covers the element's bounds, which reach twice the stamp radius beyond the path
    // bounds: stamps jittered or grown past them are cut off there, as they are in a cached tile of
    // the element, so no ink is left where a redraw of the element's bounds would not reach.
    const float reach = 2.0f * z;
    const double left = std::floor(bounds->left - reach), top = std::floor(bounds->top - reach);
    const double width = std::ceil(bounds->right + reach) - left, height = std::ceil(bounds->bottom + reach) - top;
    if (!(width >= 1.0 && height >= 1.0 && width <= 32768.0 && height <= 32768.0))
        return ReportBrush(status, kDrawNotDrawn);
    LImage work;
    work.Create(kPixelFormatBGRA32, static_cast<int32_t>(width), static_cast<int32_t>(height));
    if (!work.IsValid())
        return ReportBrush(status, kDrawNotDrawn);
    std::fill_n(work.GetPixels(), static_cast<size_t>(work.rowStride0) * work.format.height, uint8_t{0});

    LImage picture, stamp;
    const bool havePicture = PrepareCustomBrushStamp(*style, picture) && picture.IsValid();
    if (!MakeStampImage(*style, havePicture ? &picture : nullptr, stamp))
        return ReportBrush(status, kDrawNotDrawn);
    GpuStampResult gpu = GpuStampResult::kUnavailable;
    if (IsStrokeGpuRouteOn())
        gpu = StampCustomBrushOnGpu(work, {static_cast<float>(-left), static_cast<float>(-top)}, *style,
                                    havePicture ? &picture : nullptr, stamp, points, pressure);
    if (gpu == GpuStampResult::kFailed)
        return ReportBrush(status, kDrawNotDrawn);
    if (gpu == GpuStampResult::kUnavailable && !StampCustomBrushOnProcessor(work, *style, stamp, points, left, top))
        return ReportBrush(status, kDrawNotDrawn);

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
