// Turning an image grey in place: grey = (76 R + 155 G + 25 B) / 256 rounded up on red, green and blue
// (so that pure red, green and blue give their weights 76, 155 and 25, and grey stays as it is), alpha
// (and the alpha bit of 1-5-5-5 words) kept.
#pragma once

#include <cstdint>

class LImage;

inline uint8_t GreyOfRgb(uint32_t red, uint32_t green, uint32_t blue)
{
    return uint8_t((76 * red + 155 * green + 25 * blue + 255) >> 8);
}

// Turns `count` pixels of bytesPerPixel (3 or 4, B,G,R first) grey.
void GreyPixelRow(uint8_t* pixels, int32_t count, int32_t bytesPerPixel);

// The format handlers of ConvertToGreyscale; each expects a valid image of its format. The 16-bit ones
// unpack each word to 8-bit B, G, R, convert and pack again.
void GreyscaleBgra32(LImage& image);   // format 0
void GreyscaleBgr24(LImage& image);    // format 1
void GreyscaleRgb565(LImage& image);   // format 2
void GreyscaleArgb1555(LImage& image); // format 3
void GreyscaleRgb555(LImage& image);   // format 4
void GreyscaleRgba32(LImage& image);   // format 5

// Format 0 goes to the GPU when the image is GPU-held and the engine takes it, else to the processor.
// 0 done, 2 for an invalid image (or pixels that cannot be had); an image of a format other than 0 to 5
// stays unchanged (0).
int ConvertToGreyscale(LImage& image);

// A heap row (LMalloc; LFree it) of count opaque black 32-bit pixels (0, 0, 0, 255); null when memory
// is short or count is not above 0.
uint32_t* NewOpaqueBlackRow(int32_t count);
