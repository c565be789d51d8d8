#include "ui/skin/SkinnedScrollOverlay.h"

#include "ui/skin/SkinPaint.h"
#include "ui/skin/SkinnedControls.h"
#include "ui/window/LWindow.h"

#include <algorithm>
#include <new>

namespace {

constexpr COLORREF kTrack = 0x404040;
constexpr COLORREF kEdge = 0x202020;
constexpr COLORREF kThumb = 0x646464;
constexpr COLORREF kThumbHot = 0x7D7D7D;
constexpr COLORREF kArrowHot = 0x5C5C5C;

LRESULT CALLBACK DarkScrollBarProc(HWND bar, UINT message, WPARAM wparam, LPARAM lparam);
LRESULT CALLBACK ScrollBarOverlayProc(HWND overlay, UINT message, WPARAM wparam, LPARAM lparam);

bool SameRect(const RECT& a, const RECT& b)
{
    return EqualRect(&a, &b) != 0;
}

// Puts the overlay just above the bar in the z-order, at the bar's place.
void PlaceOverlay(HWND bar, HWND overlay, UINT flags)
{
    const RECT r = RectInParent(bar);
    HWND above = GetWindow(bar, GW_HWNDPREV);
    if (above == overlay)
        flags |= SWP_NOZORDER;
    SetWindowPos(overlay, above ? above : HWND_TOP, r.left, r.top, r.right - r.left, r.bottom - r.top,
                 flags | SWP_NOACTIVATE);
}

bool ReadBarInfo(HWND bar, SCROLLBARINFO& info)
{
    info = {};
    info.cbSize = sizeof(info);
    return GetScrollBarInfo(bar, OBJID_CLIENT, &info) != 0;
}

// Detaches the record from the bar; destroying the overlay frees the record (at its WM_NCDESTROY).
void FreeOverlayRecord(LScrollBarOverlay* record)
{
    if (!record)
        return;
    if (IsWindow(record->scrollBar))
        RemovePropW(record->scrollBar, L"ScrollBarPointer");
    if (record->overlay && IsWindow(record->overlay))
        DestroyWindow(record->overlay);
    else
        delete record;
}

LRESULT CALLBACK DarkScrollBarProc(HWND bar, UINT message, WPARAM wparam, LPARAM lparam)
{
    WNDPROC old = PreviousProc(bar);
    auto* record = static_cast<LScrollBarOverlay*>(GetPropW(bar, L"ScrollBarPointer"));
    auto passOn = [&]() {
        return old ? CallWindowProcW(old, bar, message, wparam, lparam) : DefWindowProcW(bar, message, wparam, lparam);
    };
    if (!record)
        return passOn();
    switch (message) {
    case WM_DESTROY:
        RestorePreviousProc(bar);
        FreeOverlayRecord(record);
        return old ? CallWindowProcW(old, bar, message, wparam, lparam) : 0;
    case WM_MOVE:
        record->force = true;
        PlaceOverlay(bar, record->overlay, SWP_NOSIZE);
        return passOn();
    case WM_SIZE: {
        const LRESULT result = passOn();
        record->force = true;
        PlaceOverlay(bar, record->overlay, 0);
        SCROLLBARINFO info;
        if (IsWindowEnabled(bar) && ReadBarInfo(bar, info) && !(info.rgstate[0] & 0x18000)) {
            SCROLLINFO scroll = {sizeof(scroll), SIF_ALL};
            if (GetScrollInfo(bar, SB_CTL, &scroll))
                SendMessageW(bar, SBM_SETSCROLLINFO, TRUE, reinterpret_cast<LPARAM>(&scroll));
        }
        record->Refresh();
        return result;
    }
    case WM_ENABLE: {
        const LRESULT result = passOn();
        EnableWindow(record->overlay, wparam == 1);
        record->Refresh();
        return result;
    }
    case WM_SHOWWINDOW: {
        const LRESULT result = passOn();
        record->Show(wparam == 1);
        return result;
    }
    case WM_CANCELMODE: {
        const LRESULT result = passOn();
        record->Refresh();
        return result;
    }
    case SBM_SETPOS:
    case SBM_SETRANGE:
    case SBM_SETRANGEREDRAW:
    case SBM_SETSCROLLINFO:
    case SBM_ENABLE_ARROWS: {
        const LRESULT result = passOn();
        record->Refresh();
        // A value set without redraw (wParam FALSE) paints with the next paint of the overlay.
        const bool quiet = (message == SBM_SETSCROLLINFO || message == SBM_SETPOS) && wparam == FALSE;
        if (!quiet)
            UpdateWindow(record->overlay);
        return result;
    }
    default:
        return passOn();
    }
}

LRESULT CALLBACK ScrollBarOverlayProc(HWND overlay, UINT message, WPARAM wparam, LPARAM lparam)
{
    WNDPROC old = PreviousProc(overlay);
    auto* record = static_cast<LScrollBarOverlay*>(GetPropW(overlay, L"ControlPointer"));
    auto passOn = [&]() {
        return old ? CallWindowProcW(old, overlay, message, wparam, lparam)
                   : DefWindowProcW(overlay, message, wparam, lparam);
    };
    if (!record)
        return passOn();
    HWND bar = record->scrollBar;
    WNDPROC barProc = PreviousProc(bar);
    auto toBar = [&]() { return barProc ? CallWindowProcW(barProc, bar, message, wparam, lparam) : 0; };
    switch (message) {
    case WM_ENABLE:
    case WM_KEYDOWN:
    case WM_KEYUP:
    case WM_TIMER:
        passOn();
        return toBar();
    case WM_PAINT: {
        PAINTSTRUCT paint;
        HDC dc = BeginPaint(overlay, &paint);
        record->Paint(dc);
        EndPaint(overlay, &paint);
        return 0;
    }
    case WM_PRINTCLIENT:
        record->force = true;
        record->Layout();
        record->Paint(reinterpret_cast<HDC>(wparam));
        return 0;
    case WM_ERASEBKGND:
        record->force = true;
        return 1;
    case WM_MOUSEMOVE: {
        if (!IsWindowEnabled(bar))
            return passOn();
        TrackSkinnedLeave(overlay);
        const POINT point = {static_cast<short>(LOWORD(lparam)), static_cast<short>(HIWORD(lparam))};
        const RECT box = record->ThumbBox();
        const bool hot = point.x >= box.left && point.x <= box.right && point.y >= box.top && point.y <= box.bottom &&
                         !IsRectEmpty(&box);
        if (hot != record->thumbHot) {
            record->thumbHot = hot;
            record->Refresh();
        }
        if (!record->hover) {
            record->hover = true;
            record->Refresh();
        }
        return toBar();
    }
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        if (!IsWindowEnabled(bar))
            return passOn();
        return toBar();
    case WM_LBUTTONUP:
        // The bar holds the capture while it tracks; a release that reaches the overlay still ends it.
        return toBar();
    case WM_MOUSELEAVE:
        record->thumbHot = false;
        record->Refresh();
        record->hover = false;
        record->Refresh();
        return 0;
    case WM_NCDESTROY:
        RemovePropW(overlay, L"ControlPointer");
        RestorePreviousProc(overlay);
        if (IsWindow(bar))
            RemovePropW(bar, L"ScrollBarPointer");
        record->overlay = nullptr;
        delete record;
        return old ? CallWindowProcW(old, overlay, message, wparam, lparam) : 0;
    default:
        return passOn();
    }
}

INT_PTR ScrollBarColourHandler(LWindow*, const LMessageParams* params, LHandlerData* data)
{
    if (static_cast<uintptr_t>(params->lparam) != data->key)
        return 0;
    if (LScrollBarOverlay* record = ScrollBarOverlayOf(reinterpret_cast<HWND>(params->lparam)))
        record->Refresh();
    return 0;
}

} // namespace

