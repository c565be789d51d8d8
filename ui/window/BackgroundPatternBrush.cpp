#include "ui/window/BackgroundPatternBrush.h"

#include "ui/window/LMessageMap.h"
#include "ui/window/LWindow.h"

namespace {

INT_PTR EraseHandler(LWindow*, const LMessageParams* params, LHandlerData* data)
{
    auto* brush = reinterpret_cast<BackgroundPatternBrush*>(data->key);
    return brush->OnEraseBackground(reinterpret_cast<HDC>(params->wparam));
}

INT_PTR ControlColourHandler(LWindow*, const LMessageParams* params, LHandlerData* data)
{
    auto* brush = reinterpret_cast<BackgroundPatternBrush*>(data->key);
    return brush->OnControlColour(reinterpret_cast<HDC>(params->wparam), reinterpret_cast<HWND>(params->lparam));
}

} // namespace

BackgroundPatternBrush::~BackgroundPatternBrush()
{
    FreePattern();
}

void BackgroundPatternBrush::FreePattern()
{
    if (pattern)
        DeleteObject(pattern);
    if (patternBitmap)
        DeleteObject(patternBitmap);
    pattern = nullptr;
    patternBitmap = nullptr;
}

void BackgroundPatternBrush::PaintBackground(HWND, HDC dc, const RECT& client)
{
    if (kind == KindSolid) {
        HBRUSH solid = CreateSolidBrush(colour);
        FillRect(dc, &client, solid);
        DeleteObject(solid);
    } else {
        FillRect(dc, &client, GetSysColorBrush(COLOR_3DFACE));
    }
}

void BackgroundPatternBrush::Attach(LWindow& owner)
{
    window = owner.Handle();
    LMessageMap& map = owner.Messages();
    map.AddForObject(WM_ERASEBKGND, EraseHandler, this);
    map.AddForObject(WM_CTLCOLORSTATIC, ControlColourHandler, this);
    map.AddForObject(WM_CTLCOLORDLG, ControlColourHandler, this);
    map.AddForObject(WM_CTLCOLORBTN, ControlColourHandler, this);
}

void BackgroundPatternBrush::SetColour(uint32_t colorref)
{
    kind = KindSolid;
    colour = colorref;
    FreePattern();
    if (window)
        InvalidateRect(window, nullptr, TRUE);
}

bool BackgroundPatternBrush::EnsurePattern(HDC reference)
{
    RECT client{0, 0, 0, 0};
    GetClientRect(window, &client);
    const int w = client.right - client.left;
    const int h = client.bottom - client.top;
    if (pattern && w == width && h == height)
        return true;
    HDC memory = CreateCompatibleDC(reference);
    HBITMAP bitmap = memory && w > 0 && h > 0 ? CreateCompatibleBitmap(reference, w, h) : nullptr;
    if (!memory || !bitmap) {
        if (memory)
            DeleteDC(memory);
        return false;
    }
    HGDIOBJ old = SelectObject(memory, bitmap);
    PaintBackground(window, memory, client);
    SelectObject(memory, old);
    DeleteDC(memory);
    HBRUSH made = CreatePatternBrush(bitmap);
    if (!made) {
        DeleteObject(bitmap);
        return false;
    }
    FreePattern();
    pattern = made;
    patternBitmap = bitmap;
    width = w;
    height = h;
    return true;
}

INT_PTR BackgroundPatternBrush::OnEraseBackground(HDC dc)
{
    RECT client{0, 0, 0, 0};
    GetClientRect(window, &client);
    if (kind == KindDefault) {
        FillRect(dc, &client, GetSysColorBrush(COLOR_3DFACE));
        return 1;
    }
    if (!EnsurePattern(dc))
        return 0;
    FillRect(dc, &client, pattern);
    return 1;
}

INT_PTR BackgroundPatternBrush::OnControlColour(HDC dc, HWND child)
{
    if (kind == KindDefault || !EnsurePattern(dc))
        return 0;
    SetBkMode(dc, TRANSPARENT);
    POINT origin{0, 0};
    if (child && child != window) {
        RECT place;
        GetWindowRect(child, &place);
        MapWindowPoints(nullptr, window, reinterpret_cast<POINT*>(&place), 2);
        origin.x = place.left;
        origin.y = place.top;
    }
    SetBrushOrgEx(dc, -origin.x, -origin.y, nullptr);
    return reinterpret_cast<INT_PTR>(pattern);
}
