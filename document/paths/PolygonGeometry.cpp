#include "document/paths/PolygonGeometry.h"

#include <cmath>

namespace {

LPointF InsetCorner(LPointF a, LPointF b, LPointF c, double distance)
{
    const double bax = static_cast<double>(b.x) - a.x;
    const double bay = static_cast<double>(b.y) - a.y;
    const double bcx = static_cast<double>(b.x) - c.x;
    const double bcy = static_cast<double>(b.y) - c.y;
    const double lengths = std::hypot(bax, bay) * std::hypot(bcx, bcy);
    if (!(lengths > 0.0))
        return b;
    double cosine = (bax * bcx + bay * bcy) / lengths;
    cosine = cosine > 1.0 ? 1.0 : cosine < -1.0 ? -1.0 : cosine;
    const double half = std::acos(cosine) * 0.5;
    const double sine = std::sin(half);
    if (!(sine > 1e-9))
        return b;
    const double along = distance / sine;
    const double direction = std::atan2(-bcy, -bcx) + half;
    return LPointF{static_cast<float>(b.x + along * std::cos(direction)),
                   static_cast<float>(b.y + along * std::sin(direction))};
}

} // namespace

bool InsetPolygonPoints(const LPointF* points, uint32_t count, float strokeWidth, LArray<LPointF>& out)
{
    if (!points)
        count = 0;
    if (!out.SetCount(count)) {
        out.SetCount(0);
        return false;
    }
    const double distance = (static_cast<double>(strokeWidth) - 0.5) / 2.0;
    for (uint32_t j = 0; j < count; ++j) {
        const LPointF a = points[j == 0 ? count - 1 : j - 1];
        const LPointF c = points[j + 1 == count ? 0 : j + 1];
        out[(j + 1) % count] = InsetCorner(a, points[j], c, distance);
    }
    return true;
}

bool InsetPolygonCorners(const LArray<LPointF>& corners, float strokeWidth, LArray<LPointF>& out)
{
    return InsetPolygonPoints(corners.items, corners.count, strokeWidth, out);
}
