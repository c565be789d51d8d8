#include "ui/skin/SkinnedTab.h"

#include "ui/skin/SkinPaint.h"
#include "ui/skin/SkinnedControls.h"
#include "ui/window/LWindow.h"

#include <commctrl.h>

#include <new>

namespace {

LRESULT CALLBACK DarkTabProc(HWND tab, UINT message, WPARAM wparam, LPARAM lparam);

RECT TabRect(HWND tab, int index)
{
    RECT r = {};
    SendMessageW(tab, TCM_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&r));
    r.bottom += 1;
    if (index > 0)
        r.left -= 1;
    return r;
}

void PaintTabs(HWND tab, HDC dc, LTabRecord* record)
{
    RECT client = {};
    GetClientRect(tab, &client);
    const int count = record->count;
    if (count > 0) {
        RECT page = client;
        SendMessageW(tab, TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&page));
        page.left = 0;
        page.top -= 2;
        page.right += 2;
        page.bottom += 3;
        FrameRectangle(0x000000, page, dc);
        const RECT first = TabRect(tab, 0);
        const RECT last = TabRect(tab, count - 1);
        const RECT strip = {client.left, client.top, last.right + 4, first.bottom};
        FillSolid(0x4B4B4B, dc, strip);
        if (record->selected > 0)
            DrawLine(0x000000, dc, 1, strip.bottom - 1, first.left, strip.bottom - 1);
        HGDIOBJ oldFont = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(tab, WM_GETFONT, 0, 0)));
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, 0xFFFFFF);
        for (int i = 0; i < count; ++i) {
            RECT r = TabRect(tab, i);
            if (record->selected >= 0 && i > record->selected)
                OffsetRect(&r, 2, 0);
            const COLORREF colour = i == record->selected ? 0x4B4B4B : i == record->hot ? 0x965A3C : 0x646464;
            if (i == record->selected) {
                r.top -= 2;
                r.left -= 2;
                r.right += 2;
                FillSolid(colour, dc, r);
                DrawLine(0x000000, dc, r.left, r.top, r.left, r.bottom);
                DrawLine(0x000000, dc, r.left, r.top, r.right, r.top);
                DrawLine(0x000000, dc, r.right - 1, r.top, r.right - 1, r.bottom);
            } else {
                FillSolid(colour, dc, r);
                FrameRectangle(0x000000, r, dc);
            }
            wchar_t text[260] = {};
            TCITEMW item = {};
            item.mask = TCIF_TEXT;
            item.pszText = text;
            item.cchTextMax = 259;
            SendMessageW(tab, TCM_GETITEMW, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&item));
            DrawTextW(dc, text, -1, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
        }
        SelectObject(dc, oldFont);
    }
}

