// Radial shadings drawn as a picture: for every device pixel of a box the shading parameter t is
// found from the two circles of the shading (the circle of t runs from (x0, y0, r0) at t = 0 to
// (x1, y1, r1) at t = 1), and the picture is laid as a texture. GDI+ path gradients cannot serve:
// they know one centre, and Wine draws neither their preset blend nor their ramp under a transform.
#pragma once

#include "foundation/geometry/LMatrix4.h"

#include <cstdint>

class LImage;
struct PdfShading;

// The two circles x0, y0, r0, x1, y1, r1 and the extend flags of a radial shading.
struct PdfRadialCircles {
    double coords[6] = {};
    bool extendBefore = false;
    bool extendAfter = false;
};

// The shading parameter at the point (x, y): the largest t whose circle passes through the point
// with a radius of at least 0, inside 0..1 or beyond it on an extended side. False where the
// shading paints nothing.
bool RadialParameter(const PdfRadialCircles& circles, double x, double y, double& t);

// Fills picture (width x height pixels, format 0, straight alpha) with the radial shading over the
// device box whose top-left pixel is (left, top), one picture pixel for step device pixels each way;
// deviceToShading maps device points to shading space. Pixels the shading does not paint stay
// transparent. False for a shading that is not radial, has no function or two empty circles, or when
// the picture cannot be made.
bool MakeRadialRamp(PdfShading& shading, const LMatrix4D& deviceToShading, double left, double top, int32_t width,
                    int32_t height, double step, LImage& picture);
