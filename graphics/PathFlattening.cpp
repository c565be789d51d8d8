#include "graphics/PathFlattening.h"

#include "graphics/GdipFlat.h"

#include <cmath>

namespace {

// Steps for a cubic: a chord of n equal steps in the parameter stays within 3/4 L / n^2 of the curve,
// where L is the longest second difference of the control points.
int StepsFor(const LPointF& p0, const LPointF& p1, const LPointF& p2, const LPointF& p3, float flatness)
{
    const double ax = double(p0.x) - 2.0 * p1.x + p2.x, ay = double(p0.y) - 2.0 * p1.y + p2.y;
    const double bx = double(p1.x) - 2.0 * p2.x + p3.x, by = double(p1.y) - 2.0 * p2.y + p3.y;
    const double bend = std::sqrt(std::fmax(ax * ax + ay * ay, bx * bx + by * by));
    const double tolerance = flatness > 0.0f ? flatness : 0.25;
    const double steps = std::ceil(std::sqrt(0.75 * bend / tolerance));
    // Also false for not-a-number.
    if (!(steps >= 1.0))
        return 1;
    if (steps >= kMaxFlatteningSteps)
        return kMaxFlatteningSteps;
    // A power of two, as halving the curve again and again gives: the parameters then include the
    // midpoints, where a symmetric curve has its extreme, so boxes of arches come out exact.
    int rounded = 1;
    while (rounded < steps)
        rounded *= 2;
    return rounded;
}

LPointF CubicAt(const LPointF& p0, const LPointF& p1, const LPointF& p2, const LPointF& p3, double t)
{
    const double u = 1.0 - t;
    const double a = u * u * u, b = 3.0 * u * u * t, c = 3.0 * u * t * t, d = t * t * t;
    return LPointF{float(a * p0.x + b * p1.x + c * p2.x + d * p3.x), float(a * p0.y + b * p1.y + c * p2.y + d * p3.y)};
}

bool Append(LPathPoints& out, LPointF point, uint8_t type)
{
    const uint32_t at = out.points.count;
    if (!out.points.SetCount(at + 1) || !out.types.SetCount(at + 1))
        return false;
    out.points[at] = point;
    out.types[at] = type;
    return true;
}

} // namespace

bool FlattenGdipPath(GpPath* path, float flatness, LPathPoints& out)
{
    out.Clear();
    INT count = 0;
    if (!path || GdipGetPointCount(path, &count) != Ok)
        return false;
    if (count <= 0)
        return true;
    LArray<LPointF> points;
    LArray<uint8_t> types;
    if (!points.SetCount(uint32_t(count)) || !types.SetCount(uint32_t(count)) ||
        GdipGetPathPoints(path, reinterpret_cast<GpPointF*>(points.items), count) != Ok ||
        GdipGetPathTypes(path, types.items, count) != Ok)
        return false;
    for (int i = 0; i < count; ++i) {
        const uint8_t type = types[uint32_t(i)];
        const bool bezier = (type & PathPointTypePathTypeMask) == PathPointTypeBezier;
        if (!bezier || i == 0 || i + 2 >= count) {
            // A lone Bezier point (never made by GDI+) is kept as a line point.
            const uint8_t kept = bezier ? uint8_t((type & ~PathPointTypePathTypeMask) | PathPointTypeLine) : type;
            if (!Append(out, points[uint32_t(i)], kept)) {
                out.Clear();
                return false;
            }
            continue;
        }
        const LPointF& p0 = points[uint32_t(i - 1)];
        const LPointF& p1 = points[uint32_t(i)];
        const LPointF& p2 = points[uint32_t(i + 1)];
        const LPointF& p3 = points[uint32_t(i + 2)];
        const int steps = StepsFor(p0, p1, p2, p3, flatness);
        for (int k = 1; k < steps; ++k) {
            if (!Append(out, CubicAt(p0, p1, p2, p3, double(k) / steps), PathPointTypeLine)) {
                out.Clear();
                return false;
            }
        }
        // The end point keeps the curve's close mark.
        const uint8_t last = uint8_t((types[uint32_t(i + 2)] & ~PathPointTypePathTypeMask) | PathPointTypeLine);
        if (!Append(out, p3, last)) {
            out.Clear();
            return false;
        }
        i += 2;
    }
    return true;
}

bool FlattenGdipPathInPlace(GpPath* path, float flatness)
{
    LPathPoints flat;
    if (!FlattenGdipPath(path, flatness, flat))
        return false;
    if (flat.Count() == 0)
        return true;
    GpFillMode mode = FillModeAlternate;
    GdipGetPathFillMode(path, &mode);
    GpPath* made = nullptr;
    INT madeCount = 0;
    if (GdipCreatePath2(reinterpret_cast<const GpPointF*>(flat.points.items), flat.types.items, flat.Count(), mode,
                        &made) != Ok ||
        !made || GdipGetPointCount(made, &madeCount) != Ok || madeCount != flat.Count()) {
        if (made)
            GdipDeletePath(made);
        return false;
    }
    // Swap the flattened points into the caller's path object: its reset keeps the object, and adding
    // the flattened path unconnected keeps every type.
    GdipResetPath(path);
    GdipSetPathFillMode(path, mode);
    const GpStatus status = GdipAddPathPath(path, made, FALSE);
    GdipDeletePath(made);
    return status == Ok;
}