LRESULT CALLBACK DarkTabProc(HWND tab, UINT message, WPARAM wparam, LPARAM lparam)
{
    WNDPROC old = PreviousProc(tab);
    auto passOn = [&]() {
        return old ? CallWindowProcW(old, tab, message, wparam, lparam) : DefWindowProcW(tab, message, wparam, lparam);
    };
    LTabRecord* record = TabRecordOf(tab);
    if (!record)
        return passOn();
    switch (message) {
    case WM_SETFOCUS:
    case WM_KILLFOCUS: {
        const LRESULT result = passOn();
        InvalidateRect(tab, nullptr, TRUE);
        if (record->count > 0)
            UpdateWindow(tab);
        return result;
    }
    case WM_PAINT: {
        PAINTSTRUCT paint;
        HDC dc = BeginPaint(tab, &paint);
        PaintTabs(tab, dc, record);
        EndPaint(tab, &paint);
        return 0;
    }
    case WM_PRINTCLIENT:
        PaintTabs(tab, reinterpret_cast<HDC>(wparam), record);
        return 0;
    case WM_ERASEBKGND:
        return 0;
    case WM_KEYDOWN:
        if (wparam == VK_LEFT && record->selected > 0)
            SelectSkinTab(record, record->selected - 1);
        else if (wparam == VK_RIGHT && record->selected < record->count)
            SelectSkinTab(record, record->selected + 1);
        return passOn();
    case WM_MOUSEMOVE: {
        TCHITTESTINFO hit = {};
        hit.pt = {static_cast<short>(LOWORD(lparam)), static_cast<short>(HIWORD(lparam))};
        const int index = static_cast<int>(SendMessageW(tab, TCM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit)));
        if (index >= 0 && index != record->hot) {
            record->hot = index;
            RepaintControl(tab);
            TrackSkinnedLeave(tab);
        }
        return passOn();
    }
    case WM_LBUTTONDOWN:
        if (record->hot >= 0)
            SelectSkinTab(record, record->hot);
        return passOn();
    case WM_MOUSELEAVE:
        record->hot = -1;
        RepaintControl(tab);
        return passOn();
    case TCM_INSERTITEMW:
    case TCM_INSERTITEMA: {
        const LRESULT result = passOn();
        if (result >= 0) {
            ++record->count;
            if (record->selected < 0)
                record->selected = 0;
            RepaintControl(tab);
        }
        return result;
    }
    case TCM_DELETEITEM: {
        const LRESULT result = passOn();
        if (result && record->count > 0) {
            --record->count;
            if (record->selected >= record->count)
                record->selected = record->count - 1;
            if (record->hot >= record->count)
                record->hot = -1;
            RepaintControl(tab);
        }
        return result;
    }
    case TCM_SETCURSEL: {
        // Code that selects a page directly: the skin follows the control.
        const LRESULT result = passOn();
        SelectSkinTab(record, static_cast<int>(wparam));
        return result;
    }
    case TCM_DELETEALLITEMS:
        record->count = 0;
        record->selected = record->hot = -1;
        RepaintControl(tab);
        return passOn();
    case WM_NCDESTROY:
        SetWindowLongPtrW(tab, GWLP_USERDATA, 0);
        RestorePreviousProc(tab);
        delete record;
        return old ? CallWindowProcW(old, tab, message, wparam, lparam) : 0;
    default:
        return passOn();
    }
}

} // namespace

LTabRecord* TabRecordOf(HWND tab)
{
    if (!tab || reinterpret_cast<WNDPROC>(GetWindowLongPtrW(tab, GWLP_WNDPROC)) != DarkTabProc)
        return nullptr;
    return reinterpret_cast<LTabRecord*>(GetWindowLongPtrW(tab, GWLP_USERDATA));
}

void SelectSkinTab(LTabRecord* record, int index)
{
    if (!record || record->count <= 0)
        return;
    record->selected = index < 0 ? 0 : index > record->count - 1 ? record->count - 1 : index;
    RepaintControl(record->control);
}

void InstallSkinTab(HWND tab, int count, int selected)
{
    if (!tab || TabRecordOf(tab))
        return;
    auto* record = new (std::nothrow) LTabRecord{tab, count, selected, -1};
    if (!record)
        return;
    SetWindowLongPtrW(tab, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(record));
    SubclassControl(tab, DarkTabProc);
    RepaintControl(tab);
}

void SkinTabControl(LWindow* window, HWND tab)
{
    if (!window || !window->IsSkinned() || !tab)
        return;
    RECT r = {};
    GetWindowRect(tab, &r);
    MapWindowPoints(nullptr, GetParent(tab), reinterpret_cast<POINT*>(&r), 2);
    SetWindowPos(tab, nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top,
                 SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    // A control that already has tabs starts with them, so that the record matches what it shows.
    const int count = static_cast<int>(SendMessageW(tab, TCM_GETITEMCOUNT, 0, 0));
    InstallSkinTab(tab, count, count > 0 ? static_cast<int>(SendMessageW(tab, TCM_GETCURSEL, 0, 0)) : -1);
}
