// Pictures for the tracing tests: 32-bit B, G, R, A images filled with rectangles and discs.
#pragma once

#include "imaging/LImage.h"

#include <cstdint>

namespace trace_tests {

inline void FillRect(LImage& image, int x, int y, int width, int height, uint32_t colour)
{
    uint8_t* pixels = image.GetPixels();
    for (int j = y; j < y + height; ++j) {
        auto* row = reinterpret_cast<uint32_t*>(pixels + size_t(j) * image.rowStride0);
        for (int i = x; i < x + width; ++i)
            row[i] = colour;
    }
}

// A format-0 picture of one colour (0xAARRGGBB); false when it cannot be made.
inline bool MakePicture(LImage& image, int width, int height, uint32_t colour)
{
    image.Create(0, width, height);
    if (!image.IsValid() || !image.GetPixels())
        return false;
    FillRect(image, 0, 0, width, height, colour);
    return true;
}

inline void FillDisc(LImage& image, int cx, int cy, int radius, uint32_t colour)
{
    for (int j = cy - radius; j <= cy + radius; ++j) {
        for (int i = cx - radius; i <= cx + radius; ++i) {
            if ((i - cx) * (i - cx) + (j - cy) * (j - cy) <= radius * radius)
                FillRect(image, i, j, 1, 1, colour);
        }
    }
}

} // namespace trace_tests
