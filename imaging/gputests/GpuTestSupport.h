// Shared set-up of the GPU engine tests: a settings root of their own, whether a device is
// expected, and small image helpers.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>

#include "imaging/GpuDevice.h"
#include "imaging/LImage.h"

// True when the run has no display, so that no device can exist.
inline bool ExpectNoGpu()
{
    const char* value = getenv("QUORVEL_EXPECT_NO_GPU");
    return value && value[0] == '1';
}

// Skips device tests in the run without a display; fails them when a device was expected.
#define REQUIRE_GPU()                                                                   \
    do {                                                                                \
        if (ExpectNoGpu())                                                              \
            GTEST_SKIP() << "run without a display";                                    \
        ASSERT_TRUE(LGpuDevice::IsAvailable()) << "no Direct3D 11 device under the display"; \
    } while (0)

// A format-0 image with a reproducible pattern of colours and alpha.
inline void MakePattern(LImage& image, int32_t width, int32_t height, uint32_t seed = 1)
{
    image.Create(0, width, height);
    uint32_t state = seed * 2654435761u + 12345u;
    for (int32_t y = 0; y < height; ++y) {
        uint8_t* row = image.GetPixels() + size_t(image.rowStride0) * y;
        for (int32_t x = 0; x < width * 4; ++x) {
            state = state * 1103515245u + 12345u;
            row[x] = uint8_t(state >> 16);
        }
    }
}

// A smooth format-0 gradient (filters then differ from their references only by rounding).
inline void MakeGradient(LImage& image, int32_t width, int32_t height)
{
    image.Create(0, width, height);
    for (int32_t y = 0; y < height; ++y) {
        uint8_t* row = image.GetPixels() + size_t(image.rowStride0) * y;
        for (int32_t x = 0; x < width; ++x) {
            row[4 * x + 0] = uint8_t(x * 255 / (width > 1 ? width - 1 : 1));
            row[4 * x + 1] = uint8_t(y * 255 / (height > 1 ? height - 1 : 1));
            row[4 * x + 2] = uint8_t((x + y) * 255 / (width + height));
            row[4 * x + 3] = 255;
        }
    }
}

// Largest difference of any byte of two images' rows (same format 0 and size).
inline int MaxDifference(LImage& a, LImage& b)
{
    int worst = 0;
    for (int32_t y = 0; y < a.format.height; ++y) {
        const uint8_t* rowA = a.GetPixels() + size_t(a.rowStride0) * y;
        const uint8_t* rowB = b.GetPixels() + size_t(b.rowStride0) * y;
        for (int32_t x = 0; x < a.format.width * 4; ++x) {
            int d = abs(int(rowA[x]) - int(rowB[x]));
            if (d > worst)
                worst = d;
        }
    }
    return worst;
}
