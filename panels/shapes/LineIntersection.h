// The crossing point of two lines, each given by two of its points: the star outline's inner corners
// and the editor's shape geometry use it.
#pragma once

#include "foundation/geometry/LGeometry.h"

// False, out untouched, when the lines are parallel (or both vertical); a vertical line is solved by
// its x. Otherwise out is the crossing point.
bool IntersectLines(const LPointF& a1, const LPointF& a2, const LPointF& b1, const LPointF& b2, LPointF& out);
