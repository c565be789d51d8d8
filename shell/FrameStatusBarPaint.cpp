// The main window's status bar in the dark look: a dark background and light part texts.
#include "shell/AppMainWindow.h"

#include "foundation/system/SystemInfo.h"
#include "foundation/system/WindowsVersion.h"
#include "ui/skin/LThemeApi.h"

#include <commctrl.h>

namespace {

constexpr COLORREF kBackground = RGB(0x30, 0x30, 0x30);
constexpr COLORREF kGradientTop = RGB(0x40, 0x40, 0x40);
constexpr COLORREF kGradientBottom = RGB(0x20, 0x20, 0x20);
constexpr COLORREF kPartText = RGB(0xCD, 0xCD, 0xCD);

// The background brush of the process's status bar: made on the first erase, deleted with the bar.
HBRUSH g_background = nullptr;

COLORREF Blend(COLORREF from, COLORREF to, int step, int steps)
{
    auto channel = [&](int a, int b) { return a + (b - a) * step / steps; };
    return RGB(channel(GetRValue(from), GetRValue(to)), channel(GetGValue(from), GetGValue(to)),
               channel(GetBValue(from), GetBValue(to)));
}

// Windows 7 and later: solid. Before: one pixel wide and the bar's height, from 0x404040 at the top
// to 0x202020 at the bottom, its first pixel 0x202020 (the line that parts the bar from the window).
HBRUSH MakeBackgroundBrush(HWND bar)
{
    if (IsWindows7OrLater())
        return CreateSolidBrush(kBackground);
    RECT client = {};
    GetClientRect(bar, &client);
    const int height = client.bottom > 2 ? client.bottom : 2;
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    HBITMAP column = CreateCompatibleBitmap(screen, 1, height);
    ReleaseDC(nullptr, screen);
    HBRUSH brush = nullptr;
    if (dc && column) {
        HGDIOBJ old = SelectObject(dc, column);
        for (int y = 0; y < height; ++y)
            SetPixel(dc, 0, y, y == 0 ? kGradientBottom : Blend(kGradientTop, kGradientBottom, y - 1, height - 2));
        SelectObject(dc, old);
        brush = CreatePatternBrush(column);
    }
    if (column)
        DeleteObject(column);
    if (dc)
        DeleteDC(dc);
    return brush ? brush : CreateSolidBrush(kBackground);
}

// A visual style for tabs paints the bar's parts; under Wine the bar always paints itself.
bool TabStyleActive(HWND bar)
{
    if (IsRunningOnWine())
        return false;
    LThemeApi& api = ProcessThemeApi();
    if (!api.OpenThemeData || !api.CloseThemeData)
        return false;
    HTHEME theme = api.OpenThemeData(bar, L"TAB");
    if (!theme)
        return false;
    api.CloseThemeData(theme);
    return true;
}

// One-pixel lines at the right edge of every part but the last, over the styled paint.
void DrawPartBorders(HWND bar, HDC dc)
{
    const int parts = static_cast<int>(SendMessageW(bar, SB_GETPARTS, 0, 0));
    HPEN dark = CreatePen(PS_SOLID, 1, IsWindows7OrLater() ? kBackground : kGradientBottom);
    HPEN light = IsWindows7OrLater() ? nullptr : CreatePen(PS_SOLID, 1, kGradientTop);
    HGDIOBJ old = SelectObject(dc, dark);
    for (int i = 0; i + 1 < parts; ++i) {
        RECT part = {};
        SendMessageW(bar, SB_GETRECT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&part));
        SelectObject(dc, dark);
        MoveToEx(dc, part.right, part.top, nullptr);
        LineTo(dc, part.right, part.bottom);
        if (light) {
            SelectObject(dc, light);
            MoveToEx(dc, part.right + 1, part.top, nullptr);
            LineTo(dc, part.right + 1, part.bottom);
        }
    }
    SelectObject(dc, old);
    DeleteObject(dark);
    if (light)
        DeleteObject(light);
}

} // namespace

