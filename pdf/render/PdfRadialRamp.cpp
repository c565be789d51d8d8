#include "pdf/render/PdfRadialRamp.h"

#include "graphics/LColor.h"
#include "imaging/LImage.h"
#include "pdf/render/PdfShading.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int kRampEntries = 1024;

uint32_t StraightArgb(LColor colour)
{
    return static_cast<uint32_t>(GetBValue(colour.colour)) | static_cast<uint32_t>(GetGValue(colour.colour)) << 8 |
           static_cast<uint32_t>(GetRValue(colour.colour)) << 16 | static_cast<uint32_t>(colour.alpha) << 24;
}

// The circles' terms that do not depend on the point.
struct Conic {
    double x0, y0, r0, dx, dy, dr, a, inverseA;
    bool linear; // the circles grow as fast as their centres move: t solves a linear equation

    explicit Conic(const PdfRadialCircles& c)
            : x0(c.coords[0]), y0(c.coords[1]), r0(c.coords[2]), dx(c.coords[3] - c.coords[0]),
              dy(c.coords[4] - c.coords[1]), dr(c.coords[5] - c.coords[2])
    {
        a = dx * dx + dy * dy - dr * dr;
        linear = std::fabs(a) < 1e-9 * std::max(1.0, dx * dx + dy * dy + dr * dr);
        inverseA = linear ? 0 : 1.0 / a;
    }
};

bool Accept(const PdfRadialCircles& circles, const Conic& k, double t)
{
    if (k.r0 + t * k.dr < 0)
        return false;
    return (t >= 0 || circles.extendBefore) && (t <= 1 || circles.extendAfter);
}

// |p - c(t)| = r(t) with c(t) = c0 + t d and r(t) = r0 + t dr is a t^2 - 2 b t + c = 0.
bool Solve(const PdfRadialCircles& circles, const Conic& k, double px, double py, double& t)
{
    const double b = px * k.dx + py * k.dy + k.r0 * k.dr;
    const double c = px * px + py * py - k.r0 * k.r0;
    if (k.linear) {
        if (b == 0)
            return false;
        t = c / (2 * b);
        return Accept(circles, k, t);
    }
    const double discriminant = b * b - k.a * c;
    if (discriminant < 0)
        return false;
    const double root = std::sqrt(discriminant);
    double high = (b + root) * k.inverseA;
    double low = (b - root) * k.inverseA;
    if (high < low)
        std::swap(high, low);
    if (Accept(circles, k, high)) {
        t = high;
        return true;
    }
    if (Accept(circles, k, low)) {
        t = low;
        return true;
    }
    return false;
}

} // namespace

bool RadialParameter(const PdfRadialCircles& circles, double x, double y, double& t)
{
    const Conic k(circles);
    return Solve(circles, k, x - k.x0, y - k.y0, t);
}

bool MakeRadialRamp(PdfShading& shading, const LMatrix4D& deviceToShading, double left, double top, int32_t width,
                    int32_t height, double step, LImage& picture)
{
    PdfRadialCircles circles;
    std::copy(shading.coords, shading.coords + 6, circles.coords);
    circles.extendBefore = shading.extend[0] != 0;
    circles.extendAfter = shading.extend[1] != 0;
    const double r0 = circles.coords[2];
    const double r1 = circles.coords[5];
    if (shading.type != 3 || shading.functions.empty() || !(r0 >= 0 && r1 >= 0) || !(r0 > 0 || r1 > 0) || width <= 0 ||
        height <= 0 || !(step > 0))
        return false;
    for (double v : circles.coords)
        if (!std::isfinite(v))
            return false;
    picture.Create(0, width, height);
    if (!picture.IsValid())
        return false;
    uint32_t ramp[kRampEntries];
    for (int i = 0; i < kRampEntries; ++i)
        ramp[i] = StraightArgb(ShadingColourAt(shading, double(i) / (kRampEntries - 1)));

    // Device point (x, y) to shading space is linear: p = origin + x * dx + y * dy.
    const Conic k(circles);
    const double* m = deviceToShading.m;
    const double stepX = step * m[0];
    const double stepY = step * m[1];
    for (int32_t row = 0; row < height; ++row) {
        auto* out = reinterpret_cast<uint32_t*>(picture.GetPixels() + static_cast<size_t>(row) * picture.rowStride0);
        const double y = top + (row + 0.5) * step;
        double px = (left + 0.5 * step) * m[0] + y * m[4] + m[12] - k.x0;
        double py = (left + 0.5 * step) * m[1] + y * m[5] + m[13] - k.y0;
        for (int32_t column = 0; column < width; ++column) {
            double t = 0;
            if (Solve(circles, k, px, py, t)) {
                t = std::min(1.0, std::max(0.0, t));
                out[column] = ramp[static_cast<int>(t * (kRampEntries - 1) + 0.5)];
            } else {
                out[column] = 0;
            }
            px += stepX;
            py += stepY;
        }
    }
    return true;
}
