#pragma once
// Small geometry helpers of the tool units: the rounding of snap offsets and margins, grown boxes.
#include "foundation/geometry/LGeometry.h"

#include <cmath>

namespace toolgeometry {

constexpr double kPi = 3.14159265358979323846;

// Halves away from zero.
inline float RoundHalfAway(float value)
{
    return value < 0.0f ? -std::floor(-value + 0.5f) : std::floor(value + 0.5f);
}

inline LRectF Grown(const LRectF& box, float by)
{
    return LRectF{box.left - by, box.top - by, box.right + by, box.bottom + by};
}

inline bool IsEmptyBox(const LRectF& box)
{
    return box.right - box.left <= 0.0f || box.bottom - box.top <= 0.0f;
}

inline bool Inside(const LRectF& box, LPointF p)
{
    return p.x >= box.left && p.x <= box.right && p.y >= box.top && p.y <= box.bottom;
}

} // namespace toolgeometry
