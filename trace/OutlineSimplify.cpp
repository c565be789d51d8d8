#include "trace/OutlineSimplify.h"

#include <cmath>

namespace {

// Distance of p from the line through a and b (from a itself when they coincide).
double DistanceFromLine(const LPointF& p, const LPointF& a, const LPointF& b)
{
    const double dx = static_cast<double>(b.x) - a.x;
    const double dy = static_cast<double>(b.y) - a.y;
    const double length = std::sqrt(dx * dx + dy * dy);
    if (length == 0.0)
        return std::hypot(static_cast<double>(p.x) - a.x, static_cast<double>(p.y) - a.y);
    return std::fabs(dy * p.x - dx * p.y + static_cast<double>(b.x) * a.y - static_cast<double>(b.y) * a.x) / length;
}

// Reduces points[first..last] into out from index at; answers the number of points the range keeps.
uint32_t Reduce(const LPointF* points, uint32_t first, uint32_t last, float tolerance, LPointF* out, uint32_t capacity,
                uint32_t at)
{
    double farthest = -1.0;
    uint32_t split = first;
    for (uint32_t i = first + 1; i < last; ++i) {
        const double distance = DistanceFromLine(points[i], points[first], points[last]);
        if (distance > farthest) {
            farthest = distance;
            split = i;
        }
    }
    if (last - first < 2 || farthest <= tolerance) {
        if (at < capacity)
            out[at] = points[first];
        if (at + 1 < capacity)
            out[at + 1] = points[last];
        return 2;
    }
    const uint32_t left = Reduce(points, first, split, tolerance, out, capacity, at);
    // The split point ends the left part and starts the right one: it is written once.
    const uint32_t right = Reduce(points, split, last, tolerance, out, capacity, at + left - 1);
    return left + right - 1;
}

} // namespace

uint32_t SimplifyPolyline(const LPointF* points, uint32_t count, float tolerance, LPointF* out, uint32_t capacity)
{
    if (!points || count == 0)
        return 0;
    if (count < 3) {
        if (capacity > 1 && out) {
            out[0] = points[0];
            out[1] = points[count - 1];
        }
        return 2;
    }
    return Reduce(points, 0, count - 1, tolerance, out, out && capacity > 1 ? capacity : 0, 0);
}

int DirectionQuadrant(float ax, float ay, float bx, float by)
{
    if (bx >= ax && by < ay)
        return 1;
    if (bx > ax && by >= ay)
        return 2;
    if (bx <= ax && by > ay)
        return 3;
    if (bx < ax && by <= ay)
        return 4;
    return 0;
}
