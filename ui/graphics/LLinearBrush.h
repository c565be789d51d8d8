#pragma once
// LLinearBrush: the brush holder whose GDI+ brush is a linear gradient between two points.
#include "ui/graphics/LColor.h"
#include "ui/graphics/LGdiObject.h"

#include "foundation/geometry/LGeometry.h"
#include "foundation/geometry/LMatrix4.h"

class LLinearBrush : public LBrushHolder {
public:
    // From start (colour a) to end (colour b); tiled beyond the ends when tile is set, else not.
    LLinearBrush(LPointF start, LPointF end, const LColor& a, const LColor& b, bool tile);
    ~LLinearBrush() override;

    // Preset blend of count colours at rising positions 0..1.
    void SetGradientColours(int count, const LColor* colours, const float* positions);
    // The affine part of the matrix as the brush transform.
    void SetTransform(const LMatrix4& matrix);
};
