#pragma once
// Tests on the platform's integer rectangles and the double rectangles of the vector export code.
#include <windows.h>

// Rectangle of doubles used by vector export and PDF code.
struct LRectD {
    double x0;
    double y0;
    double x1;
    double y1;
};

// True when any edge differs.
bool RectsDiffer(const RECT& a, const RECT& b);
// left >= right or top >= bottom.
bool IsRectEmptyInt(const RECT& rect);
// Edges included on all four sides.
bool PointInRectInclusive(int x, int y, const RECT& rect);
// left <= x < right and top <= y < bottom.
bool PointInRectExclusive(int x, int y, const RECT& rect);
// Smallest rectangle covering both, with no emptiness test; out may be a or b.
void UnionRectInt(const RECT& a, const RECT& b, RECT& out);
// Copies src moved by (dx, dy) into out.
void OffsetRectD(LRectD& out, const LRectD& src, double dx, double dy);
