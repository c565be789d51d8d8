// Menus from tables and the owner-drawn dark menu bar.
#include "ui/window/MenuTables.h"

#include "foundation/system/WindowsVersion.h"
#include "graphics/DibPixels.h"
#include "ui/window/MenuPictures.h"

#include <commctrl.h>

#include <cstring>
#include <cwctype>

namespace {

constexpr UINT_PTR kDarkMenuBarId = 0x4D42; // the subclass's id on the window

// Gives the command its bitmap resource laid over the menu's colour, in a column of its own after the
// check marks' (sharing theirs, a picture wider than a check mark covers the text); the menu keeps it.
void SetItemBitmap(HMENU menu, int command, int resource)
{
    LMenuPicture picture;
    if (!picture.LoadById(resource))
        return;
    MENUITEMINFOW item = {};
    item.cbSize = sizeof(item);
    item.fMask = MIIM_BITMAP;
    item.hbmpItem = picture.bitmap;
    if (SetMenuItemInfoW(menu, static_cast<UINT>(command), FALSE, &item))
        picture.bitmap = nullptr; // now the menu's
}

// The menu font of the system, made once and kept (the bar measures and draws every item with it);
// made again when the system's menu font has changed. Null when the metrics cannot be read.
HFONT SharedMenuFont()
{
    static LOGFONTW made = {};
    static HFONT font = nullptr;
    NONCLIENTMETRICSW metrics = {};
    metrics.cbSize = sizeof(metrics);
    if (!SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0))
        return font;
    if (font && std::memcmp(&made, &metrics.lfMenuFont, sizeof(made)) == 0)
        return font;
    if (HFONT fresh = CreateFontIndirectW(&metrics.lfMenuFont)) {
        if (font)
            DeleteObject(font);
        font = fresh;
        made = metrics.lfMenuFont;
    }
    return font;
}

bool KeyboardCuesOn()
{
    BOOL cues = FALSE;
    SystemParametersInfoW(SPI_GETKEYBOARDCUES, 0, &cues, 0);
    return cues != FALSE;
}

// The bar's brush: one for the process, rebuilt when the bar's height changes.
HBRUSH g_barBrush = nullptr;
int g_barBrushHeight = -1;
bool g_barBrushSolid = false;

HBRUSH BarBrush(const RECT& item)
{
    const int height = item.bottom;
    const bool solid = IsWindows8OrLater();
    if (g_barBrush && g_barBrushHeight == height && g_barBrushSolid == solid)
        return g_barBrush;
    HBRUSH made = nullptr;
    if (solid) {
        made = CreateSolidBrush(kMenuBarColour);
    } else if (height > 0) {
        // One pixel wide, one row per window row: the gradient over the item, its last row lighter.
        uint32_t* bits = nullptr;
        BITMAPINFO info = DibHeader(1, -height, 32);
        HBITMAP pattern = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, reinterpret_cast<void**>(&bits), nullptr, 0);
        if (pattern) {
            const int top = item.top < height ? (item.top > 0 ? item.top : 0) : height - 1;
            const int span = height - 2 - top; // the row above the last one is the gradient's end
            for (int row = 0; row < height; ++row) {
                int value = GetRValue(kMenuBarGradientTop);
                if (row == height - 1) {
                    value = GetRValue(kMenuBarFrameColour);
                } else if (row > top && span > 0) {
                    const int from = GetRValue(kMenuBarGradientTop);
                    const int to = GetRValue(kMenuBarGradientBottom);
                    value = from + (to - from) * (row - top) / span;
                }
                bits[row] = 0xFF000000u | static_cast<uint32_t>(value) * 0x010101u;
            }
            made = CreatePatternBrush(pattern);
            DeleteObject(pattern);
        }
    }
    if (!made)
        return g_barBrush ? g_barBrush : static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    if (g_barBrush)
        DeleteObject(g_barBrush);
    g_barBrush = made;
    g_barBrushHeight = height;
    g_barBrushSolid = solid;
    return g_barBrush;
}

