#pragma once
// The polygon's record: the ellipse's fields and 3 to 10 corners laid on the ellipse inscribed in the
// box. The corners follow every change of the bounds or the side count; they are not stored in
// project files.
#include "elements/EllipseProperties.h"
#include "foundation/memory/LArray.h"

#include <cstdint>

constexpr int32_t kMaxPolygonSides = 10;

class PolygonProperties : public EllipseProperties {
public:
    LArray<LPointF> corners; // corner n - 1 first, corner 0 (bottom centre) last
    int32_t sides = 5;

    PolygonProperties() = default;
    PolygonProperties(const PolygonProperties& other);
    PolygonProperties& operator=(const PolygonProperties& other);

    // Fits the erase strokes, stores the bounds and rebuilds the corners.
    void SetBounds(float left, float top, float right, float bottom);
    // Ignored above 10 (compared unsigned, so negative counts too) and for the current count; else
    // stores the count and rebuilds the corners.
    void SetSideCount(int32_t n);
    // Corner i at angle i * 2pi / n on the inscribed ellipse, from the bottom centre towards the right,
    // stored in reverse order. A list that cannot be had stays empty.
    void RebuildCorners();
    // Mirrors every corner about the centre of the bounds (x with horizontal, else y), reversing the
    // list; nothing when the list or the bounds are empty.
    void FlipCorners(bool horizontal);
};

// The bounds of the box outline alone, turned about its centre unless the angle is exactly 0.
LRectF PolygonOutlineBounds(float angle, float left, float top, float right, float bottom);
