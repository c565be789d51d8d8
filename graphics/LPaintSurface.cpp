#include "graphics/LPaintSurface.h"

void LPaintSurface::GetExtentRatios(HDC dc, float* ratioX, float* ratioY)
{
    SIZE window{0, 0};
    SIZE viewport{0, 0};
    GetWindowExtEx(dc, &window);
    GetViewportExtEx(dc, &viewport);
    const float rx = viewport.cx != 0 ? static_cast<float>(window.cx) / static_cast<float>(viewport.cx) : 0.0f;
    const float ry = viewport.cy != 0 ? static_cast<float>(window.cy) / static_cast<float>(viewport.cy) : 0.0f;
    if (ratioX)
        *ratioX = rx;
    if (ratioY)
        *ratioY = ry;
}

void LPaintSurface::SetExtents(HDC dc, float scaleX, float scaleY, float* ratioX, float* ratioY, int mode)
{
    float rx = 0.0f;
    float ry = 0.0f;
    GetExtentRatios(dc, &rx, &ry);
    if (ratioX)
        *ratioX = rx;
    if (ratioY)
        *ratioY = ry;
    if (mode == 1 || mode == 3) {
        scaleX *= rx;
        scaleY *= ry;
    }
    SetWindowExtEx(dc, static_cast<int>(static_cast<float>(width) * scaleX),
                   static_cast<int>(static_cast<float>(height) * scaleY), nullptr);
    SetViewportExtEx(dc, width, height, nullptr);
}

void LPaintSurface::SetExtentsI(HDC dc, int windowWidth, int windowHeight, float* ratioX, float* ratioY, int mode)
{
    float rx = 0.0f;
    float ry = 0.0f;
    GetExtentRatios(dc, &rx, &ry);
    if (ratioX)
        *ratioX = rx;
    if (ratioY)
        *ratioY = ry;
    if (mode == 1 || mode == 3) {
        windowWidth = static_cast<int>(static_cast<float>(windowWidth) * rx);
        windowHeight = static_cast<int>(static_cast<float>(windowHeight) * ry);
    }
    SetWindowExtEx(dc, windowWidth, windowHeight, nullptr);
    SetViewportExtEx(dc, width, height, nullptr);
}
