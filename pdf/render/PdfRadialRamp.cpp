#include "pdf/render/PdfRadialRamp.h"

#include "graphics/LPaint.h"
#include "imaging/LImage.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int kRampEntries = 1024;

uint32_t StraightArgb(LColor colour)
{
    return static_cast<uint32_t>(GetBValue(colour.colour)) | static_cast<uint32_t>(GetGValue(colour.colour)) << 8 |
           static_cast<uint32_t>(GetRValue(colour.colour)) << 16 | static_cast<uint32_t>(colour.alpha) << 24;
}

uint8_t Mix(uint8_t a, uint8_t b, double f)
{
    return static_cast<uint8_t>(std::lround(a + (b - a) * f));
}

} // namespace

LColor PaintColourAt(const LPaint& paint, double t)
{
    const uint32_t n = paint.stopCount;
    if (n == 0)
        return LColor{0, 0};
    const float* at = paint.stopPositions.items;
    const LColor* colours = paint.stopColours.items;
    if (n == 1 || t <= at[0])
        return colours[0];
    if (t >= at[n - 1])
        return colours[n - 1];
    uint32_t i = 1;
    while (i < n - 1 && t > at[i])
        ++i;
    const double span = at[i] - at[i - 1];
    const double f = span > 0 ? (t - at[i - 1]) / span : 1.0;
    const LColor a = colours[i - 1];
    const LColor b = colours[i];
    const uint32_t colour =
            RGB(Mix(GetRValue(a.colour), GetRValue(b.colour), f), Mix(GetGValue(a.colour), GetGValue(b.colour), f),
                Mix(GetBValue(a.colour), GetBValue(b.colour), f));
    return LColor{colour, Mix(a.alpha, b.alpha, f)};
}

bool MakeRadialRamp(const LPaint& paint, const LMatrix4D& deviceToPaint, double left, double top, int32_t width,
                    int32_t height, double step, LImage& picture)
{
    const double cx = paint.geometry[0];
    const double cy = paint.geometry[1];
    const double radius = paint.geometry[2];
    if (paint.kind != LPaint::KindRadial || paint.stopCount == 0 || !(radius > 0) || !std::isfinite(radius) ||
        width <= 0 || height <= 0 || !(step > 0))
        return false;
    picture.Create(0, width, height);
    if (!picture.IsValid())
        return false;
    uint32_t ramp[kRampEntries + 1];
    for (int i = 0; i < kRampEntries; ++i)
        ramp[i] = StraightArgb(PaintColourAt(paint, double(i) / (kRampEntries - 1)));
    // The last entry is what lies beyond the rim.
    ramp[kRampEntries] = paint.extendAfter ? ramp[kRampEntries - 1] : 0;

    // Device point (x, y) to paint space is linear: p = origin + x * dx + y * dy.
    const double* m = deviceToPaint.m;
    const double scale = 1.0 / radius;
    for (int32_t row = 0; row < height; ++row) {
        auto* out = reinterpret_cast<uint32_t*>(picture.GetPixels() + static_cast<size_t>(row) * picture.rowStride0);
        const double y = top + (row + 0.5) * step;
        double px = (left + 0.5 * step) * m[0] + y * m[4] + m[12] - cx;
        double py = (left + 0.5 * step) * m[1] + y * m[5] + m[13] - cy;
        const double stepX = step * m[0];
        const double stepY = step * m[1];
        for (int32_t column = 0; column < width; ++column) {
            const double t = std::sqrt(px * px + py * py) * scale;
            out[column] = t > 1.0 ? ramp[kRampEntries] : ramp[static_cast<int>(t * (kRampEntries - 1) + 0.5)];
            px += stepX;
            py += stepY;
        }
    }
    return true;
}