LScrollBarOverlay::LScrollBarOverlay(HWND bar, bool isVertical) : scrollBar(bar), vertical(isVertical)
{
    const RECT r = RectInParent(bar);
    overlay = CreateWindowExW(0, L"Button", L"", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, r.left, r.top, r.right - r.left,
                              r.bottom - r.top, GetParent(bar), nullptr, GetModuleHandleW(nullptr), nullptr);
    if (!overlay)
        return;
    SetPropW(overlay, L"ControlPointer", this);
    SubclassControl(overlay, ScrollBarOverlayProc);
    PlaceOverlay(bar, overlay, 0);
    EnableWindow(overlay, IsWindowEnabled(bar));
}

RECT LScrollBarOverlay::ThumbBox() const
{
    RECT box = {};
    SCROLLBARINFO info;
    if (!ReadBarInfo(scrollBar, info))
        return box;
    RECT area = {};
    GetClientRect(overlay, &area);
    if (vertical)
        box = {area.left + margin, info.xyThumbTop, area.right - margin, info.xyThumbBottom};
    else
        box = {info.xyThumbTop, area.top + margin, info.xyThumbBottom, area.bottom - margin};
    if (info.xyThumbBottom <= info.xyThumbTop)
        box = {};
    return box;
}

void LScrollBarOverlay::Layout()
{
    GetClientRect(overlay, &client);
    if (IsRectEmpty(&client))
        return;
    SCROLLBARINFO info;
    hasThumb = IsWindowEnabled(scrollBar) && ReadBarInfo(scrollBar, info) && !(info.rgstate[0] & 0x18000);
    thumb = hasThumb ? ThumbBox() : RECT{};
    if (IsRectEmpty(&thumb))
        hasThumb = false;
    const int m = margin;
    const int t = GetSystemMetrics(vertical ? SM_CYVTHUMB : SM_CXHTHUMB);
    if (vertical) {
        firstBox = {client.left + m, client.top + m, client.right - m, client.top + t - m};
        firstArea = {client.left, client.top, client.right, firstBox.bottom};
        secondBox = {client.left + m, client.bottom - t, client.right - m, client.bottom - m};
        secondArea = {client.left, secondBox.top, client.right, client.bottom};
    } else {
        firstBox = {client.left + m, client.top + m, client.left + t - m, client.bottom - m};
        firstArea = {client.left, client.top, firstBox.right, client.bottom};
        secondBox = {client.right - t, client.top + m, client.right - m, client.bottom - m};
        secondArea = {secondBox.left, client.top, client.right, client.bottom};
    }
    if (hasThumb) {
        if (vertical) {
            strips[0] = {thumb.left - 1, thumb.top, thumb.left, thumb.bottom};
            strips[1] = {thumb.right, thumb.top, thumb.right + 1, thumb.bottom};
        } else {
            strips[0] = {thumb.left, thumb.top - 1, thumb.right, thumb.top};
            strips[1] = {thumb.left, thumb.bottom, thumb.right, thumb.bottom + 1};
        }
    } else {
        strips[0] = strips[1] = RECT{};
    }
    const int newLength = hasThumb ? (vertical ? thumb.bottom - thumb.top : thumb.right - thumb.left) : 0;
    firstChanged =
            force || hover != savedHover || savedThumbLength != thumbLength || !SameRect(firstBox, savedFirstBox);
    secondChanged =
            force || hover != savedHover || savedThumbLength != thumbLength || !SameRect(secondBox, savedSecondBox);
    thumbLength = newLength;
    layoutValid = true;
}

