#include "targets/raster/RasterBevelEmboss.h"

#include "foundation/threads/TaskResult.h"
#include "imaging/LImage.h"
#include "imaging/PixelFormat.h"
#include "targets/raster/RasterEffectBlur.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

int ReportEmboss(int* status, int value)
{
    if (status)
        *status = value;
    return value;
}

// The weight of an edge row or column case against a middle one: the Sobel sums of a border pixel
// drop the missing row and turn the missing column's difference one-sided; these factors scale them
// back to a difference across two pixels.
constexpr double kEdgeFactor[3][3] = {{2.0 / 3, 1.0 / 3, 2.0 / 3}, {0.5, 0.25, 0.5}, {2.0 / 3, 1.0 / 3, 2.0 / 3}};

int CaseOf(int32_t i, int32_t n)
{
    return i == 0 ? 0 : (i == n - 1 ? 2 : 1);
}

// Difference along a line at index i of n values read through at(k): central in the middle,
// one-sided at the ends.
template <typename At>
int Difference(int32_t i, int32_t n, At at)
{
    if (n < 2)
        return 0;
    if (i == 0)
        return at(1) - at(0);
    if (i == n - 1)
        return at(n - 1) - at(n - 2);
    return at(i + 1) - at(i - 1);
}

} // namespace

void BevelParams::Init(LImage* silhouette, LImage* highlight, float blurSize, const uint32_t* light)
{
    *this = BevelParams();
    source = silhouette;
    destination = highlight;
    size = blurSize;
    lightColour = light;
}

int ApplyBevelEmboss(int* status, LTaskContext* task, BevelParams* params)
{
    if (!params || !params->source || !params->destination || !params->source->IsValid() ||
        params->source->format.format != kPixelFormatBGRA32 || params->source == params->destination)
        return ReportEmboss(status, kTaskFailed);
    LImage& source = *params->source;
    LImage& destination = *params->destination;
    const int32_t width = source.format.width, height = source.format.height;
    destination.Create(kPixelFormatBGRA32, width, height);
    if (!destination.IsValid())
        return ReportEmboss(status, kTaskFailed);
    if (task && task->IsStopRequested())
        return ReportEmboss(status, kTaskStopped);

    LImage blurred;
    if (!blurred.CopyFrom(source))
        return ReportEmboss(status, kTaskFailed);
    const int blur = BlurEffectImage(blurred, params->size, task, 0.0, 0.75);
    if (blur != kTaskDone)
        return ReportEmboss(status, blur);

    constexpr double kRadians = 0.017453292;
    const double az = params->azimuth * kRadians, el = params->elevation * kRadians;
    double hx = std::cos(az) * std::cos(el), hy = std::cos(el) * std::sin(az), hz = std::sin(el) + 1.0;
    const double hl = std::sqrt(hx * hx + hy * hy + hz * hz);
    if (!(hl > 0.0))
        return ReportEmboss(status, kTaskFailed);
    hx /= hl, hy /= hl, hz /= hl;
    const double k = params->strength / 255.0 / (params->depth != 0 ? params->depth : 1);
    const uint32_t light = params->lightColour ? *params->lightColour : 0x00FFFFFF;
    const double lr = light & 0xFF, lg = light >> 8 & 0xFF, lb = light >> 16 & 0xFF;
    const bool exponent16 = params->specularExponent == 16.0f;

    // The blurred alpha, one byte a pixel, for the kernels.
    std::vector<uint8_t> alpha(static_cast<size_t>(width) * height);
    for (int32_t y = 0; y < height; ++y) {
        const uint8_t* row = blurred.GetPixels() + static_cast<size_t>(y) * blurred.rowStride0;
        for (int32_t x = 0; x < width; ++x)
            alpha[static_cast<size_t>(y) * width + x] = row[x * 4 + 3];
    }
    auto A = [&](int32_t x, int32_t y) -> int { return alpha[static_cast<size_t>(y) * width + x]; };

    for (int32_t y = 0; y < height; ++y) {
        const int rowCase = CaseOf(y, height);
        const uint8_t* in = source.GetPixels() + static_cast<size_t>(y) * source.rowStride0;
        uint8_t* out = destination.GetPixels() + static_cast<size_t>(y) * destination.rowStride0;
        for (int32_t x = 0; x < width; ++x) {
            const int colCase = CaseOf(x, width);
            // Horizontal: differences across the columns, rows weighted 1, 2, 1 (the missing row dropped).
            int gxSum = 2 * Difference(x, width, [&](int32_t c) { return A(c, y); });
            int gySum = 2 * Difference(y, height, [&](int32_t r) { return A(x, r); });
            if (y > 0)
                gxSum += Difference(x, width, [&](int32_t c) { return A(c, y - 1); });
            if (y < height - 1)
                gxSum += Difference(x, width, [&](int32_t c) { return A(c, y + 1); });
            if (x > 0)
                gySum += Difference(y, height, [&](int32_t r) { return A(x - 1, r); });
            if (x < width - 1)
                gySum += Difference(y, height, [&](int32_t r) { return A(x + 1, r); });
            const double gx = gxSum * kEdgeFactor[rowCase][colCase];
            const double gy = gySum * kEdgeFactor[colCase][rowCase];
            double nx = -gx * k, ny = -gy * k, nz = 1.0;
            const double nl = std::sqrt(nx * nx + ny * ny + nz * nz);
            if (!(nl > 0.0))
                return ReportEmboss(status, kTaskFailed);
            const double dot = (nx * hx + ny * hy + nz * hz) / nl;
            double intensity = 0.0;
            if (dot > 0.0) {
                if (exponent16) {
                    intensity = dot * dot;
                    intensity *= intensity;
                    intensity *= intensity;
                    intensity *= intensity;
                } else {
                    intensity = std::pow(dot, params->specularExponent);
                }
            }
            const int r = static_cast<int>(std::clamp(lr * intensity, 0.0, 255.0));
            const int g = static_cast<int>(std::clamp(lg * intensity, 0.0, 255.0));
            const int b = static_cast<int>(std::clamp(lb * intensity, 0.0, 255.0));
            const int a = std::max(r, std::max(g, b));
            const int sourceAlpha = in[x * 4 + 3];
            out[x * 4 + 0] = static_cast<uint8_t>(sourceAlpha * b / 255);
            out[x * 4 + 1] = static_cast<uint8_t>(sourceAlpha * g / 255);
            out[x * 4 + 2] = static_cast<uint8_t>(sourceAlpha * r / 255);
            out[x * 4 + 3] = static_cast<uint8_t>(sourceAlpha * a / 255);
        }
        if (task) {
            task->SetProgress(std::min(1.0, 0.75 + 0.25 * (y + 1) / height));
            if (task->IsStopRequested())
                return ReportEmboss(status, kTaskStopped);
        }
    }
    return ReportEmboss(status, kTaskDone);
}
