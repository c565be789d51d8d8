#pragma once
// LImageGraphics: a drawing context whose GDI+ graphics draws straight on an LImage's pixels
// (formats 0 to 4) through a GDI+ bitmap over them. It has no DC: GDI-only operations do nothing.
#include "graphics/LGraphics.h"
#include "graphics/LPaintSurface.h"

class LImage;

class LImageGraphics : public LPaintSurface, public LGraphics {
public:
    Gdiplus::GpBitmap* bitmap = nullptr; // owned view of the image's pixels

    // Without GDI+ graphics when the image cannot be wrapped.
    explicit LImageGraphics(LImage& image);
    ~LImageGraphics() override;

    // Releases the GDI+ graphics and makes them again over the image's pixels: every transform, clip
    // and mode set before is dropped. False when no graphics could be made.
    bool Recreate();

    int GetSize(int& widthOut, int& heightOut) const override;

private:
    void SetupWithMemoryFont();
};
