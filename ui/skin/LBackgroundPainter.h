// The background painter of library windows: fills a rectangle by its mode, then lets the derived
// class draw its content over it.
#pragma once

#include "graphics/LPaintSurface.h"
#include "graphics/LSolidBrush.h"

#include <windows.h>

class LGraphics;

enum LBackgroundMode : int {
    kBackgroundNone = 0,
    kBackgroundSolid = 1,        // the first colour
    kBackgroundBrush = 2,        // the brush holder's brush
    kBackgroundBitmap = 3,       // the bitmap stretched over the rectangle
    kBackgroundGradientV = 4,    // first colour at the top, second at the bottom
    kBackgroundGradientH = 5,    // first colour at the left, second at the right
    kBackgroundParentStatic = 7, // the brush the parent answers to WM_CTLCOLORSTATIC
};

class LBackgroundPainter : public LPaintSurface {
public:
    HBITMAP bitmap = nullptr; // not owned
    LSolidBrush brush;
    int mode = kBackgroundNone;
    COLORREF firstColour = 0;
    COLORREF secondColour = 0;

    virtual void FillBackground(HWND window, HDC dc, const RECT& rect);
    // Fills the background, sets the transparent background mode and draws the content.
    void Paint(HWND window, HDC dc, const RECT& rect);

protected:
    // The derived class's content, over the filled background.
    virtual void DrawContent(HWND, LGraphics&, const RECT&) {}
};
