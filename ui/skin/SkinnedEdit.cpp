#include "ui/skin/SkinnedEdit.h"

#include "ui/skin/SkinnedStatics.h"

#include "foundation/system/SystemInfo.h"
#include "ui/skin/SkinPaint.h"
#include "ui/skin/SkinnedControls.h"
#include "ui/skin/SkinnedScrollOverlay.h"
#include "ui/window/LWindow.h"

namespace {

constexpr int kVerticalBarOffset = 10000;

HWND EditBar(HWND edit)
{
    return static_cast<HWND>(GetPropW(edit, L"ScrollBar"));
}

void PlaceEditBar(HWND edit)
{
    HWND bar = EditBar(edit);
    if (!bar)
        return;
    RECT r = {};
    GetWindowRect(edit, &r);
    MapWindowPoints(nullptr, GetParent(edit), reinterpret_cast<POINT*>(&r), 2);
    const int w = SkinBarWidth();
    const int height = r.bottom - r.top;
    if (GetWindowLongPtrW(edit, GWL_EXSTYLE) & WS_EX_CLIENTEDGE)
        PlaceSkinnedScrollBar(bar, edit, r.right - 1 - w, r.top + 1, w, height - 3);
    else
        PlaceSkinnedScrollBar(bar, edit, r.right + 1 - w, r.top - 1, w, height + 1);
    UpdateEditScrollBar(edit);
}

LRESULT CALLBACK DarkEditProc(HWND edit, UINT message, WPARAM wparam, LPARAM lparam)
{
    WNDPROC old = PreviousProc(edit);
    auto passOn = [&]() {
        return old ? CallWindowProcW(old, edit, message, wparam, lparam)
                   : DefWindowProcW(edit, message, wparam, lparam);
    };
    HWND bar = EditBar(edit);
    switch (message) {
    case WM_DESTROY:
        RestorePreviousProc(edit);
        RemovePropW(edit, L"ScrollBar");
        return old ? CallWindowProcW(old, edit, message, wparam, lparam) : 0;
    case WM_MOVE:
    case WM_SIZE: {
        const LRESULT result = passOn();
        PlaceEditBar(edit);
        return result;
    }
    case WM_VSCROLL: {
        const LRESULT result = passOn();
        UpdateEditScrollBar(edit);
        return result;
    }
    case WM_NCCALCSIZE: {
        const LRESULT result = passOn();
        if (bar) {
            auto* rect = reinterpret_cast<RECT*>(lparam);
            rect->right -= SkinBarWidth() - 1;
            if (rect->right < rect->left)
                rect->right = rect->left;
        }
        return result;
    }
    case WM_NCHITTEST: {
        if (!bar)
            return HTCLIENT;
        RECT r = {};
        GetWindowRect(edit, &r);
        const int x = static_cast<short>(LOWORD(lparam));
        const int y = static_cast<short>(HIWORD(lparam));
        if (y > r.top && y < r.bottom && x > r.right - SkinBarWidth())
            return HTTRANSPARENT;
        return passOn();
    }
    case WM_NCPAINT: {
        if (!(GetWindowLongPtrW(edit, GWL_EXSTYLE) & WS_EX_CLIENTEDGE))
            return passOn();
        const bool enabled = IsWindowEnabled(edit) != 0;
        HDC dc = GetWindowDC(edit);
        RECT r = {};
        GetWindowRect(edit, &r);
        OffsetRect(&r, -r.left, -r.top);
        DrawLine(enabled ? 0x646464 : 0x5C5C5C, dc, r.right - 1, r.top, r.right - 1, r.bottom);
        DrawLine(enabled ? 0x646464 : 0x5C5C5C, dc, r.left, r.bottom - 1, r.right, r.bottom - 1);
        RECT inner = {r.left, r.top, r.right - 1, r.bottom - 1};
        FrameRectangle(enabled ? 0x000000 : 0x303030, inner, dc);
        InflateRect(&inner, -1, -1);
        FrameRectangle(enabled ? 0x303030 : 0x4B4B4B, inner, dc);
        ReleaseDC(edit, dc);
        return 0;
    }
    case WM_CHAR:
        if (wparam == 1 && (GetKeyState(VK_CONTROL) & 0x8000)) {
            SendMessageW(edit, EM_SETSEL, 0, -1);
            return 0;
        }
        return passOn();
    case WM_MOUSEWHEEL: {
        const int delta = static_cast<short>(HIWORD(wparam));
        const int lines = SkinWheelLines();
        for (int i = 0; i < lines && delta != 0; ++i)
            SendMessageW(edit, WM_VSCROLL, delta > 0 ? SB_LINEUP : SB_LINEDOWN, 0);
        return 0;
    }
    default:
        return passOn();
    }
}

INT_PTR EditScrollBarCommandHandler(LWindow* window, const LMessageParams* params, LHandlerData* data)
{
    const int code = HIWORD(params->wparam);
    if (LOWORD(params->wparam) != data->key || (code != EN_UPDATE && code != EN_VSCROLL))
        return 0;
    UpdateEditScrollBar(window->Item(static_cast<int>(data->key)));
    return 0;
}

INT_PTR ForwardVScrollToEdit(LWindow* window, const LMessageParams* params, LHandlerData* data)
{
    const int editId = static_cast<int>(data->key >> 16);
    const int barId = static_cast<int>(data->key & 0xFFFF);
    HWND bar = window->Item(barId);
    if (!bar || reinterpret_cast<HWND>(params->lparam) != bar)
        return 0;
    SendMessageW(window->Item(editId), WM_VSCROLL, params->wparam, params->lparam);
    return 1;
}

} // namespace

