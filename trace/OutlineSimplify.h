// Reducing a traced outline to the points that matter: the Douglas-Peucker reduction of a point run and
// the compass quadrant of a step; and the handles that smoothing gives the points it keeps. Angles at a
// point come from VertexAngle (foundation/geometry).
#pragma once

#include "document/paths/PathPoint.h"
#include "foundation/geometry/LGeometry.h"

#include <cstdint>

// Douglas-Peucker: reduces count points to those that stray farther than tolerance from the chord of
// their range, the first and last point always kept. Writes at most capacity points to out (the two
// end points only when capacity exceeds 1) and answers how many the reduction keeps.
uint32_t SimplifyPolyline(const LPointF* points, uint32_t count, float tolerance, LPointF* out, uint32_t capacity);

// The quadrant of the step from a to b with y pointing down: 1 up-right, 2 down-right, 3 down-left,
// 4 up-left (each including one of its edges), 0 when the points coincide.
int DirectionQuadrant(float ax, float ay, float bx, float by);

// Tangent handles at point: along the direction from previous to next (a missing neighbour is the
// point itself), the outgoing handle half the distance to next ahead, the incoming one half the
// distance to previous behind. With guard, a handle whose angle between the point and its neighbour
// is below 90 degrees becomes the midpoint of the two instead.
void SetTangentHandles(const PathPoint* next, PathPoint& point, const PathPoint* previous, bool guard);

// Before the point between before and after is removed: stretches before's outgoing and after's
// incoming handle by 1 / r, r = |before after| / (|after removed| + |before after|), so the curve still
// reaches out towards the removed point. False (nothing changed) when r is 0.
bool ExtendHandlesOverRemovedPoint(PathPoint& after, PathPoint& before, const PathPoint& removed);
