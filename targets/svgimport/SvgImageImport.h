#pragma once
// The image element an imported SVG image becomes.
#include "foundation/geometry/LGeometry.h"

class Element;
class LImage;

// An image element holding the picture (moved out, left empty) in the box (canvas coordinates), drawn
// as a plain picture; null when memory ran out.
Element* MakeSvgImageElement(LImage& picture, const LRectF& box);
