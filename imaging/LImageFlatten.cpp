#include "imaging/LImage.h"
#include "imaging/PixelFormat.h"

bool LImage::FlattenOntoColour(LImage& source, LImage& target, uint8_t blue, uint8_t green, uint8_t red)
{
    if (!source.IsValid() || source.format.format != kPixelFormatBGRA32 || &source == &target)
        return false;
    const uint8_t* sourceRows = source.GetPixels();
    if (!sourceRows)
        return false;
    LImageFormat descriptor;
    descriptor.Init(kPixelFormatBGR24, source.format.width, source.format.height);
    descriptor.xResolution = source.format.xResolution;
    descriptor.yResolution = source.format.yResolution;
    target.CreateWithFormat(descriptor);
    uint8_t* targetRows = target.IsValid() ? target.GetPixels() : nullptr;
    if (!targetRows)
        return false;
    const uint8_t background[3] = {blue, green, red};
    for (int32_t y = 0; y < descriptor.height; ++y) {
        const uint8_t* in = sourceRows + static_cast<size_t>(y) * source.rowStride0;
        uint8_t* out = targetRows + static_cast<size_t>(y) * target.rowStride0;
        for (int32_t x = 0; x < descriptor.width; ++x, in += 4, out += 3) {
            const uint32_t alpha = in[3];
            for (int channel = 0; channel < 3; ++channel)
                out[channel] =
                        static_cast<uint8_t>((in[channel] * alpha + background[channel] * (255 - alpha) + 127) / 255);
        }
    }
    return true;
}
