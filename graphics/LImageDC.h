#pragma once
// LImageDC: a GDI memory device context over an LImage. The image's pixels are copied into a
// screen-compatible bitmap when the context is made and copied back when it is destroyed, so GDI
// drawing on the context ends up in the image.
#include "graphics/LPaintDC.h"
#include "graphics/LPaintSurface.h"

class LImage;

class LImageDC : public LPaintSurface, public LPaintDC {
public:
    HBITMAP bitmap = nullptr;         // compatible with the screen, of the image's size
    HGDIOBJ replacedObject = nullptr; // what the bitmap replaced in the DC
    LImage* image = nullptr;          // not owned

    // Without a DC when the image has no RGB pixels or the bitmap cannot be made.
    explicit LImageDC(LImage& target);
    ~LImageDC() override;

    int GetSize(int& widthOut, int& heightOut) const override;

private:
    // Moves the pixels between the image and the bitmap; toBitmap false copies them back.
    bool Transfer(bool toBitmap);
};
