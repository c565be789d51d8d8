// The pen record an element's style becomes when its outline turns into a pen stroke (knife pieces,
// path combination, conversion to a path).
#pragma once

#include <windows.h>

class Element;
class PenProperties;

// Fills pen from the element's style, by kind: stars, bubbles and pen strokes (and the poly lines built
// on them) give their own pen values, drop shadow, bevel and erase strokes; rectangles, ellipses,
// circles, polygons and triangles their stroke, fill, shadow, bevel and erase strokes as a closed
// outline (pen type 11: mitred joins and square caps, round ones for a rectangle with rounded corners);
// a filled path its fill, under a progress window "Converting fill to a path" over owner when given.
// Any other kind leaves pen as it is.
void ConvertStyleToPen(const Element& source, PenProperties& pen, HWND owner);
