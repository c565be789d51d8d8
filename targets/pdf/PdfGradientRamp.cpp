#include "targets/pdf/PdfGradientRamp.h"

#include "graphics/LPaint.h"

#include <cfloat>
#include <cmath>

bool GradientRamp::Add(float position, LColor colour)
{
    const uint32_t n = positions.count;
    if (!positions.SetCount(n + 1))
        return false;
    if (!colours.SetCount(n + 1)) {
        positions.SetCount(n);
        return false;
    }
    positions[n] = position;
    colours[n] = colour;
    return true;
}

bool GradientRamp::SetFrom(const LPaint& paint)
{
    positions.SetCount(0);
    colours.SetCount(0);
    const uint32_t n = paint.stopCount;
    if (n == 0 || n > paint.StopCapacity() || !paint.stopColours.items)
        return false;
    float last = 0.0f;
    for (uint32_t i = 0; i < n; ++i) {
        float position = paint.stopPositions.items[i];
        if (!(position >= 0.0f))
            position = 0.0f; // also NaN
        if (position > 1.0f)
            position = 1.0f;
        if (position < last)
            position = last;
        last = position;
        if (i == 0 && position > 0.0f && !Add(0.0f, paint.stopColours.items[0]))
            return false;
        if (!Add(position, paint.stopColours.items[i]))
            return false;
    }
    if (last < 1.0f && !Add(1.0f, paint.stopColours.items[n - 1]))
        return false;
    return true;
}

bool GradientRamp::HasTransparency() const
{
    for (uint32_t i = 0; i < colours.count; ++i)
        if (colours[i].alpha != 255)
            return true;
    return false;
}

bool ExpandLinearGradient(const LRectF& box, const double* axis, bool mirror, const GradientRamp& in, double* newAxis,
                          GradientRamp& out)
{
    const uint32_t n = in.Count();
    if (n < 2 || !(box.Width() > 0 && box.Height() > 0))
        return false;
    const double sx = axis[0], sy = axis[1], ex = axis[2], ey = axis[3];
    const double dx = ex - sx;
    const double dy = ey - sy;
    if (std::fabs(dx) < FLT_MIN && std::fabs(dy) < FLT_MIN)
        return false;

    // The box's points that reach furthest along the axis.
    double points[4][2];
    int count = 0;
    if (std::fabs(dy) < FLT_MIN) {
        points[count][0] = box.left, points[count++][1] = sy;
        points[count][0] = box.right, points[count++][1] = sy;
    } else if (std::fabs(dx) < FLT_MIN) {
        points[count][0] = sx, points[count++][1] = box.top;
        points[count][0] = sx, points[count++][1] = box.bottom;
    } else {
        const double corners[4][2] = {
                {box.left, box.top}, {box.right, box.top}, {box.right, box.bottom}, {box.left, box.bottom}};
        const double lengthSquared = dx * dx + dy * dy;
        for (const auto& corner : corners) {
            // Perpendicular projection onto the axis line.
            const double t = ((corner[0] - sx) * dx + (corner[1] - sy) * dy) / lengthSquared;
            points[count][0] = sx + dx * t, points[count++][1] = sy + dy * t;
        }
    }
    double before = 0;
    double after = 0;
    for (int i = 0; i < count; ++i) {
        const double px = points[i][0], py = points[i][1];
        if ((px - sx) * dx + (py - sy) * dy < 0)
            before = std::fmax(before, std::hypot(px - sx, py - sy));
        if ((px - ex) * dx + (py - ey) * dy > 0)
            after = std::fmax(after, std::hypot(px - ex, py - ey));
    }
    const double length = std::hypot(dx, dy);
    const double nbReal = std::ceil(before / length);
    const double naReal = std::ceil(after / length);
    if (!(nbReal + naReal < kMostStretchedStops))
        return false;
    const uint32_t nb = static_cast<uint32_t>(nbReal);
    const uint32_t na = static_cast<uint32_t>(naReal);
    const uint64_t repetitions = uint64_t(nb) + na + 1;
    const uint64_t stops = mirror ? repetitions * (n - 1) + 1 : repetitions * n;
    if (stops > kMostStretchedStops)
        return false;

    GradientRamp result;
    if (!result.positions.SetCapacity(static_cast<uint32_t>(stops)) ||
        !result.colours.SetCapacity(static_cast<uint32_t>(stops)))
        return false;
    const float* p = in.positions.items;
    const LColor* c = in.colours.items;
    const double r = static_cast<double>(repetitions);
    double position = 0;
    bool ok = true;
    if (mirror) {
        // With an odd count of repetitions before the paint's own, the first one runs backward.
        bool forward = nb % 2 == 0;
        ok = result.Add(0.0f, forward ? c[0] : c[n - 1]);
        for (uint64_t k = 0; k < repetitions && ok; ++k, forward = !forward) {
            if (forward) {
                for (uint32_t j = 1; j < n && ok; ++j) {
                    position += (p[j] - p[j - 1]) / r;
                    ok = result.Add(static_cast<float>(position), c[j]);
                }
            } else {
                for (uint32_t j = n - 1; j-- > 0 && ok;) {
                    position += (p[j + 1] - p[j]) / r;
                    ok = result.Add(static_cast<float>(position), c[j]);
                }
            }
        }
    } else {
        // Each repetition starts where the last ended, a hard edge.
        for (uint64_t k = 0; k < repetitions && ok; ++k) {
            for (uint32_t j = 0; j < n && ok; ++j) {
                if (j > 0)
                    position += (p[j] - p[j - 1]) / r;
                ok = result.Add(static_cast<float>(position), c[j]);
            }
        }
    }
    if (!ok)
        return false;
    newAxis[0] = sx - dx * nb;
    newAxis[1] = sy - dy * nb;
    newAxis[2] = ex + dx * na;
    newAxis[3] = ey + dy * na;
    out.positions.Assign(result.positions);
    out.colours.Assign(result.colours);
    return out.Count() == result.Count();
}
