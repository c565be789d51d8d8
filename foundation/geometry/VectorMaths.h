#pragma once
// Angles between points and lengths of vectors.
#include "foundation/geometry/LGeometry.h"

// The angle at b of the triangle a, b, c in radians (law of cosines).
double VertexAngle(LPointF a, LPointF b, LPointF c);
// Divides the vector by its length; false (unchanged) when the length is 0.
bool NormaliseVector3(float& x, float& y, float& z);
