// Pixel access for the raster target's tests.
#pragma once

#include "imaging/LImage.h"

#include <cstdint>
#include <cstdlib>

inline uint32_t PixelAt(LImage& image, int x, int y)
{
    return reinterpret_cast<uint32_t*>(image.GetPixels() + size_t(image.rowStride0) * y)[x];
}

inline void SetPixelAt(LImage& image, int x, int y, uint32_t pixel)
{
    reinterpret_cast<uint32_t*>(image.GetPixels() + size_t(image.rowStride0) * y)[x] = pixel;
}

inline int AlphaAt(LImage& image, int x, int y)
{
    return int(PixelAt(image, x, y) >> 24);
}

// Every byte of the two pixels within the tolerance.
inline bool PixelsNear(uint32_t a, uint32_t b, int tolerance)
{
    for (int shift = 0; shift < 32; shift += 8)
        if (std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)) > tolerance)
            return false;
    return true;
}
