#pragma once
// The outline of rectangles and rounded rectangles, shared by their drawing, conversion to a path and
// previews, and the walk that turns a GDI+ outline into the anchors of an editable path.
#include "foundation/geometry/LGeometry.h"

#include <cstdint>

class EditablePath;
class LGdipPath;

// The corner radius limited to half the width and half the height of the box; 0 (square corners)
// when the radius is not above 0.
float EffectiveCornerRadius(const LRectF& box, float cornerRadius);

// Adds the box's outline: four sides joined by quarter arcs when the effective radius is above 0,
// else four lines (left, top)-(right, top), (right, top)-(right, bottom), (right, bottom)-(left,
// bottom), (left, bottom)-(left, top).
void AddRectangleOutline(LGdipPath& path, const LRectF& box, float cornerRadius);

// Turns the path about (cx, cy) by degrees, clockwise on the canvas.
void RotatePathAbout(LGdipPath& path, float degrees, float cx, float cy);

// A new editable path of that reference size from the GDI+ path's figures: a corner anchor at each
// figure start; a line adds a corner anchor at its end unless the end, rounded to whole numbers, lies
// on the last anchor rounded the same way; a Bezier step gives the last anchor its first control as
// outgoing point and, unless its end rounds onto the last anchor, adds an anchor at the end with the
// second control as incoming point. Null when memory runs out.
EditablePath* EditablePathFromGdipPath(const LGdipPath& path, uint32_t referenceWidth, uint32_t referenceHeight);
