#pragma once
// Two small routines of plane geometry the stroke and shape code share: the offset at right angles to
// a direction, and the crossing point of two straight lines.
#include "foundation/geometry/LGeometry.h"

// The vector of length `length` at right angles to (dx, dy), turned a quarter clockwise on the
// canvas: length x (dy, -dx) / |(dx, dy)|. A zero direction gives (0, length).
LPointF PerpendicularOffset(float dx, float dy, float length);

// Where the line through a1 and a2 crosses the line through b1 and b2 (both unbounded). Vertical lines
// are solved like any other; false, out untouched, when the lines are parallel or one of them has two
// equal points, so that no caller ever divides by zero.
bool IntersectLines(LPointF a1, LPointF a2, LPointF b1, LPointF b2, LPointF& out);
