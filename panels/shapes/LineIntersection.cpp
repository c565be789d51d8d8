#include "panels/shapes/LineIntersection.h"

bool IntersectLines(const LPointF& a1, const LPointF& a2, const LPointF& b1, const LPointF& b2, LPointF& out)
{
    const float dxA = a2.x - a1.x;
    const float dxB = b2.x - b1.x;
    const bool verticalA = dxA == 0.0f;
    const bool verticalB = dxB == 0.0f;
    if (verticalA && verticalB)
        return false;
    if (verticalA || verticalB) {
        // y = b + x m on the other line, at the vertical line's x.
        const LPointF& p = verticalA ? b1 : a1;
        const float m = verticalA ? (b2.y - b1.y) / dxB : (a2.y - a1.y) / dxA;
        const float x = verticalA ? a1.x : b1.x;
        out = {x, (p.y - p.x * m) + x * m};
        return true;
    }
    const float m1 = (a2.y - a1.y) / dxA;
    const float m2 = (b2.y - b1.y) / dxB;
    if (m1 == m2)
        return false;
    const float c1 = a1.y - a1.x * m1;
    const float x = ((b1.y - b1.x * m2) - c1) / (m1 - m2);
    out = {x, c1 + x * m1};
    return true;
}