void LScrollBarOverlay::Invalidate()
{
    if (!overlay)
        return;
    if (!SameRect(client, savedClient) || hasThumb != savedHasThumb) {
        InvalidateRect(overlay, nullptr, FALSE);
    } else {
        if (firstChanged)
            InvalidateRect(overlay, &firstArea, FALSE);
        if (secondChanged)
            InvalidateRect(overlay, &secondArea, FALSE);
        if (thumbHot != savedThumbHot)
            InvalidateRect(overlay, &thumb, FALSE);
        if (hasThumb) {
            const RECT& old = savedThumbExtent;
            RECT spans[2];
            if (vertical) {
                spans[0] = {client.left, std::min(old.top, thumb.top), client.right, std::max(old.top, thumb.top) + 1};
                spans[1] = {client.left, std::min(old.bottom, thumb.bottom) - 1, client.right,
                            std::max(old.bottom, thumb.bottom)};
            } else {
                spans[0] = {std::min(old.left, thumb.left), client.top, std::max(old.left, thumb.left) + 1,
                            client.bottom};
                spans[1] = {std::min(old.right, thumb.right) - 1, client.top, std::max(old.right, thumb.right),
                            client.bottom};
            }
            InvalidateRect(overlay, &spans[0], FALSE);
            InvalidateRect(overlay, &spans[1], FALSE);
        }
    }
    savedClient = client;
    savedFirstBox = firstBox;
    savedSecondBox = secondBox;
    savedThumbHot = thumbHot;
    savedHover = hover;
    savedThumbLength = thumbLength;
    savedThumbExtent = hasThumb ? thumb : client;
    savedHasThumb = hasThumb;
}

