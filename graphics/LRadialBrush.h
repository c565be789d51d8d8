#pragma once
// LRadialBrush: the brush holder whose GDI+ brush is a path gradient over an ellipse, running from
// the surround colour at the rim to the centre colour at the (offset) centre.
#include "graphics/LColor.h"
#include "graphics/LGdiObject.h"

#include "foundation/geometry/LGeometry.h"
#include "foundation/geometry/LMatrix4.h"

class LRadialBrush : public LBrushHolder {
public:
    // Ellipse (cx - rx, cy - ry, 2rx, 2ry); centre point (cx - offset x, cy - offset y); one surround
    // colour; wrap mode clamp.
    LRadialBrush(LPointF centre, LPointF focusOffset, float rx, float ry, const LColor& centreColour,
                 const LColor& surroundColour);
    ~LRadialBrush() override;

    // Preset blend: count colours at positions from the rim (0) to the centre (1). A count of 0 or
    // less, or no colours, records InvalidParameter (2); a failed allocation OutOfMemory (3).
    void SetGradientColours(int count, const LColor* colours, const float* positions);
    // The affine part of the matrix (m0, m1, m4, m5, m12, m13) as the brush transform.
    void SetTransform(const LMatrix4& matrix);
};

// The radial brush under the name the vector paint code uses.
using LPathGradientBrush = LRadialBrush;
