// Shared set-up of the GPU tests: whether a display (and so a device) is there, the Direct3D 9
// and Direct3D 11 requirement macros, a DIB target standing in for a window, and image helpers.
#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>

#include "imaging/LImage.h"
#include "imaging/gpu/GpuDevice.h"

inline bool HasDisplay()
{
    wchar_t value[64] = {};
    return GetEnvironmentVariableW(L"DISPLAY", value, 64) > 0;
}

#define REQUIRE_DEVICE(made)                                                                                           \
    do {                                                                                                               \
        if (!(made)) {                                                                                                 \
            if (HasDisplay())                                                                                          \
                FAIL() << "no Direct3D 9 device although a display is set";                                            \
            GTEST_SKIP() << "no display: no Direct3D 9 device";                                                        \
        }                                                                                                              \
    } while (0)

inline const uint8_t* PixelAt(LImage& image, int32_t x, int32_t y)
{
    return image.GetPixels() + static_cast<size_t>(y) * image.rowStride0 + static_cast<size_t>(x) * 4;
}

// Largest difference of any channel between two format-0 images of the same size; 256 when they differ
// in size.
inline int MaxChannelDifference(LImage& a, LImage& b)
{
    if (a.format.width != b.format.width || a.format.height != b.format.height)
        return 256;
    int worst = 0;
    for (int32_t y = 0; y < a.format.height; ++y)
        for (int32_t x = 0; x < a.format.width; ++x)
            for (int c = 0; c < 4; ++c) {
                const int d = std::abs(PixelAt(a, x, y)[c] - PixelAt(b, x, y)[c]);
                worst = d > worst ? d : worst;
            }
    return worst;
}

// A 32-bit top-down DIB section selected into a memory device context, standing in for a window.
class DibTarget {
public:
    DibTarget(int32_t width, int32_t height) : w(width), h(height)
    {
        BITMAPINFO info = {};
        info.bmiHeader.biSize = sizeof(info.bmiHeader);
        info.bmiHeader.biWidth = width;
        info.bmiHeader.biHeight = -height;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        dc = CreateCompatibleDC(nullptr);
        bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, reinterpret_cast<void**>(&bits), nullptr, 0);
        old = SelectObject(dc, bitmap);
    }
    ~DibTarget()
    {
        SelectObject(dc, old);
        DeleteObject(bitmap);
        DeleteDC(dc);
    }
    const uint8_t* Pixel(int32_t x, int32_t y) const { return bits + (static_cast<size_t>(y) * w + x) * 4; }

    HDC dc = nullptr;
    int32_t w;
    int32_t h;

private:
    HBITMAP bitmap = nullptr;
    HGDIOBJ old = nullptr;
    uint8_t* bits = nullptr;
};

// True when the run has no display, so that no device can exist.
inline bool ExpectNoGpu()
{
    const char* value = getenv("QUORVEL_EXPECT_NO_GPU");
    return value && value[0] == '1';
}

// Skips device tests in the run without a display; fails them when a device was expected.
#define REQUIRE_GPU()                                                                                                  \
    do {                                                                                                               \
        if (ExpectNoGpu())                                                                                             \
            GTEST_SKIP() << "run without a display";                                                                   \
        ASSERT_TRUE(LGpuDevice::IsAvailable()) << "no Direct3D 11 device under the display";                           \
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
    return MaxChannelDifference(a, b);
}