void LScrollBarOverlay::Refresh()
{
    force = true;
    Layout();
    Invalidate();
}

void LScrollBarOverlay::Show(bool shown)
{
    ShowWindow(overlay, shown ? SW_SHOWNA : SW_HIDE);
    Refresh();
}

void LScrollBarOverlay::Paint(HDC dc)
{
    RECT area = {};
    GetClientRect(overlay, &area);
    if (IsRectEmpty(&area))
        return;
    if (!layoutValid)
        Layout();
    if (firstChanged)
        FillSolid(kTrack, dc, firstArea);
    if (secondChanged)
        FillSolid(kTrack, dc, secondArea);
    if (hasThumb) {
        if (vertical) {
            FillSolid(kTrack, dc, {client.left, firstBox.bottom, client.right, thumb.top});
            FillSolid(kTrack, dc, {client.left, thumb.bottom, client.right, secondBox.top});
        } else {
            FillSolid(kTrack, dc, {firstBox.right, client.top, thumb.left, client.bottom});
            FillSolid(kTrack, dc, {thumb.right, client.top, secondBox.left, client.bottom});
        }
    } else if (vertical) {
        FillSolid(kTrack, dc, {client.left, firstBox.bottom, client.right, secondBox.top});
    } else {
        FillSolid(kTrack, dc, {firstBox.right, client.top, secondBox.left, client.bottom});
    }
    FrameRectangle(kEdge, client, dc);
    if (hasThumb) {
        FillSolid(thumbHot ? kThumbHot : kThumb, dc, thumb);
        FillSolid(kTrack, dc, strips[0]);
        FillSolid(kTrack, dc, strips[1]);
    }
    const int firstIcon = vertical ? kIconArrowUp : kIconArrowLeft;
    const int secondIcon = vertical ? kIconArrowDown : kIconArrowRight;
    const int iconX = vertical ? (firstBox.left + firstBox.right - 16) / 2 : (firstBox.right - 16) / 2;
    const int iconY = vertical ? (firstBox.bottom - 16) / 2 : (firstBox.top + firstBox.bottom - 16) / 2;
    if (firstChanged) {
        FillSolid(hover ? kArrowHot : kTrack, dc, firstBox);
        DrawSkinIcon(dc, firstIcon, iconX, iconY + (vertical ? 0 : 0), 16);
    }
    if (secondChanged) {
        FillSolid(hover ? kArrowHot : kTrack, dc, secondBox);
        if (vertical)
            DrawSkinIcon(dc, secondIcon, iconX, (secondBox.top + secondBox.bottom - 16) / 2, 16);
        else
            DrawSkinIcon(dc, secondIcon, (secondBox.left + secondBox.right - 16) / 2, iconY, 16);
    }
    if (!IsWindowEnabled(scrollBar))
        SkinDisabledOverlay(dc, {area.left + 1, area.top + 1, area.right - 2, area.bottom - 2});
    force = false;
    layoutValid = false;
}

LScrollBarOverlay* ScrollBarOverlayOf(HWND scrollBar)
{
    return scrollBar ? static_cast<LScrollBarOverlay*>(GetPropW(scrollBar, L"ScrollBarPointer")) : nullptr;
}

void SkinScrollBarControl(LWindow* window, HWND bar)
{
    if (!window || !window->IsSkinned() || !bar || ScrollBarOverlayOf(bar))
        return;
    const LONG_PTR style = GetWindowLongPtrW(bar, GWL_STYLE);
    if (style & SBS_SIZEGRIP) {
        SkinSizeGrip(window, bar);
        return;
    }
    const bool visible = (style & WS_VISIBLE) != 0;
    SetWindowLongPtrW(bar, GWL_STYLE, style & ~WS_VISIBLE);
    auto* record = new (std::nothrow) LScrollBarOverlay(bar, (style & SBS_VERT) != 0);
    if (!record)
        return;
    if (!record->overlay) {
        delete record;
        return;
    }
    if (!visible)
        ShowWindow(record->overlay, SW_HIDE);
    SetPropW(bar, L"ScrollBarPointer", record);
    SubclassControl(bar, DarkScrollBarProc);
    window->Messages().AddForObject(WM_CTLCOLORSCROLLBAR, ScrollBarColourHandler, bar);
    record->Refresh();
}

