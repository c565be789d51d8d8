#include "graphics/LImageGraphics.h"

#include "graphics/GdipFlat.h"
#include "graphics/ImageBitmaps.h"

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
    SetupWithMemoryFont();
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
    SetupWithMemoryFont();
    return graphics != nullptr;
}

void LImageGraphics::SetupWithMemoryFont()
{
    SetupGdip();
    // The default font comes from a memory DC, which holds the same default font as the DC of an image
    // graphics: asking the graphics itself for its DC copies every pixel out and back under Wine.
    if (graphics)
        m_defaultFontSource = kDefaultFromMemoryDc;
}

int LImageGraphics::GetSize(int& widthOut, int& heightOut) const
{
    widthOut = width + 1;
    heightOut = height + 1;
    return heightOut;
}