int SkinWheelLines()
{
    UINT lines = 0;
    if (!SystemParametersInfoW(SPI_GETWHEELSCROLLLINES, 0, &lines, 0))
        return 3;
    return static_cast<int>(lines);
}

INT_PTR DarkControlColourHandler(LWindow* window, const LMessageParams* params, LHandlerData* data)
{
    HWND control = reinterpret_cast<HWND>(params->lparam);
    // A window back in the light look leaves its controls the system's colours.
    if (!control || !window->IsSkinned() || control != window->Item(static_cast<int>(data->key)))
        return 0;
    HDC dc = reinterpret_cast<HDC>(params->wparam);
    SetTextColor(dc, kSkinStaticTextColour);
    SetBkColor(dc, kSkinEditBackgroundColour);
    SetDCBrushColor(dc, kSkinEditBackgroundColour);
    return reinterpret_cast<INT_PTR>(GetStockObject(DC_BRUSH));
}

void RegisterDarkControlColours(LWindow* window, int id)
{
    LMessageMap& map = window->Messages();
    if (!map.Contains(WM_CTLCOLOREDIT, DarkControlColourHandler, static_cast<uintptr_t>(id)))
        map.AddKeyed(WM_CTLCOLOREDIT, DarkControlColourHandler, static_cast<uintptr_t>(id), 0);
    if (!map.Contains(WM_CTLCOLORSTATIC, DarkControlColourHandler, static_cast<uintptr_t>(id)))
        map.AddKeyed(WM_CTLCOLORSTATIC, DarkControlColourHandler, static_cast<uintptr_t>(id), 0);
}

void UpdateEditScrollBar(HWND edit)
{
    HWND bar = edit ? EditBar(edit) : nullptr;
    if (!bar)
        return;
    HFONT font = reinterpret_cast<HFONT>(SendMessageW(edit, WM_GETFONT, 0, 0));
    HDC dc = GetDC(edit);
    HGDIOBJ old = SelectObject(dc, font ? font : GetStockObject(SYSTEM_FONT));
    TEXTMETRICA metrics = {};
    GetTextMetricsA(dc, &metrics);
    SelectObject(dc, old);
    ReleaseDC(edit, dc);
    if (metrics.tmHeight == 0)
        return;
    RECT client = {};
    GetClientRect(edit, &client);
    const int lines = static_cast<int>(SendMessageW(edit, EM_GETLINECOUNT, 0, 0));
    const int visible = (client.bottom - client.top) / metrics.tmHeight;
    SCROLLINFO info = {sizeof(info), SIF_RANGE | SIF_PAGE | SIF_POS};
    info.nMin = 0;
    info.nMax = lines - 1;
    info.nPage = static_cast<UINT>(lines < visible ? lines : visible);
    info.nPos = static_cast<int>(SendMessageW(edit, EM_GETFIRSTVISIBLELINE, 0, 0));
    SetSkinnedScrollInfo(bar, info);
}

void SkinMultiLineEdit(LWindow* window, HWND edit)
{
    if (!window || !window->IsSkinned() || !edit || PreviousProc(edit))
        return;
    const int id = GetDlgCtrlID(edit);
    RegisterDarkControlColours(window, id);
    if (IsRunningOnWine())
        return; // the native bars stay: only the colours change
    SubclassControl(edit, DarkEditProc);
    ShowScrollBar(edit, SB_VERT, FALSE);
    HWND bar = CreateSkinnedScrollBar(window, id + kVerticalBarOffset, true);
    if (!bar)
        return;
    SetPropW(edit, L"ScrollBar", bar);
    SetPropW(bar, L"ShowScroll", reinterpret_cast<HANDLE>(1));
    ShowSkinnedScrollBar(bar, HasVisibleStyle(edit));
    window->Messages().AddKeyed(WM_COMMAND, EditScrollBarCommandHandler, static_cast<uintptr_t>(id), 0);
    window->Messages().AddKeyed(WM_VSCROLL, ForwardVScrollToEdit,
                                static_cast<uintptr_t>(id) << 16 | static_cast<uintptr_t>(id + kVerticalBarOffset), 0);
    RECT r = {};
    GetWindowRect(edit, &r);
    MapWindowPoints(nullptr, GetParent(edit), reinterpret_cast<POINT*>(&r), 2);
    SetWindowPos(edit, nullptr, r.left, r.top, r.right - r.left + 1, r.bottom - r.top + 1,
                 SWP_NOZORDER | SWP_NOREDRAW | SWP_NOACTIVATE);
    SetWindowPos(edit, nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top, SWP_NOZORDER | SWP_NOACTIVATE);
}
