#include "elements/PolygonProperties.h"

#include "document/paths/RectangleGeometry.h"
#include "graphics/LGdipPath.h"

#include <cmath>

PolygonProperties::PolygonProperties(const PolygonProperties& other) : EllipseProperties(other), sides(other.sides)
{
    corners.Assign(other.corners);
}

PolygonProperties& PolygonProperties::operator=(const PolygonProperties& other)
{
    if (&other == this)
        return *this;
    EllipseProperties::operator=(other);
    sides = other.sides;
    if (!corners.Assign(other.corners))
        corners.SetCount(0);
    return *this;
}

void PolygonProperties::SetBounds(float left, float top, float right, float bottom)
{
    EllipseProperties::SetBounds(left, top, right, bottom);
    RebuildCorners();
}

void PolygonProperties::SetSideCount(int32_t n)
{
    if (static_cast<uint32_t>(n) > static_cast<uint32_t>(kMaxPolygonSides) || n == sides)
        return;
    sides = n;
    RebuildCorners();
}

void PolygonProperties::RebuildCorners()
{
    const uint32_t n = sides > 0 ? static_cast<uint32_t>(sides) : 0;
    if (!corners.SetCount(n)) {
        corners.SetCount(0);
        return;
    }
    const float rx = (bounds.right - bounds.left) / 2.0f;
    const float ry = (bounds.bottom - bounds.top) / 2.0f;
    const float cx = bounds.left + rx;
    const float cy = bounds.top + ry;
    const float step = 6.2831855f / static_cast<float>(n);
    for (uint32_t i = 0; i < n; ++i) {
        const float a = static_cast<float>(i) * step;
        corners[n - 1 - i] = {cx + rx * std::sin(a), cy + ry * std::cos(a)};
    }
}

void PolygonProperties::FlipCorners(bool horizontal)
{
    const uint32_t n = corners.count;
    if (n == 0 || bounds.IsEmpty())
        return;
    const float cx = (bounds.left + bounds.right) / 2.0f;
    const float cy = (bounds.top + bounds.bottom) / 2.0f;
    for (uint32_t i = 0; i < n; ++i) {
        LPointF& p = corners[i];
        p = horizontal ? LPointF{2.0f * cx - p.x, p.y} : LPointF{p.x, 2.0f * cy - p.y};
    }
    for (uint32_t i = 0, j = n - 1; i < j; ++i, --j) {
        const LPointF swap = corners[i];
        corners[i] = corners[j];
        corners[j] = swap;
    }
}

LRectF PolygonOutlineBounds(float angle, float left, float top, float right, float bottom)
{
    LGdipPath path;
    AddRectangleOutline(path, {left, top, right, bottom}, 0.0f);
    if (angle != 0.0f)
        RotatePathAbout(path, angle, (left + right) / 2.0f, (top + bottom) / 2.0f);
    LRectF out{};
    path.GetBoundsRect(out);
    return out;
}