LRESULT MeasureBarItem(MEASUREITEMSTRUCT& measure)
{
    const auto* text = reinterpret_cast<const wchar_t*>(measure.itemData);
    HDC dc = GetDC(nullptr);
    HFONT font = SharedMenuFont();
    HGDIOBJ old = font ? SelectObject(dc, font) : nullptr;
    RECT bounds = {};
    UINT format = DT_CALCRECT | DT_SINGLELINE | DT_VCENTER | DT_CENTER;
    if (!KeyboardCuesOn())
        format |= DT_HIDEPREFIX;
    DrawTextW(dc, text, -1, &bounds, format);
    if (font)
        SelectObject(dc, old);
    ReleaseDC(nullptr, dc);
    measure.itemWidth = static_cast<UINT>(bounds.right - bounds.left);
    measure.itemHeight = static_cast<UINT>(bounds.bottom - bounds.top);
    return 1;
}

LRESULT DrawBarItem(HWND window, const DRAWITEMSTRUCT& draw)
{
    HDC dc = draw.hDC;
    RECT item = draw.rcItem;
    HBRUSH bar = BarBrush(item);
    if (draw.itemState & (ODS_HOTLIGHT | ODS_SELECTED)) {
        HBRUSH hot = CreateSolidBrush(kMenuBarHotColour);
        FillRect(dc, &item, hot);
        DeleteObject(hot);
        HBRUSH frame = CreateSolidBrush(kMenuBarFrameColour);
        FrameRect(dc, &item, frame); // right and bottom edges fall one pixel inside
        DeleteObject(frame);
    } else {
        SetBrushOrgEx(dc, 0, 0, nullptr);
        FillRect(dc, &item, bar);
    }
    if (const auto* text = reinterpret_cast<const wchar_t*>(draw.itemData)) {
        HFONT font = SharedMenuFont();
        HGDIOBJ old = font ? SelectObject(dc, font) : nullptr;
        const int mode = SetBkMode(dc, TRANSPARENT);
        const COLORREF colour = SetTextColor(dc, RGB(255, 255, 255));
        RECT textRect = item;
        textRect.bottom -= 1;
        UINT format = DT_SINGLELINE | DT_VCENTER | DT_CENTER;
        if ((draw.itemState & ODS_NOACCEL) && !KeyboardCuesOn())
            format |= DT_HIDEPREFIX;
        DrawTextW(dc, text, -1, &textRect, format);
        SetTextColor(dc, colour);
        SetBkMode(dc, mode);
        if (font)
            SelectObject(dc, old);
    }
    // The empty rest of the bar takes the same brush.
    if (HMENU menu = GetMenu(window)) {
        MENUINFO info = {};
        info.cbSize = sizeof(info);
        info.fMask = MIM_BACKGROUND;
        info.hbrBack = bar;
        SetMenuInfo(menu, &info);
    }
    return TRUE;
}

void DrawLineBelowBar(HWND window)
{
    if ((GetWindowLongW(window, GWL_STYLE) & WS_CHILD) || !GetMenu(window))
        return;
    MENUBARINFO bar = {};
    bar.cbSize = sizeof(bar);
    RECT frame = {};
    if (!GetMenuBarInfo(window, OBJID_MENU, 0, &bar) || !GetWindowRect(window, &frame))
        return;
    HDC dc = GetWindowDC(window);
    if (!dc)
        return;
    RECT line = {0, bar.rcBar.bottom - 1 - frame.top, frame.right - frame.left, bar.rcBar.bottom - frame.top};
    HBRUSH brush = CreateSolidBrush(kMenuBarLineColour);
    FillRect(dc, &line, brush);
    DeleteObject(brush);
    ReleaseDC(window, dc);
}

// The first item whose mnemonic (the character after its first "&") is the typed one.
LRESULT MatchMnemonic(wchar_t typed, HMENU menu)
{
    const int count = GetMenuItemCount(menu);
    const wint_t wanted = towupper(typed);
    for (int position = 0; position < count; ++position) {
        MENUITEMINFOW item = {};
        item.cbSize = sizeof(item);
        item.fMask = MIIM_FTYPE | MIIM_DATA;
        if (!GetMenuItemInfoW(menu, static_cast<UINT>(position), TRUE, &item) || (item.fType & MFT_BITMAP))
            continue;
        const auto* text = reinterpret_cast<const wchar_t*>(item.dwItemData);
        if (!text)
            continue;
        const wchar_t* amp = wcschr(text, L'&');
        if (amp && amp[1] && towupper(amp[1]) == wanted)
            return MAKELRESULT(position, MNC_EXECUTE);
    }
    return 0;
}

