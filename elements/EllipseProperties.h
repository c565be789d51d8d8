#pragma once
// The property record of the bounding-box shapes: the ellipse and the circle keep it as it is, the
// triangle adds its right-angle corner and the polygon its corners and side count.
#include "elements/FilledShapeProperties.h"

// Adds nothing to the filled shapes' record.
class EllipseProperties : public FilledShapeProperties {
public:
    EllipseProperties() = default;
};

// The bounds of the ellipse inscribed in the box, without stroke, turned by the angle about the box
// centre unless the angle is 0 within the float epsilon.
LRectF EllipseOutlineBounds(float angle, float left, float top, float right, float bottom);
