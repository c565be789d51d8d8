// What the GPU compositor needs of the stroke elements' custom (stamp) brush and of the document's
// paints. The elements and the document model fill these in; the compositor only reads them.
#pragma once

#include <windows.h>

#include <cstdint>

#include "imaging/LImage.h"

namespace Gdiplus {
class GpBrush;
class GpPath;
} // namespace Gdiplus

// A fill or stroke paint as the brush tip reads it: colour and alpha, whether it holds anything to
// paint (colour, gradient or image), and a GDI+ brush for a box (solid, gradient or image brush; the
// caller deletes it with GdipDeleteBrush, null when none can be made).
class BrushPaintSource {
public:
    virtual ~BrushPaintSource() = default;
    virtual COLORREF GetColour() const = 0;
    virtual uint8_t GetAlpha() const = 0;
    virtual bool HasContent() const = 0;
    virtual Gdiplus::GpBrush* CreateBrush(float left, float top, float width, float height) const = 0;
};

// The stamp style of the custom brush, with its constructor's defaults.
struct CustomBrushStyle {
    float size = 50.0f;
    float angle = 0.0f;   // degrees
    float spacing = 0.5f; // dab spacing factor when above 0
    uint32_t count = 1;
    uint32_t countTaper = 0;   // the count decays by count / taper per dab, not below 1
    uint32_t scatterTaper = 0; // the scatter decays by scatter / taper x size x 2 per dab, not below 0
    float scatter = 0.0f;
    float angleJitter = 0.0f; // degrees
    float countJitter = 0.0f; // 0 to 1
    float sizeJitter = 0.0f;
    float outlineWidth = 1.0f;
    float hardness = 1.0f;  // 1 hard edge; below 1 the stroke is blurred by size x (1 - hardness)
    float roundness = 1.0f; // vertical scale of the stamp
    bool flipVertically = false;
    bool flipHorizontally = false;
    Gdiplus::GpPath* outlinePath = nullptr; // not owned
    LImage* stampImage = nullptr;           // not owned
    const BrushPaintSource* fillPaint = nullptr;
    const BrushPaintSource* secondPaint = nullptr;
    bool scatterX = false;
    bool scatterY = false;
    bool sizeByPressure = false;
    bool countJitterByPressure = false;
    bool sizeJitterByPressure = false;
    bool spacingByPressure = false;
    bool countByPressure = false;
    bool scatterByPressure = false;
    bool angleByPressure = false;
};
