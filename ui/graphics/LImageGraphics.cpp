#include "ui/graphics/LImageGraphics.h"

#include "ui/graphics/GdipFlat.h"
#include "ui/graphics/ImageBitmaps.h"

#include "imaging/LImage.h"

LImageGraphics::LImageGraphics(LImage& image)
{
    width = image.format.width;
    height = image.format.height;
    paint.rcPaint = RECT{0, 0, width, height};
    bitmap = WrapImagePixels(image);
    GpGraphics* made = nullptr;
    if (bitmap && GdipGetImageGraphicsContext(bitmap, &made) == Ok)
        graphics = made;
    SetupGdip();
}

LImageGraphics::~LImageGraphics()
{
    ReleaseGdip();
    if (bitmap)
        GdipDisposeImage(bitmap);
    bitmap = nullptr;
}

bool LImageGraphics::Recreate()
{
    ReleaseGdip();
    GpGraphics* made = nullptr;
    if (bitmap && GdipGetImageGraphicsContext(bitmap, &made) == Ok)
        graphics = made;
    SetupGdip();
    return graphics != nullptr;
}

int LImageGraphics::GetSize(int& widthOut, int& heightOut) const
{
    widthOut = width + 1;
    heightOut = height + 1;
    return heightOut;
}
