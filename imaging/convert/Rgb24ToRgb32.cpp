#include "imaging/convert/Rgb24ToRgb32.h"

#include "imaging/ImageRowCursor.h"
#include "imaging/LImage.h"
#include "imaging/PixelFormat.h"

bool ConvertRgb24ToRgb32(LImage& destination, LImage& source)
{
    if (!source.IsValid() || !destination.IsValid() || !LImage::SameSize(destination, source) ||
        !IsRgbFormat(source.format.format) || !IsRgbFormat(destination.format.format) ||
        GetBitsPerPixel(source.format.format) != 24 || GetBitsPerPixel(destination.format.format) != 32)
        return false;
    ImageRowCursor from, to;
    from.Init(source, 0);
    to.InitForWrite(destination, 0);
    int32_t width = source.format.width;
    for (int32_t y = 0; y < source.format.height; ++y) {
        if (!from.IsInRange() || !to.IsInRange())
            return false;
        const uint8_t* in = from.current;
        uint8_t* out = to.current;
        for (int32_t x = 0; x < width; ++x, in += 3, out += 4) {
            out[0] = in[0];
            out[1] = in[1];
            out[2] = in[2];
            out[3] = 255;
        }
        from.current += from.stride;
        to.current += to.stride;
    }
    return true;
}
