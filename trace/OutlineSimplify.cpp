#include "trace/OutlineSimplify.h"

#include "foundation/geometry/LNumeric.h"
#include "foundation/geometry/VectorMaths.h"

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

namespace {

constexpr double kRightAngle = 1.5707963267948966;

LPointF Midpoint(const LPointF& a, const LPointF& b)
{
    return LPointF{(a.x + b.x) / 2.0f, (a.y + b.y) / 2.0f};
}

} // namespace

void SetTangentHandles(const PathPoint* next, PathPoint& point, const PathPoint* previous, bool guard)
{
    const LPointF b = point.position;
    const LPointF a = previous ? previous->position : b;
    const LPointF c = next ? next->position : b;
    float tx = c.x - a.x;
    float ty = c.y - a.y;
    const float length = std::sqrt(tx * tx + ty * ty);
    if (length > 0.0f) {
        tx /= length;
        ty /= length;
    }
    const float ahead = PointDistance(b, c) / 2.0f;
    point.outgoing = LPointF{b.x + ahead * tx, b.y + ahead * ty};
    if (guard && next && VertexAngle(b, point.outgoing, c) < kRightAngle)
        point.outgoing = Midpoint(b, c);
    const float behind = PointDistance(a, b) / 2.0f;
    point.incoming = LPointF{b.x - behind * tx, b.y - behind * ty};
    if (guard && previous && VertexAngle(a, point.incoming, b) < kRightAngle)
        point.incoming = Midpoint(a, b);
}

bool ExtendHandlesOverRemovedPoint(PathPoint& after, PathPoint& before, const PathPoint& removed)
{
    const float span = PointDistance(before.position, after.position);
    const float total = PointDistance(after.position, removed.position) + span;
    if (total <= 0.0f)
        return false;
    const float r = span / total;
    if (FloatsEqual(r, 0.0f))
        return false;
    const float g = 1.0f / r;
    const LPointF a = before.position;
    before.outgoing = LPointF{a.x + g * (before.outgoing.x - a.x), a.y + g * (before.outgoing.y - a.y)};
    const LPointF c = after.position;
    after.incoming = LPointF{c.x + g * (after.incoming.x - c.x), c.y + g * (after.incoming.y - c.y)};
    return true;
}
