// Radial shadings drawn as a picture: the colour of every device pixel of a box is found from its
// distance to the paint's centre, and the picture is laid as a texture. GDI+ path gradients cannot
// serve: Wine draws neither their preset blend nor their ramp under a transform.
#pragma once

#include "foundation/geometry/LMatrix4.h"
#include "graphics/LColor.h"

#include <cstdint>

class LImage;
class LPaint;

// The paint's colour at t on its 0..1 axis, between its stops; before the first and after the last
// stop the end colours hold.
LColor PaintColourAt(const LPaint& paint, double t);

// Fills picture (width x height pixels, format 0, straight alpha) with the radial paint over the
// device box whose top-left pixel is (left, top), one picture pixel for step device pixels each way.
// deviceToPaint maps device points to the paint's space, where the circle of the paint's geometry
// holds t = 0 at its centre and t = 1 on its rim; beyond the rim the last colour holds where the paint
// extends and nothing is drawn where it does not. False for a paint that is not radial or without
// radius, or when the picture cannot be made.
bool MakeRadialRamp(const LPaint& paint, const LMatrix4D& deviceToPaint, double left, double top, int32_t width,
                    int32_t height, double step, LImage& picture);
