// LImage and the system around it: GDI+ pixel formats, screen capture, and the stacked-box
// approximation of a Gaussian used by the blur passes. Resizing, flattening and drawing onto device
// contexts are LImage members (LImage.h, in interop/LImageInterop.cpp and ImageInterop.cpp).
#pragma once

#include <windows.h>

#include <cstdint>

class LImage;

// The GDI+ pixel format of a pixel-format code: 0 32bppARGB, 1 24bppRGB, 2 16bppRGB565, 3
// 16bppARGB1555, 4 16bppRGB555, 11 4bppIndexed, 12 8bppIndexed; 0 (none) for the others.
int32_t GetGdiplusPixelFormat(int32_t pixelFormat);

// Copies a rectangle of the screen into the destination (a 24-bit image) with the raster
// operation; the destination is empty when the copy fails.
void CaptureScreenRect(const RECT& rect, LImage& destination, DWORD rasterOperation);

// A Gaussian of standard deviation |radius| / 3 as up to 50 stacked box filters of geometrically
// spaced radii, with fixed-point weights out of 65,535.
struct BoxStackKernel {
    static constexpr int kMaxStages = 50;
    int32_t stages = 0;
    double radius = 0;
    int32_t radii[kMaxStages + 1] = {};
    int32_t weights[kMaxStages] = {}; // stage k: its weight divided by its box width 2 radii[k + 1] + 1
    int32_t accumulators[3][kMaxStages] = {};

    static void Init(BoxStackKernel& kernel, double radius);
};
