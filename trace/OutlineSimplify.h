// Reducing a traced outline to the points that matter: the Douglas-Peucker reduction of a point run and
// the compass quadrant of a step. Angles at a point come from VertexAngle (foundation/geometry).
#pragma once

#include "foundation/geometry/LGeometry.h"

#include <cstdint>

// Douglas-Peucker: reduces count points to those that stray farther than tolerance from the chord of
// their range, the first and last point always kept. Writes at most capacity points to out (the two
// end points only when capacity exceeds 1) and answers how many the reduction keeps.
uint32_t SimplifyPolyline(const LPointF* points, uint32_t count, float tolerance, LPointF* out, uint32_t capacity);

// The quadrant of the step from a to b with y pointing down: 1 up-right, 2 down-right, 3 down-left,
// 4 up-left (each including one of its edges), 0 when the points coincide.
int DirectionQuadrant(float ax, float ay, float bx, float by);
