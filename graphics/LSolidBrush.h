#pragma once
// LSolidBrush: a GDI solid brush paired with a GDI+ brush, either a solid fill of the same colour or,
// made by FromLinearGradient, a linear gradient (the GDI brush then stays null).
#include "graphics/LColor.h"
#include "graphics/LGdiObject.h"

#include "foundation/geometry/LGeometry.h"
#include "foundation/geometry/LMatrix4.h"

#include <cstdint>

class LSolidBrush : public LBrushHolder {
public:
    LSolidBrush() = default;
    ~LSolidBrush() override;

    // GDI brush of the colour and an opaque GDI+ solid brush.
    void FromRgb(uint32_t colorref);
    // GDI brush of the COLORREF part (GDI ignores alpha) and a GDI+ solid brush with the alpha.
    void FromColor(const LColor& colour);
    void FromColor(uint32_t colorref, uint8_t alpha) { FromColor(LColor{colorref, alpha}); }

    // Re-create the GDI brush and recolour the GDI+ solid brush.
    void SetRgb(uint32_t colorref) { SetColor(LColor{colorref, 255}); }
    void SetColor(const LColor& colour);

    // Linear gradient from p1 in c1 to p2 in c2; wrap 1 mirrors beyond the end points (TileFlipXY),
    // any other value repeats (Tile). No GDI brush.
    void FromLinearGradient(LPointF p1, LPointF p2, const LColor& c1, const LColor& c2, int wrap);
    void FromLinearGradient(const LColor& c1, const LColor& c2, LPointF p1, LPointF p2, int wrap)
    {
        FromLinearGradient(p1, p2, c1, c2, wrap);
    }

    // Preset blend of a gradient: count colours at positions 0 to 1. A count of 0 or less records
    // InvalidParameter (2), a failed allocation OutOfMemory (3).
    void SetGradientColours(int count, const LColor* colours, const float* positions);
    // The affine part of the matrix as a gradient's transform; nothing for a solid fill.
    void SetTransform(const LMatrix4& matrix);

private:
    void FreeGdipBrush();
};
