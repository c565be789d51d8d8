#include "imaging/LImage.h"
#include "imaging/PixelFormat.h"

// The 32-bit case of FlattenToRgb24, with the background given as blue, green, red.
bool LImage::FlattenOntoColour(LImage& source, LImage& target, uint8_t blue, uint8_t green, uint8_t red)
{
    if (!source.IsValid() || source.format.format != kPixelFormatBGRA32)
        return false;
    return FlattenToRgb24(source, target, (int32_t(red) << 16) | (int32_t(green) << 8) | blue);
}
