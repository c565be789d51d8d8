// The dark size grip: a dotted corner on the panel colour.
#include "ui/skin/SkinPaint.h"
#include "ui/skin/SkinnedControls.h"
#include "ui/window/LWindow.h"

namespace {

// The grip pattern for a client area: background 0x4B4B4B and six 2 x 2 dots in the corner.
HBRUSH MakeGripBrush(HWND grip)
{
    RECT client = {};
    GetClientRect(grip, &client);
    if (IsRectEmpty(&client))
        return nullptr;
    HDC screen = GetDC(grip);
    HDC memory = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, client.right, client.bottom);
    ReleaseDC(grip, screen);
    if (!bitmap) {
        DeleteDC(memory);
        return nullptr;
    }
    HGDIOBJ old = SelectObject(memory, bitmap);
    FillSolid(0x4B4B4B, memory, client);
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            if (i + j <= 1)
                continue;
            const int x = client.right - 11 + 3 * j;
            const int y = client.bottom - 10 + 3 * i;
            FillSolid(0xC8C8C8, memory, {x, y, x + 2, y + 2});
        }
    }
    SelectObject(memory, old);
    DeleteDC(memory);
    HBRUSH brush = CreatePatternBrush(bitmap);
    DeleteObject(bitmap);
    return brush;
}

void FillWithGrip(HWND grip, HDC dc)
{
    HBRUSH brush = static_cast<HBRUSH>(GetPropW(grip, L"GripBrush"));
    if (!brush) {
        brush = MakeGripBrush(grip);
        if (!brush)
            return;
        SetPropW(grip, L"GripBrush", brush);
    }
    RECT client = {};
    GetClientRect(grip, &client);
    SetBrushOrgEx(dc, 0, 0, nullptr);
    FillRect(dc, &client, brush);
}

LRESULT CALLBACK DarkSizeGripProc(HWND grip, UINT message, WPARAM wparam, LPARAM lparam)
{
    WNDPROC old = PreviousProc(grip);
    switch (message) {
    case WM_ERASEBKGND:
        FillWithGrip(grip, reinterpret_cast<HDC>(wparam));
        return 1;
    case WM_PAINT: {
        const LRESULT result = old ? CallWindowProcW(old, grip, message, wparam, lparam)
                                   : DefWindowProcW(grip, message, wparam, lparam);
        HDC dc = GetDC(grip);
        FillWithGrip(grip, dc);
        ReleaseDC(grip, dc);
        return result;
    }
    case WM_SIZE:
        // The dots sit in the corner: a new size needs a new pattern.
        if (HBRUSH brush = static_cast<HBRUSH>(RemovePropW(grip, L"GripBrush")))
            DeleteObject(brush);
        InvalidateRect(grip, nullptr, TRUE);
        break;
    case WM_DESTROY:
        if (HBRUSH brush = static_cast<HBRUSH>(RemovePropW(grip, L"GripBrush")))
            DeleteObject(brush);
        RestorePreviousProc(grip);
        break;
    default:
        break;
    }
    return old ? CallWindowProcW(old, grip, message, wparam, lparam) : DefWindowProcW(grip, message, wparam, lparam);
}

} // namespace

void SkinSizeGrip(LWindow* window, HWND grip)
{
    if (!window || !window->IsSkinned() || !grip || PreviousProc(grip))
        return;
    SubclassControl(grip, DarkSizeGripProc);
    InvalidateRect(grip, nullptr, TRUE);
}
