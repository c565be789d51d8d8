#pragma once
// LPaintSurface: base of what the toolkit paints on (custom controls, image DCs, image graphics).
// Maps a logical size onto the surface's pixel size through the DC's window and viewport extents.
#include <windows.h>

class LPaintSurface {
public:
    int width = 0;
    int height = 0;

    virtual ~LPaintSurface() = default;

    // ratio = window extent / viewport extent per axis (0 for a zero viewport extent). In modes 1 and
    // 3 the scales are multiplied by those ratios; then the window extent becomes width x scale x and
    // height x scale y and the viewport extent width and height.
    virtual void SetExtents(HDC dc, float scaleX, float scaleY, float* ratioX, float* ratioY, int mode);
    // The same with integer window extents.
    virtual void SetExtentsI(HDC dc, int windowWidth, int windowHeight, float* ratioX, float* ratioY, int mode);
    virtual void GetExtentRatios(HDC dc, float* ratioX, float* ratioY);
};
