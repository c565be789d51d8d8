#include "foundation/geometry/LineGeometry.h"

#include <cmath>

LPointF PerpendicularOffset(float dx, float dy, float length)
{
    // The axis-parallel directions are answered exactly; the others through the angle, each sign set
    // by the quadrant, so that the result is the same on every compiler.
    if (dy == 0.0f)
        return dx > 0.0f ? LPointF{0.0f, -length} : LPointF{0.0f, length};
    if (dx == 0.0f)
        return dy > 0.0f ? LPointF{length, 0.0f} : LPointF{-length, 0.0f};
    const double a = std::atan(-static_cast<double>(dx) / dy);
    const auto c = static_cast<float>(std::fabs(length * std::cos(a)));
    const auto s = static_cast<float>(std::fabs(length * std::sin(a)));
    if (dx > 0.0f)
        return dy > 0.0f ? LPointF{c, -s} : LPointF{-c, -s};
    return dy > 0.0f ? LPointF{c, s} : LPointF{-c, s};
}

bool IntersectLines(LPointF a1, LPointF a2, LPointF b1, LPointF b2, LPointF& out)
{
    const double ax = static_cast<double>(a2.x) - a1.x;
    const double ay = static_cast<double>(a2.y) - a1.y;
    const double bx = static_cast<double>(b2.x) - b1.x;
    const double by = static_cast<double>(b2.y) - b1.y;
    const double det = ax * by - ay * bx;
    if (det == 0.0 || !std::isfinite(det))
        return false;
    // a1 + t (a2 - a1) lies on the second line.
    const double t = ((static_cast<double>(b1.x) - a1.x) * by - (static_cast<double>(b1.y) - a1.y) * bx) / det;
    out = LPointF{static_cast<float>(a1.x + t * ax), static_cast<float>(a1.y + t * ay)};
    return true;
}
