#pragma once
// Polygon corners shrunk for the fill under a stroke: each corner moved along its angle bisector so the
// fill ends a quarter unit under the outline's inner half. Shared by the polygon element's styled path
// and the raster target's filled polygons.
#include "foundation/geometry/LGeometry.h"
#include "foundation/memory/LArray.h"

#include <cstdint>

// The inset polygon of the corners (walked cyclically) for that stroke width: corner B, between its
// predecessor A and successor C, moves by d / sin(h) with d = (width - 0.5) / 2 and h half the angle at
// B, in the direction of B to C turned by h. The point of the corner at position j lands at position
// (j + 1) mod n, so the result starts one corner later; as a closed polygon it is the same shape.
// For corners in clockwise canvas order (y downward) the points lie inside. A corner without an angle
// (an edge of length 0, or a spike with the two edges on top of each other) keeps its place instead of
// moving to infinity. False, with out empty, when out cannot hold n points.
bool InsetPolygonCorners(const LArray<LPointF>& corners, float strokeWidth, LArray<LPointF>& out);
bool InsetPolygonPoints(const LPointF* points, uint32_t count, float strokeWidth, LArray<LPointF>& out);
