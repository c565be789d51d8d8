#include "ui/skin/SkinnedSpinOverlay.h"

#include "ui/skin/SkinPaint.h"
#include "ui/skin/SkinnedControls.h"
#include "ui/skin/SkinnedEdit.h"
#include "ui/window/LWindow.h"

#include <new>

namespace {

LRESULT CALLBACK DarkUpDownProc(HWND upDown, UINT message, WPARAM wparam, LPARAM lparam)
{
    WNDPROC old = PreviousProc(upDown);
    LUpDownOverlay* record = UpDownOverlayOf(upDown);
    if (record) {
        switch (message) {
        case WM_DESTROY:
            RestorePreviousProc(upDown);
            RemovePropW(upDown, L"UpDownPointer");
            if (IsWindow(record->overlay))
                DestroyWindow(record->overlay); // frees the record
            else
                delete record;
            break;
        case WM_MOVE:
            record->Place();
            break;
        case WM_SIZE:
            record->PlaceWithBuddy();
            break;
        case WM_ENABLE:
            InvalidateRect(record->overlay, nullptr, FALSE);
            break;
        case WM_LBUTTONUP:
            record->upPressed = record->downPressed = record->upHover = record->downHover = false;
            InvalidateRect(record->overlay, nullptr, FALSE);
            break;
        default:
            break;
        }
    }
    return old ? CallWindowProcW(old, upDown, message, wparam, lparam)
               : DefWindowProcW(upDown, message, wparam, lparam);
}

LRESULT CALLBACK UpDownOverlayProc(HWND overlay, UINT message, WPARAM wparam, LPARAM lparam)
{
    WNDPROC old = PreviousProc(overlay);
    auto* record = static_cast<LUpDownOverlay*>(GetPropW(overlay, L"ControlPointer"));
    auto passOn = [&]() {
        return old ? CallWindowProcW(old, overlay, message, wparam, lparam)
                   : DefWindowProcW(overlay, message, wparam, lparam);
    };
    if (!record)
        return passOn();
    HWND upDown = record->upDown;
    auto toUpDown = [&]() {
        WNDPROC proc = PreviousProc(upDown);
        return proc ? CallWindowProcW(proc, upDown, message, wparam, lparam) : 0;
    };
    switch (message) {
    case WM_ENABLE:
    case WM_KEYDOWN:
    case WM_KEYUP:
    case WM_TIMER:
        return toUpDown();
    case WM_PAINT: {
        PAINTSTRUCT paint;
        HDC dc = BeginPaint(overlay, &paint);
        record->Paint(dc);
        EndPaint(overlay, &paint);
        return 0;
    }
    case WM_PRINTCLIENT:
        record->Paint(reinterpret_cast<HDC>(wparam));
        return 0;
    case WM_ERASEBKGND:
        return 1;
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
        if (!IsWindowEnabled(upDown))
            return passOn();
        RECT client = {};
        GetClientRect(overlay, &client);
        const bool lower = static_cast<short>(HIWORD(lparam)) > client.bottom / 2;
        if (message == WM_MOUSEMOVE) {
            if (record->downHover != lower || record->upHover == lower) {
                record->downHover = lower;
                record->upHover = !lower;
                InvalidateRect(overlay, nullptr, FALSE);
            }
        } else {
            record->downPressed = lower;
            record->upPressed = !lower;
            InvalidateRect(overlay, nullptr, FALSE);
        }
        return toUpDown();
    }
    case WM_LBUTTONUP:
        return toUpDown();
    case WM_NCDESTROY:
        RemovePropW(overlay, L"ControlPointer");
        RestorePreviousProc(overlay);
        if (IsWindow(upDown))
            RemovePropW(upDown, L"UpDownPointer");
        delete record;
        return old ? CallWindowProcW(old, overlay, message, wparam, lparam) : 0;
    default:
        return passOn();
    }
}

void HalfGradient(HDC dc, const RECT& half, bool pressed, bool hover)
{
    if (pressed)
        GradientVertical(half, 0x5C5C5C, dc, 0x404040);
    else if (hover)
        GradientVertical(half, 0x4B4B4B, dc, 0x646464);
    else
        GradientVertical(half, 0x404040, dc, 0x5C5C5C);
}

} // namespace

