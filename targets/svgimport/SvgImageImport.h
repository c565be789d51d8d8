#pragma once
// The image element an imported SVG image becomes.
#include "foundation/geometry/LGeometry.h"

class Element;
class LImage;

// An image element holding the picture (moved out, left empty) in the box (canvas coordinates), with
// the flag after the vectorised flag set as for the program's own images; null when memory ran out.
Element* MakeSvgImageElement(LImage& picture, const LRectF& box);
