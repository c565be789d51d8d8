#include "foundation/geometry/LRectHelpers.h"

bool RectsDiffer(const RECT& a, const RECT& b)
{
    return a.left != b.left || a.top != b.top || a.right != b.right || a.bottom != b.bottom;
}

bool IsRectEmptyInt(const RECT& rect)
{
    return rect.left >= rect.right || rect.top >= rect.bottom;
}

bool PointInRectInclusive(int x, int y, const RECT& rect)
{
    return rect.left <= x && x <= rect.right && rect.top <= y && y <= rect.bottom;
}

bool PointInRectExclusive(int x, int y, const RECT& rect)
{
    return rect.left <= x && x < rect.right && rect.top <= y && y < rect.bottom;
}

void UnionRectInt(const RECT& a, const RECT& b, RECT& out)
{
    RECT result;
    result.left = a.left < b.left ? a.left : b.left;
    result.top = a.top < b.top ? a.top : b.top;
    result.right = a.right > b.right ? a.right : b.right;
    result.bottom = a.bottom > b.bottom ? a.bottom : b.bottom;
    out = result;
}

void OffsetRectD(LRectD& out, const LRectD& src, double dx, double dy)
{
    out.x0 = src.x0 + dx;
    out.y0 = src.y0 + dy;
    out.x1 = src.x1 + dx;
    out.y1 = src.y1 + dy;
}
