#include "foundation/geometry/LGeometry.h"

#include <cmath>

bool LPointF::Equals(const LPointF& other) const
{
    return x == other.x && y == other.y;
}

bool LPointF::Differs(const LPointF& other) const
{
    return !Equals(other);
}

void LRectF::SetFromPosAndSize(float x, float y, float width, float height)
{
    left = x;
    top = y;
    right = x + width;
    bottom = y + height;
}

bool LRectF::IsValid() const
{
    return Width() >= 0.0f && Height() >= 0.0f;
}

bool LRectF::IsEmpty() const
{
    return Width() <= 0.0f || Height() <= 0.0f;
}

bool LRectF::Equals(const LRectF& other) const
{
    return left == other.left && top == other.top && right == other.right && bottom == other.bottom;
}

bool LRectF::Differs(const LRectF& other) const
{
    return !Equals(other);
}

void LRectF::UnionInto(LRectF& other) const
{
    if (!IsValid() || IsEmpty())
        return;
    if (!other.IsValid() || other.IsEmpty()) {
        other = *this;
        return;
    }
    other.IncludeRect(left, top, right, bottom);
}

void LRectF::MoveTo(float x, float y)
{
    const float width = Width();
    const float height = Height();
    left = x;
    top = y;
    right = x + width;
    bottom = y + height;
}

void LRectF::Offset(float dx, float dy)
{
    left += dx;
    right += dx;
    top += dy;
    bottom += dy;
}

bool LRectF::Intersects(const LRectF& other) const
{
    return !(left > other.right || right < other.left || top > other.bottom || bottom < other.top);
}

bool LRectF::ContainsPoint(float x, float y) const
{
    return left <= x && x <= right && top <= y && y <= bottom;
}

bool LRectF::IsInside(const LRectF& other) const
{
    return left >= other.left && top >= other.top && right <= other.right && bottom <= other.bottom;
}

void LRectF::IncludeRect(float l, float t, float r, float b)
{
    if (l < left)
        left = l;
    if (t < top)
        top = t;
    if (r > right)
        right = r;
    if (b > bottom)
        bottom = b;
}

void LRectF::IncludePoint(float x, float y)
{
    IncludeRect(x, y, x, y);
}

void LRectF::Inflate(float d)
{
    left -= d;
    top -= d;
    right += d;
    bottom += d;
}

float PointDistance(const LPointF& a, const LPointF& b)
{
    return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y));
}
