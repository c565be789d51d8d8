#pragma once
// LTextureBrush: the brush holder whose GDI+ brush tiles an image.
#include "graphics/LGdiObject.h"
#include "graphics/LResourceBitmap.h"

#include "foundation/geometry/LMatrix4.h"

class LImage;

class LTextureBrush : public LBrushHolder {
public:
    LResourceBitmap bitmap;            // the image's DIB section, for InitWithOpacity
    Gdiplus::GpImage* image = nullptr; // owned source of the texture, when one is kept

    LTextureBrush() = default;
    // The image's pixels as a tiled texture; without a GDI+ brush when the image cannot be wrapped.
    explicit LTextureBrush(const LImage& source);
    ~LTextureBrush() override;

    // The image through its DIB section, alpha scaled by the opacity, tiled.
    void InitWithOpacity(const LImage& source, float opacity);
    // The affine part of the matrix as the texture transform; nothing without a brush.
    void SetTransform(const LMatrix4& matrix);
    // Turns the texture by the angle in degrees (before its current transform); nothing without a brush.
    void Rotate(float degrees);

private:
    void FreeBrush();
};
