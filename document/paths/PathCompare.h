// Tolerant comparisons of the path intersection and containment code.
#pragma once

#include "foundation/geometry/LGeometry.h"

// Within one unit in the last place of the larger neighbour step of a and b.
bool FloatsNearUlp(float a, float b);
bool PointsNearUlp(LPointF p, LPointF q);
// (x, y) inside the box, each edge compared with FloatsNearUlp.
bool PointInBoxUlp(float left, float top, float right, float bottom, float x, float y);
// Both coordinates within 10^-n.
bool PointsNear(int n, LPointF p, LPointF q);
// Within 0.001.
bool FloatsNearThousandth(float a, float b);