bool FrameStatusBar::DrawItem(const DRAWITEMSTRUCT* item)
{
    if (!item || item->itemID != 0 || !m_text)
        return false;
    RECT area = item->rcItem;
    area.left += 4;
    const int mode = SetBkMode(item->hDC, TRANSPARENT);
    const COLORREF colour = SetTextColor(item->hDC, kPartText);
    DrawTextW(item->hDC, m_text, -1, &area, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
    SetTextColor(item->hDC, colour);
    SetBkMode(item->hDC, mode);
    return true;
}

void FrameStatusBar::PaintDark(HDC dc)
{
    RECT client = {};
    GetClientRect(m_window, &client);
    if (!g_background)
        g_background = MakeBackgroundBrush(m_window);
    FillRect(dc, &client, g_background);
    if (!m_text)
        return;
    // Part 0 holds the product text, the bar's only owner-drawn part.
    RECT part = {};
    SendMessageW(m_window, SB_GETRECT, 0, reinterpret_cast<LPARAM>(&part));
    part.left += 1;
    HGDIOBJ oldFont = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(m_window, WM_GETFONT, 0, 0)));
    const int oldMode = SetBkMode(dc, TRANSPARENT);
    const COLORREF oldColour = SetTextColor(dc, kPartText);
    DrawTextW(dc, m_text, -1, &part, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
    SetTextColor(dc, oldColour);
    SetBkMode(dc, oldMode);
    SelectObject(dc, oldFont);
}

void FrameStatusBar::PlaceBalloon()
{
    if (!m_owner)
        return;
    const LBalloonTip& balloon = m_owner->Balloon();
    if (!balloon.tip || !balloon.item || !IsWindowVisible(balloon.tip) || !IsWindow(balloon.item))
        return;
    RECT anchor = {};
    GetWindowRect(balloon.item, &anchor);
    SendMessageW(balloon.tip, TTM_TRACKPOSITION, 0, MAKELPARAM(anchor.left + 20, (anchor.top + anchor.bottom) / 2));
}

LRESULT FrameStatusBar::WindowProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam)
{
    switch (message) {
    case WM_ERASEBKGND: {
        RECT client = {};
        GetClientRect(window, &client);
        if (!g_background)
            g_background = MakeBackgroundBrush(window);
        FillRect(reinterpret_cast<HDC>(wparam), &client, g_background);
        return 1;
    }
    case WM_PAINT: {
        if (!TabStyleActive(window)) {
            PAINTSTRUCT paint;
            if (HDC dc = BeginPaint(window, &paint)) {
                PaintDark(dc);
                EndPaint(window, &paint);
            }
            return 0;
        }
        const LRESULT result = CallPrevious(window, message, wparam, lparam);
        HDC dc = GetDC(window);
        DrawPartBorders(window, dc);
        ReleaseDC(window, dc);
        return result;
    }
    case WM_PRINTCLIENT:
        if (!TabStyleActive(window)) {
            PaintDark(reinterpret_cast<HDC>(wparam));
            return 0;
        }
        break;
    case WM_MOVE:
    case WM_SIZE:
    case WM_WINDOWPOSCHANGED: {
        // The common bar repaints only what a resize uncovers; the texts and what it drew at its
        // old right edge (the size grip) need the whole bar again.
        const LRESULT result = CallPrevious(window, message, wparam, lparam);
        if (message != WM_MOVE)
            InvalidateRect(window, nullptr, TRUE);
        if (message != WM_WINDOWPOSCHANGED)
            PlaceBalloon();
        return result;
    }
    case WM_DESTROY:
        if (g_background) {
            DeleteObject(g_background);
            g_background = nullptr;
        }
        break;
    default:
        break;
    }
    return CallPrevious(window, message, wparam, lparam);
}