HWND CreateSkinnedScrollBar(LWindow* window, int id, bool vertical)
{
    HWND bar = CreateWindowExW(0, L"ScrollBar", L"", WS_CHILD | (vertical ? SBS_VERT : SBS_HORZ), 0, 0, 0, 0,
                               window->Handle(), reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                               GetModuleHandleW(nullptr), nullptr);
    if (!bar)
        return nullptr;
    SendMessageW(bar, SBM_SETRANGE, 0, 100);
    SkinScrollBarControl(window, bar);
    return bar;
}

void ShowSkinnedScrollBar(HWND bar, bool show)
{
    if (!bar)
        return;
    LScrollBarOverlay* record = ScrollBarOverlayOf(bar);
    if (record) {
        // The native bar stays hidden; only the overlay shows.
        record->Show(show);
    } else {
        ShowWindow(bar, show ? SW_SHOWNA : SW_HIDE);
    }
}

void PlaceSkinnedScrollBar(HWND bar, HWND after, int x, int y, int width, int height)
{
    if (!bar)
        return;
    SetWindowPos(bar, after ? after : HWND_BOTTOM, x, y, width, height, SWP_NOACTIVATE | (after ? 0 : SWP_NOZORDER));
    if (LScrollBarOverlay* record = ScrollBarOverlayOf(bar))
        PlaceOverlay(bar, record->overlay, 0);
}

void SetSkinnedScrollInfo(HWND bar, const SCROLLINFO& info)
{
    SCROLLINFO copy = info;
    copy.cbSize = sizeof(copy);
    SetScrollInfo(bar, SB_CTL, &copy, FALSE);
    SendMessageW(bar, SBM_SETSCROLLINFO, TRUE, reinterpret_cast<LPARAM>(&copy));
}

INT_PTR DrawScrollBarItem(LWindow*, const LMessageParams* params, LHandlerData* data)
{
    const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(params->lparam);
    if (!item)
        return 0;
    const bool mine = static_cast<uintptr_t>(params->wparam) == data->key ||
                      static_cast<uintptr_t>(item->CtlID) == data->key ||
                      reinterpret_cast<uintptr_t>(item->hwndItem) == data->key;
    if (!mine)
        return 0;
    HDC dc = item->hDC;
    const RECT r = item->rcItem;
    const LONG object = static_cast<LONG>(data->extra);
    const bool vertical = object == OBJID_VSCROLL;
    SetBkMode(dc, OPAQUE);
    FillSolid(kTrack, dc, r);
    FrameRectangle(kEdge, r, dc);
    SCROLLBARINFO info = {};
    info.cbSize = sizeof(info);
    if (GetScrollBarInfo(reinterpret_cast<HWND>(data->context), object, &info) &&
        info.xyThumbBottom > info.xyThumbTop) {
        const RECT thumb =
                vertical ? RECT{r.left + 2, r.top + info.xyThumbTop, r.right - 2, r.top + info.xyThumbBottom}
                         : RECT{r.left + info.xyThumbTop, r.top + 2, r.left + info.xyThumbBottom, r.bottom - 2};
        FillSolid(kThumb, dc, thumb);
    }
    const int arrow = GetSystemMetrics(vertical ? SM_CYVSCROLL : SM_CXHSCROLL);
    if (vertical) {
        const int x = (r.left + r.right - 16) / 2;
        DrawSkinIcon(dc, kIconArrowUp, x, r.top + 2 + (arrow - 4 - 16) / 2, 16);
        DrawSkinIcon(dc, kIconArrowDown, x, r.bottom - arrow + 2 + (arrow - 4 - 16) / 2, 16);
    } else {
        const int y = (r.top + r.bottom - 16) / 2;
        DrawSkinIcon(dc, kIconArrowLeft, r.left + 2 + (arrow - 4 - 16) / 2, y, 16);
        DrawSkinIcon(dc, kIconArrowRight, r.right - arrow + 2 + (arrow - 4 - 16) / 2, y, 16);
    }
    return 1;
}
