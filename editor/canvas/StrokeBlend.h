// Drawing a finished brush stroke, taken from the screen, into an element's picture.
#pragma once

#include "imaging/LImage.h"

// The stroke (window pixels, straight alpha) over the picture (canvas units): each picture pixel takes
// the stroke pixel under its centre, with the page's top-left corner at (originX, originY) of the stroke
// image and zoom window pixels to a unit. Both images must be 32-bit BGRA; otherwise, or with a zoom
// that is not positive, the picture is left alone.
void BlendStrokeOver(LImage& stroke, LImage& picture, int originX, int originY, float zoom);
