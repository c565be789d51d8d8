// GDI drawing primitives shared by the skinned controls: solid and gradient fills, one-pixel frames
// and lines, and text drawn with a one-pixel shadow.
#pragma once

#include <windows.h>

// Fills and gradients of an empty or inverted rectangle draw nothing.
void FillSolid(COLORREF colour, HDC dc, const RECT& rect);
// Vertical gradient from the top colour to the bottom colour; a solid top colour when it fails.
void GradientVertical(const RECT& rect, COLORREF bottom, HDC dc, COLORREF top);
// A one-pixel rectangle just inside the rectangle.
void FrameRectangle(COLORREF colour, const RECT& rect, HDC dc);
// A triangle filled and outlined in the colour (arrows and drop-down marks).
void FillTriangle(COLORREF colour, HDC dc, POINT a, POINT b, POINT c);
// The left and top lines of the rectangle (upperLeft), or its right and bottom lines.
void DrawEdgeLines(COLORREF colour, const RECT& rect, HDC dc, bool upperLeft);
// A one-pixel line from (x1, y1) up to, not including, (x2, y2).
void DrawLine(COLORREF colour, HDC dc, int x1, int y1, int x2, int y2);
// Separate segments of two points each.
void DrawLines(COLORREF colour, HDC dc, const POINT* segments, int count);
// DrawText flags for a static control's style bits (alignment, wrapping, ellipses, prefix).
UINT StaticTextFormat(DWORD staticStyle);
void DrawTextStyled(HDC dc, const wchar_t* text, const RECT& rect, COLORREF colour, DWORD staticStyle);
// The text in the shadow colour one pixel right and down, then in the text colour over it.
void DrawShadowedText(HDC dc, const RECT& rect, const wchar_t* text, COLORREF textColour, COLORREF shadowColour,
                      DWORD staticStyle);

// The text and shadow colours of a disabled skinned static, channel by channel.
COLORREF DisabledStaticTextColour(COLORREF text);
COLORREF DisabledStaticShadowColour(COLORREF shadow);