// The data is that of an item of the window's menu bar: other owner-drawn menus keep their own drawing.
bool IsBarItemData(HWND window, ULONG_PTR data)
{
    HMENU bar = GetMenu(window);
    const int count = bar ? GetMenuItemCount(bar) : 0;
    for (int position = 0; position < count; ++position) {
        MENUITEMINFOW item = {};
        item.cbSize = sizeof(item);
        item.fMask = MIIM_DATA;
        if (GetMenuItemInfoW(bar, static_cast<UINT>(position), TRUE, &item) && item.dwItemData == data)
            return true;
    }
    return false;
}

LRESULT CALLBACK DarkMenuBarProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam, UINT_PTR, DWORD_PTR)
{
    switch (message) {
    case WM_MEASUREITEM: {
        auto* measure = reinterpret_cast<MEASUREITEMSTRUCT*>(lparam);
        if (measure && measure->CtlType == ODT_MENU && measure->itemData && IsBarItemData(window, measure->itemData))
            return MeasureBarItem(*measure);
        break;
    }
    case WM_DRAWITEM: {
        const auto* draw = reinterpret_cast<const DRAWITEMSTRUCT*>(lparam);
        if (draw && draw->CtlType == ODT_MENU && reinterpret_cast<HMENU>(draw->hwndItem) == GetMenu(window))
            return DrawBarItem(window, *draw);
        break;
    }
    case WM_NCPAINT: {
        const LRESULT result = DefSubclassProc(window, message, wparam, lparam);
        DrawLineBelowBar(window);
        return (GetWindowLongW(window, GWL_STYLE) & WS_CHILD) || !GetMenu(window) ? result : 0;
    }
    case WM_MENUCHAR:
        return MatchMnemonic(static_cast<wchar_t>(LOWORD(wparam)), reinterpret_cast<HMENU>(lparam));
    case WM_NCDESTROY:
        RemoveWindowSubclass(window, DarkMenuBarProc, kDarkMenuBarId);
        break;
    default:
        break;
    }
    return DefSubclassProc(window, message, wparam, lparam);
}

void BuildLevel(HMENU menu, const LMenuTableEntry* table, int& cursor, int count, const LShortcut* shortcuts,
                int shortcutCount, bool topLevel)
{
    while (cursor < count) {
        const LMenuTableEntry& entry = table[cursor++];
        if (!entry.text) {
            if (entry.id < 0)
                return;
            AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
            continue;
        }
        if (entry.id == -1) {
            HMENU submenu = CreatePopupMenu();
            if (!submenu)
                return;
            BuildLevel(submenu, table, cursor, count, shortcuts, shortcutCount, false);
            const UINT_PTR handle = reinterpret_cast<UINT_PTR>(submenu);
            const BOOL added = topLevel ? AppendMenuW(menu, MF_POPUP | MF_OWNERDRAW, handle,
                                                      reinterpret_cast<const wchar_t*>(entry.text))
                                        : AppendMenuW(menu, MF_POPUP | MF_STRING, handle, entry.text);
            if (!added)
                DestroyMenu(submenu);
            continue;
        }
        const int command = entry.id < 0 ? -entry.id : entry.id;
        wchar_t buffer[260];
        const wchar_t* text = TextWithShortcut(entry.text, L"\t", L"", shortcuts, shortcutCount, command, buffer);
        if (!AppendMenuW(menu, MF_STRING, static_cast<UINT_PTR>(command), text))
            continue;
        if (entry.bitmap != -1 && IsWindowsVistaOrLater())
            SetItemBitmap(menu, command, entry.bitmap);
    }
}

} // namespace

void BuildMenuFromTable(HMENU menu, const LMenuTableEntry* table, int& cursor, int count, const LShortcut* shortcuts,
                        int shortcutCount, bool topLevel)
{
    if (!menu || !table)
        return;
    BuildLevel(menu, table, cursor, count, shortcuts, shortcutCount, topLevel);
}

HMENU BuildMenuBarFromTable(const LMenuTableEntry* table, int count, const LShortcut* shortcuts, int shortcutCount)
{
    HMENU bar = CreateMenu();
    int cursor = 0;
    BuildMenuFromTable(bar, table, cursor, count, shortcuts, shortcutCount, true);
    return bar;
}

bool InstallDarkMenuBar(HWND window)
{
    return window && SetWindowSubclass(window, DarkMenuBarProc, kDarkMenuBarId, 0);
}

void RemoveDarkMenuBar(HWND window)
{
    RemoveWindowSubclass(window, DarkMenuBarProc, kDarkMenuBarId);
}
