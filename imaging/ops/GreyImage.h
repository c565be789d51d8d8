// Turning an image grey in place: grey = (76 R + 155 G + 25 B) / 256 on red, green and blue, alpha
// kept. Formats 0 and 1 are done on their rows; other RGB-class formats through the pixel codec.
#pragma once

#include <cstdint>

class LImage;

inline uint8_t GreyOfRgb(uint32_t red, uint32_t green, uint32_t blue)
{
    return uint8_t((76 * red + 155 * green + 25 * blue) >> 8);
}

// Turns `count` pixels of bytesPerPixel (3 or 4, B,G,R first) grey.
void GreyPixelRow(uint8_t* pixels, int32_t count, int32_t bytesPerPixel);

// False when the image has no pixels.
bool ConvertImageToGrey(LImage& image);
