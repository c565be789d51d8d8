// Helpers of the Direct3D 9 tests: a device needs an X display under Wine; without one the tests that
// need a device are skipped and the GDI path is what remains.
#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>

#include "imaging/LImage.h"

inline bool HasDisplay()
{
    wchar_t value[64] = {};
    return GetEnvironmentVariableW(L"DISPLAY", value, 64) > 0;
}

#define REQUIRE_DEVICE(made)                                                                                  \
    do {                                                                                                      \
        if (!(made)) {                                                                                        \
            if (HasDisplay())                                                                                 \
                FAIL() << "no Direct3D 9 device although a display is set";                                   \
            GTEST_SKIP() << "no display: no Direct3D 9 device";                                               \
        }                                                                                                     \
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
