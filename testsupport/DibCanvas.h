#pragma once
// A 32-bit top-down DIB section selected into a memory DC: something to draw on and read back.
#include "graphics/DibPixels.h"
#include "graphics/LGraphics.h"

#include <windows.h>

#include <cstdint>

class DibCanvas {
public:
    DibCanvas(int canvasWidth, int canvasHeight, uint32_t fill = 0xFFFFFF) : width(canvasWidth), height(canvasHeight)
    {
        dc = CreateCompatibleDC(nullptr);
        bitmap = CreateDib32(width, -height, &bits);
        old = SelectObject(dc, bitmap);
        Fill(fill);
    }
    ~DibCanvas()
    {
        SelectObject(dc, old);
        DeleteObject(bitmap);
        DeleteDC(dc);
    }

    void Fill(uint32_t colorref)
    {
        GdiFlush();
        for (int i = 0; i < width * height; ++i)
            bits[i] = (colorref & 0xFF) << 16 | (colorref & 0xFF00) | (colorref >> 16 & 0xFF);
    }
    // The pixel as a COLORREF (alpha byte dropped).
    uint32_t Pixel(int x, int y) const
    {
        GdiFlush();
        const uint32_t bgra = bits[y * width + x];
        return (bgra >> 16 & 0xFF) | (bgra & 0xFF00) | (bgra & 0xFF) << 16;
    }
    // A context over the canvas with GDI+ attached.
    void Attach(LGraphics& context) const
    {
        context.AttachDC(dc, RECT{0, 0, width, height});
        context.AttachGdip();
    }

    int width;
    int height;
    HDC dc = nullptr;
    HBITMAP bitmap = nullptr;
    HGDIOBJ old = nullptr;
    uint32_t* bits = nullptr;
};
