#include "ui/skin/SkinDrawing.h"

#include "ui/window/ScreenGeometry.h"

namespace {

template <typename Channel>
COLORREF MapChannels(COLORREF colour, Channel map)
{
    return RGB(map(GetRValue(colour)), map(GetGValue(colour)), map(GetBValue(colour)));
}

} // namespace

void FillSolid(COLORREF colour, HDC dc, const RECT& rect)
{
    if (rect.right <= rect.left || rect.bottom <= rect.top)
        return;
    // ExtTextOut with an opaque rectangle fills without creating a brush.
    const COLORREF old = SetBkColor(dc, colour);
    ExtTextOutW(dc, 0, 0, ETO_OPAQUE, &rect, nullptr, 0, nullptr);
    SetBkColor(dc, old);
}

void GradientVertical(const RECT& rect, COLORREF bottom, HDC dc, COLORREF top)
{
    if (rect.right <= rect.left || rect.bottom <= rect.top)
        return;
    if (!GradientFillRect(rect, dc, true, top, bottom))
        FillSolid(top, dc, rect);
}

void FrameRectangle(COLORREF colour, const RECT& rect, HDC dc)
{
    if (rect.right <= rect.left || rect.bottom <= rect.top)
        return;
    FillSolid(colour, dc, RECT{rect.left, rect.top, rect.right, rect.top + 1});
    FillSolid(colour, dc, RECT{rect.left, rect.bottom - 1, rect.right, rect.bottom});
    FillSolid(colour, dc, RECT{rect.left, rect.top, rect.left + 1, rect.bottom});
    FillSolid(colour, dc, RECT{rect.right - 1, rect.top, rect.right, rect.bottom});
}

void FillTriangle(COLORREF colour, HDC dc, POINT a, POINT b, POINT c)
{
    HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(DC_BRUSH));
    HGDIOBJ oldPen = SelectObject(dc, GetStockObject(DC_PEN));
    const COLORREF oldBrushColour = SetDCBrushColor(dc, colour);
    const COLORREF oldPenColour = SetDCPenColor(dc, colour);
    const POINT points[3] = {a, b, c};
    Polygon(dc, points, 3);
    SetDCPenColor(dc, oldPenColour);
    SetDCBrushColor(dc, oldBrushColour);
    SelectObject(dc, oldPen);
    SelectObject(dc, oldBrush);
}

void DrawEdgeLines(COLORREF colour, const RECT& rect, HDC dc, bool upperLeft)
{
    if (upperLeft) {
        DrawLine(colour, dc, rect.left, rect.bottom - 1, rect.left, rect.top);
        DrawLine(colour, dc, rect.left, rect.top, rect.right, rect.top);
    } else {
        DrawLine(colour, dc, rect.right - 1, rect.top, rect.right - 1, rect.bottom);
        DrawLine(colour, dc, rect.left, rect.bottom - 1, rect.right, rect.bottom - 1);
    }
}

void DrawLine(COLORREF colour, HDC dc, int x1, int y1, int x2, int y2)
{
    const POINT segment[2] = {{x1, y1}, {x2, y2}};
    DrawLines(colour, dc, segment, 1);
}

void DrawLines(COLORREF colour, HDC dc, const POINT* segments, int count)
{
    HPEN pen = CreatePen(PS_SOLID, 1, colour);
    HGDIOBJ old = SelectObject(dc, pen);
    for (int i = 0; i < count; ++i) {
        MoveToEx(dc, segments[2 * i].x, segments[2 * i].y, nullptr);
        LineTo(dc, segments[2 * i + 1].x, segments[2 * i + 1].y);
    }
    SelectObject(dc, old);
    DeleteObject(pen);
}

UINT StaticTextFormat(DWORD style)
{
    UINT format = DT_LEFT;
    if ((style & SS_TYPEMASK) == SS_RIGHT)
        format = DT_RIGHT;
    else if ((style & SS_TYPEMASK) == SS_CENTER)
        format = DT_CENTER;
    if (!(style & (SS_ENDELLIPSIS | SS_PATHELLIPSIS)))
        format |= DT_WORDBREAK;
    if (style & SS_CENTERIMAGE)
        format |= DT_VCENTER | DT_SINGLELINE;
    if (style & SS_PATHELLIPSIS)
        format |= DT_PATH_ELLIPSIS;
    if (style & SS_ENDELLIPSIS)
        format |= DT_END_ELLIPSIS;
    if (style & SS_NOPREFIX)
        format |= DT_NOPREFIX;
    return format;
}

void DrawTextStyled(HDC dc, const wchar_t* text, const RECT& rect, COLORREF colour, DWORD staticStyle)
{
    if (!text)
        return;
    SetTextAlign(dc, TA_LEFT);
    const int oldMode = SetBkMode(dc, TRANSPARENT);
    const COLORREF oldColour = SetTextColor(dc, colour);
    RECT area = rect;
    DrawTextW(dc, text, -1, &area, StaticTextFormat(staticStyle));
    SetTextColor(dc, oldColour);
    SetBkMode(dc, oldMode);
}

void DrawShadowedText(HDC dc, const RECT& rect, const wchar_t* text, COLORREF textColour, COLORREF shadowColour,
                      DWORD staticStyle)
{
    const RECT shadow = {rect.left + 1, rect.top + 1, rect.right + 1, rect.bottom + 1};
    DrawTextStyled(dc, text, shadow, shadowColour, staticStyle);
    DrawTextStyled(dc, text, rect, textColour, staticStyle);
}

COLORREF DisabledStaticTextColour(COLORREF text)
{
    return MapChannels(text, [](int c) { return static_cast<BYTE>((((c - 50) & 0xFF) + 75) * 105 / 256); });
}

COLORREF DisabledStaticShadowColour(COLORREF shadow)
{
    return MapChannels(shadow, [](int s) { return static_cast<BYTE>((s + 75) * 105 / 256); });
}