LUpDownOverlay::LUpDownOverlay(HWND control) : upDown(control)
{
    overlay = CreateWindowExW(0, L"Button", L"", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, 0, 0, 0, 0, GetParent(control),
                              nullptr, GetModuleHandleW(nullptr), nullptr);
    if (!overlay)
        return;
    SetPropW(overlay, L"ControlPointer", this);
    SubclassControl(overlay, UpDownOverlayProc);
    PlaceWithBuddy();
}

void LUpDownOverlay::Place()
{
    RECT r = {};
    GetClientRect(upDown, &r);
    MapWindowPoints(upDown, GetParent(upDown), reinterpret_cast<POINT*>(&r), 2);
    HWND above = GetWindow(upDown, GW_HWNDPREV);
    UINT flags = SWP_NOACTIVATE;
    if (above == overlay)
        flags |= SWP_NOZORDER;
    SetWindowPos(overlay, above ? above : HWND_TOP, r.left, r.top, r.right - r.left, r.bottom - r.top, flags);
}

void LUpDownOverlay::PlaceWithBuddy()
{
    Place();
    HWND buddy = GetDlgItem(GetParent(upDown), GetDlgCtrlID(upDown) + 1);
    if (!buddy)
        return;
    RECT mine = {}, other = {};
    GetWindowRect(overlay, &mine);
    GetWindowRect(buddy, &other);
    MapWindowPoints(nullptr, GetParent(upDown), reinterpret_cast<POINT*>(&mine), 2);
    MapWindowPoints(nullptr, GetParent(upDown), reinterpret_cast<POINT*>(&other), 2);
    if (mine.left > other.left)
        SetWindowPos(buddy, nullptr, other.left, other.top, mine.left - other.left, other.bottom - other.top,
                     SWP_NOZORDER | SWP_NOACTIVATE);
}

void LUpDownOverlay::Paint(HDC dc)
{
    RECT r = {};
    GetClientRect(overlay, &r);
    if (IsRectEmpty(&r))
        return;
    const int m = (r.bottom - r.top) / 2 - 1;
    const RECT upper = {r.left, r.top, r.right, r.top + m};
    const RECT lower = {r.left, r.top + m, r.right, r.bottom};
    HalfGradient(dc, upper, upPressed, upHover);
    HalfGradient(dc, lower, downPressed, downHover);
    const int x = (r.right - r.left - 8) / 2;
    const int y = (m - r.top - 8) / 2;
    DrawSkinIcon(dc, kIconSpinUp, x, r.top + y, 8);
    DrawSkinIcon(dc, kIconSpinDown, x, r.top + m + y, 8);
    DrawLine(0x202020, dc, r.left, r.top + m, r.right, r.top + m);
    DrawLine(0x646464, dc, r.right - 1, r.top, r.right - 1, r.bottom);
    DrawLine(0x646464, dc, r.left, r.bottom - 1, r.right, r.bottom - 1);
    DrawLine(0x202020, dc, r.left, r.top, r.right, r.top);
    DrawLine(0x202020, dc, r.right - 2, r.top, r.right - 2, r.bottom - 1);
    DrawLine(0x202020, dc, r.left, r.bottom - 2, r.right - 1, r.bottom - 2);
    if (!IsWindowEnabled(upDown))
        SkinDisabledOverlay(dc, {r.left - 1, r.top, r.right, r.bottom});
}

LUpDownOverlay* UpDownOverlayOf(HWND upDown)
{
    return upDown ? static_cast<LUpDownOverlay*>(GetPropW(upDown, L"UpDownPointer")) : nullptr;
}

void SkinSpinPair(LWindow* window, HWND upDown)
{
    if (!window || !window->IsSkinned() || !upDown || UpDownOverlayOf(upDown))
        return;
    const int buddyId = GetDlgCtrlID(upDown) + 1;
    RegisterDarkControlColours(window, buddyId);
    const LONG_PTR style = GetWindowLongPtrW(upDown, GWL_STYLE);
    const bool visible = (style & WS_VISIBLE) != 0;
    SetWindowLongPtrW(upDown, GWL_STYLE, style & ~WS_VISIBLE);
    RedrawWindow(GetParent(upDown), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
    auto* record = new (std::nothrow) LUpDownOverlay(upDown);
    if (!record)
        return;
    if (!record->overlay) {
        delete record;
        return;
    }
    if (!visible)
        ShowWindow(record->overlay, SW_HIDE);
    SetPropW(upDown, L"UpDownPointer", record);
    SubclassControl(upDown, DarkUpDownProc);
}
