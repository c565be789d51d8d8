#include "ui/skin/SkinnedListView.h"

#include "foundation/system/SystemInfo.h"
#include "ui/skin/SkinPaint.h"
#include "ui/skin/SkinnedControls.h"
#include "ui/skin/SkinnedEdit.h"
#include "ui/skin/SkinnedScrollOverlay.h"
#include "ui/window/LWindow.h"

#include <commctrl.h>

namespace {

constexpr int kVerticalOffset = 10000;
constexpr int kHorizontalOffset = 20000;

HWND VBar(HWND list)
{
    return static_cast<HWND>(GetPropW(list, L"VScrollBar"));
}
HWND HBar(HWND list)
{
    return static_cast<HWND>(GetPropW(list, L"HScrollBar"));
}

bool CanRedraw(HWND list)
{
    return GetPropW(list, L"CanRedraw") != nullptr;
}

int ItemCount(HWND list)
{
    return static_cast<int>(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0));
}

int ClientWidth(HWND list)
{
    RECT client = {};
    GetClientRect(list, &client);
    return client.right - client.left;
}

int ContentWidth(HWND list)
{
    return LOWORD(SendMessageW(list, LVM_APPROXIMATEVIEWRECT, static_cast<WPARAM>(-1), MAKELPARAM(-1, -1)));
}

bool NeedsVertical(HWND list)
{
    return static_cast<int>(SendMessageW(list, LVM_GETCOUNTPERPAGE, 0, 0)) < ItemCount(list);
}

bool NeedsHorizontal(HWND list)
{
    return ClientWidth(list) < ContentWidth(list) - (NeedsVertical(list) ? 0 : 0);
}

void SetShowScroll(HWND list, HWND bar, bool shown)
{
    const bool was = GetPropW(bar, L"ShowScroll") != nullptr;
    if (was == shown)
        return;
    SetPropW(bar, L"ShowScroll", reinterpret_cast<HANDLE>(static_cast<INT_PTR>(shown ? 1 : 0)));
    SetWindowPos(list, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}

void HideBar(HWND bar)
{
    SetWindowPos(bar, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOACTIVATE);
    ShowSkinnedScrollBar(bar, false);
}

int ReportInset(HWND list)
{
    const bool edge = (GetWindowLongPtrW(list, GWL_EXSTYLE) & WS_EX_CLIENTEDGE) != 0;
    const bool border = (GetWindowLongPtrW(list, GWL_STYLE) & WS_BORDER) != 0;
    return edge ? (border ? 3 : 2) : 0;
}

int RowHeight(HWND list)
{
    RECT r = {};
    r.left = LVIR_BOUNDS;
    if (SendMessageW(list, LVM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&r)) && r.bottom > r.top)
        return r.bottom - r.top;
    return 16;
}

// --- report list ---------------------------------------------------------------------------------

void DrawHeaderFiller(HWND header)
{
    const int count = static_cast<int>(SendMessageW(header, HDM_GETITEMCOUNT, 0, 0));
    RECT client = {};
    GetClientRect(header, &client);
    int right = 0;
    if (count > 0) {
        const int last = static_cast<int>(SendMessageW(header, HDM_ORDERTOINDEX, static_cast<WPARAM>(count - 1), 0));
        RECT item = {};
        if (SendMessageW(header, HDM_GETITEMRECT, static_cast<WPARAM>(last), reinterpret_cast<LPARAM>(&item)))
            right = item.right;
    }
    const RECT rest = {right, client.top, client.right, client.bottom};
    if (IsRectEmpty(&rest))
        return;
    HDC dc = GetDC(header);
    GradientVertical(rest, 0x404040, dc, 0x5C5C5C);
    DrawLine(0x7D7D7D, dc, rest.left, rest.bottom - 1, rest.right, rest.bottom - 1);
    ReleaseDC(header, dc);
    ValidateRect(header, &rest);
}

LRESULT CALLBACK DarkHeaderProc(HWND header, UINT message, WPARAM wparam, LPARAM lparam)
{
    WNDPROC old = PreviousProc(header);
    if (message == WM_PAINT)
        DrawHeaderFiller(header);
    else if (message == WM_DESTROY)
        RestorePreviousProc(header);
    return old ? CallWindowProcW(old, header, message, wparam, lparam)
               : DefWindowProcW(header, message, wparam, lparam);
}

LRESULT DrawDarkHeaderItem(HWND list, NMCUSTOMDRAW* draw)
{
    if (draw->dwDrawStage == CDDS_PREPAINT)
        return CDRF_NOTIFYITEMDRAW;
    if (draw->dwDrawStage != CDDS_ITEMPREPAINT)
        return CDRF_DODEFAULT;
    HDC dc = draw->hdc;
    const RECT r = draw->rc;
    if (draw->uItemState & CDIS_SELECTED)
        FillSolid(0x404040, dc, r);
    else
        GradientVertical(r, 0x404040, dc, 0x5C5C5C);
    const RECT outline = {r.left - 2, r.top - 1, r.right - 3, r.bottom - 1};
    FrameRectangle(0x7D7D7D, outline, dc);
    wchar_t text[260] = {};
    LVCOLUMNW column = {};
    column.mask = LVCF_TEXT | LVCF_FMT;
    column.pszText = text;
    column.cchTextMax = 259;
    const int index = static_cast<int>(draw->dwItemSpec);
    SendMessageW(list, LVM_GETCOLUMNW, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&column));
    const int inset = DialogUnitsToPixelsX(GetParent(list), 4);
    RECT area = {r.left + inset, r.top, r.right - inset, r.bottom};
    UINT align = DT_LEFT;
    if ((column.fmt & LVCFMT_JUSTIFYMASK) == LVCFMT_CENTER)
        align = DT_CENTER;
    else if ((column.fmt & LVCFMT_JUSTIFYMASK) == LVCFMT_RIGHT)
        align = DT_RIGHT;
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, 0xFFFFFF);
    DrawTextW(dc, text, -1, &area, align | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
    HDITEMW item = {};
    item.mask = HDI_FORMAT;
    SendMessageW(draw->hdr.hwndFrom, HDM_GETITEMW, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item));
    const int x = (r.left + r.right - 8) / 2;
    if (item.fmt & HDF_SORTUP)
        DrawSkinIcon(dc, kIconSpinUp, x, r.top, 8);
    else if (item.fmt & HDF_SORTDOWN)
        DrawSkinIcon(dc, kIconSpinDown, x, r.top, 8);
    return CDRF_SKIPDEFAULT;
}

// How far the columns are scrolled. A report view keeps its own horizontal scroll state while its
// native bar is off (its origin does not follow the columns there); otherwise the origin, else the
// dark bar's track position.
int HorizontalPosition(HWND list, HWND bar)
{
    SCROLLINFO own = {sizeof(own), SIF_POS | SIF_RANGE};
    if (GetScrollInfo(list, SB_HORZ, &own))
        return own.nPos;
    POINT origin = {};
    if (SendMessageW(list, LVM_GETORIGIN, 0, reinterpret_cast<LPARAM>(&origin)))
        return origin.x < 0 ? -origin.x : origin.x;
    SCROLLINFO track = {sizeof(track), SIF_TRACKPOS};
    GetScrollInfo(bar, SB_CTL, &track);
    return track.nTrackPos;
}

void UpdateReportBar(HWND list, bool verticalBar)
{
    HWND bar = verticalBar ? VBar(list) : HBar(list);
    if (!bar || !CanRedraw(list))
        return;
    const bool needV = NeedsVertical(list);
    const bool needH = NeedsHorizontal(list);
    const bool shown = HasVisibleStyle(list) && (verticalBar ? needV : needH);
    if (!shown) {
        HideBar(bar);
        SetShowScroll(list, bar, false);
        return;
    }
    const RECT r = RectInParent(list);
    const int e = ReportInset(list);
    const int w = SkinBarWidth();
    const int h = SkinBarHeight();
    SetShowScroll(list, bar, true);
    if (verticalBar)
        PlaceSkinnedScrollBar(bar, list, r.right - e - w, r.top + e, w, r.bottom - r.top - 2 * e - (needH ? h : 0));
    else
        PlaceSkinnedScrollBar(bar, list, r.left + e, r.bottom - e - h, r.right - r.left - 2 * e - (needV ? w : 0), h);
    ShowSkinnedScrollBar(bar, true);
    SCROLLINFO info = {sizeof(info), SIF_RANGE | SIF_PAGE | SIF_POS};
    info.nMin = 0;
    if (verticalBar) {
        info.nMax = ItemCount(list) - 1;
        info.nPage = static_cast<UINT>(SendMessageW(list, LVM_GETCOUNTPERPAGE, 0, 0));
        info.nPos = static_cast<int>(SendMessageW(list, LVM_GETTOPINDEX, 0, 0));
    } else {
        info.nMax = ContentWidth(list);
        info.nPage = static_cast<UINT>(ClientWidth(list));
        info.nPos = HorizontalPosition(list, bar);
    }
    SetSkinnedScrollInfo(bar, info);
}

LRESULT CALLBACK DarkReportListViewProc(HWND list, UINT message, WPARAM wparam, LPARAM lparam)
{
    WNDPROC old = reinterpret_cast<WNDPROC>(GetPropW(list, L"OldWndProcDark"));
    auto passOn = [&]() {
        return old ? CallWindowProcW(old, list, message, wparam, lparam)
                   : DefWindowProcW(list, message, wparam, lparam);
    };
    HWND vbar = VBar(list);
    HWND hbar = HBar(list);
    if (message == SkinUpdateBarsMessage()) {
        UpdateReportListViewScrollBars(list, true, true);
        return 0;
    }
    switch (message) {
    case WM_DESTROY:
        if (old)
            SetWindowLongPtrW(list, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(old));
        RemovePropW(list, L"OldWndProcDark");
        RemovePropW(list, L"VScrollBar");
        RemovePropW(list, L"HScrollBar");
        RemovePropW(list, L"CanRedraw");
        return old ? CallWindowProcW(old, list, message, wparam, lparam) : 0;
    case WM_MOVE:
    case WM_SIZE:
    case WM_SIZING: {
        const LRESULT result = passOn();
        UpdateReportListViewScrollBars(list, true, true);
        return result;
    }
    case WM_SETREDRAW: {
        SetPropW(list, L"CanRedraw", reinterpret_cast<HANDLE>(static_cast<INT_PTR>(wparam ? 1 : 0)));
        const LRESULT result = passOn();
        if (wparam)
            UpdateReportListViewScrollBars(list, true, true);
        return result;
    }
    case WM_HSCROLL:
    case WM_VSCROLL: {
        const LRESULT result = passOn();
        UpdateReportListViewScrollBars(list, message == WM_VSCROLL, message == WM_HSCROLL);
        return result;
    }
    case WM_ERASEBKGND:
        if (!IsRunningOnWine() && ((vbar && GetPropW(vbar, L"ShowScroll")) || (hbar && GetPropW(hbar, L"ShowScroll"))))
            return 1;
        return passOn();
    case WM_SHOWWINDOW: {
        const LRESULT result = passOn();
        if (wparam) {
            // The list becomes visible after this message: update once it is.
            PostMessageW(list, SkinUpdateBarsMessage(), 0, 0);
        } else {
            if (vbar)
                HideBar(vbar);
            if (hbar)
                HideBar(hbar);
        }
        return result;
    }
    case WM_NOTIFY: {
        auto* header = reinterpret_cast<NMHDR*>(lparam);
        const LRESULT result = header && header->hwndFrom == ListView_GetHeader(list) && header->code == NM_CUSTOMDRAW
                                       ? DrawDarkHeaderItem(list, reinterpret_cast<NMCUSTOMDRAW*>(lparam))
                                       : passOn();
        if (header && header->hwndFrom == ListView_GetHeader(list) && header->code == HDN_ITEMCHANGEDW)
            UpdateReportListViewScrollBars(list, false, true);
        return result;
    }
    case WM_NCCALCSIZE: {
        if (!vbar || !hbar)
            return passOn();
        ShowScrollBar(list, SB_BOTH, FALSE);
        const bool needV = NeedsVertical(list);
        const bool needH = NeedsHorizontal(list);
        const LRESULT result = passOn();
        if (needV || needH) {
            const bool thinBorder = (GetWindowLongPtrW(list, GWL_STYLE) & WS_BORDER) &&
                                    !(GetWindowLongPtrW(list, GWL_EXSTYLE) & WS_EX_CLIENTEDGE);
            auto* rect = reinterpret_cast<RECT*>(lparam);
            if (needV)
                rect->right -= SkinBarWidth() - (thinBorder ? 1 : 0);
            if (needH)
                rect->bottom -= SkinBarHeight() - (thinBorder ? 1 : 0);
            if (rect->right < rect->left)
                rect->right = rect->left;
            if (rect->bottom < rect->top)
                rect->bottom = rect->top;
        }
        if (vbar)
            InvalidateRect(vbar, nullptr, FALSE);
        if (hbar)
            InvalidateRect(hbar, nullptr, FALSE);
        return result;
    }
    case WM_NCHITTEST: {
        RECT r = {};
        GetWindowRect(list, &r);
        const POINT point = {static_cast<short>(LOWORD(lparam)), static_cast<short>(HIWORD(lparam))};
        const int e = ReportInset(list);
        if (vbar && NeedsVertical(list) && point.x >= r.right - e - SkinBarWidth() && point.x < r.right)
            return HTTRANSPARENT;
        if (hbar && NeedsHorizontal(list) && point.y >= r.bottom - e - SkinBarHeight() && point.y < r.bottom)
            return HTTRANSPARENT;
        const LRESULT hit = passOn();
        return hit == HTVSCROLL || hit == HTHSCROLL ? HTCLIENT : hit;
    }
    case WM_NCPAINT: {
        const bool border = (GetWindowLongPtrW(list, GWL_STYLE) & WS_BORDER) != 0;
        const bool edge = (GetWindowLongPtrW(list, GWL_EXSTYLE) & WS_EX_CLIENTEDGE) != 0;
        HDC dc = GetWindowDC(list);
        RECT r = {};
        GetWindowRect(list, &r);
        OffsetRect(&r, -r.left, -r.top);
        if (border) {
            FrameRectangle(0x202020, r, dc);
            InflateRect(&r, -1, -1);
        }
        if (edge) {
            FrameRectangle(border ? 0x4B4B4B : 0x202020, r, dc);
            InflateRect(&r, -1, -1);
            FrameRectangle(0x646464, r, dc);
        }
        if (vbar && hbar && GetPropW(vbar, L"ShowScroll") && GetPropW(hbar, L"ShowScroll")) {
            RECT whole = {};
            GetWindowRect(list, &whole);
            OffsetRect(&whole, -whole.left, -whole.top);
            const int e = ReportInset(list);
            const RECT corner = {whole.right - e - SkinBarWidth(), whole.bottom - e - SkinBarHeight(), whole.right - e,
                                 whole.bottom - e};
            FillSolid(0x4B4B4B, dc, corner);
            if (!edge)
                FrameRectangle(0x202020, corner, dc);
        }
        ReleaseDC(list, dc);
        UpdateReportListViewScrollBars(list, true, true);
        return 0;
    }
    case WM_KEYDOWN: {
        const LRESULT result = passOn();
        if (wparam == VK_UP || wparam == VK_DOWN || wparam == VK_PRIOR || wparam == VK_NEXT || wparam == VK_HOME ||
            wparam == VK_END)
            UpdateReportListViewScrollBars(list, true, false);
        return result;
    }
    case WM_MOUSEWHEEL: {
        const int delta = static_cast<short>(HIWORD(wparam));
        const int step = RowHeight(list) * SkinWheelLines();
        SendMessageW(list, LVM_SCROLL, 0, delta > 0 ? -step : step);
        UpdateReportListViewScrollBars(list, true, false);
        return 0;
    }
    case LVM_ENSUREVISIBLE:
    case LVM_INSERTITEMW:
    case LVM_INSERTITEMA:
    case LVM_DELETEITEM:
    case LVM_DELETEALLITEMS:
    case LVM_SETITEMCOUNT: {
        const LRESULT result = passOn();
        UpdateReportListViewScrollBars(list, true, message != LVM_ENSUREVISIBLE);
        return result;
    }
    default:
        return passOn();
    }
}

INT_PTR ReportListViewNotifyHandler(LWindow* window, const LMessageParams* params, LHandlerData* data)
{
    auto* header = reinterpret_cast<NMHDR*>(params->lparam);
    if (!header || reinterpret_cast<uintptr_t>(header->hwndFrom) != data->key)
        return 0;
    HWND list = header->hwndFrom;
    switch (header->code) {
    case LVN_ENDSCROLL:
        UpdateReportListViewScrollBars(list, true, true);
        return 0;
    case HDN_TRACKW:
    case HDN_ENDTRACKW:
    case HDN_ITEMCHANGEDW:
        UpdateReportListViewScrollBars(list, false, true);
        return 0;
    case LVN_ITEMCHANGED:
    case LVN_INSERTITEM:
    case LVN_DELETEITEM:
        UpdateReportListViewScrollBars(list, true, false);
        return 0;
    case NM_CUSTOMDRAW: {
        auto* draw = reinterpret_cast<NMLVCUSTOMDRAW*>(params->lparam);
        const bool enabled = IsWindowEnabled(list) != 0;
        if (draw->nmcd.dwDrawStage == CDDS_PREPAINT) {
            if (!enabled)
                FillSolid(0x303030, draw->nmcd.hdc, draw->nmcd.rc);
            return AnswerNotify(window, CDRF_NOTIFYITEMDRAW);
        }
        if (draw->nmcd.dwDrawStage == CDDS_ITEMPREPAINT && !enabled) {
            draw->clrText = 0x7D7D7D;
            draw->clrTextBk = 0x303030;
            FillSolid(0x303030, draw->nmcd.hdc, draw->nmcd.rc);
            return AnswerNotify(window, CDRF_NEWFONT);
        }
        return 0;
    }
    default:
        return 0;
    }
}

INT_PTR ReportListViewScrollHandler(LWindow* window, const LMessageParams* params, LHandlerData* data)
{
    HWND list = reinterpret_cast<HWND>(data->key);
    HWND bar = reinterpret_cast<HWND>(params->lparam);
    if (!bar || !IsWindow(list) || (bar != VBar(list) && bar != HBar(list)))
        return 0;
    (void)window;
    const int code = LOWORD(params->wparam);
    SCROLLINFO info = {sizeof(info), SIF_ALL};
    GetScrollInfo(bar, SB_CTL, &info);
    const int page = static_cast<int>(info.nPage);
    int dx = 0, dy = 0;
    if (bar == HBar(list)) {
        switch (code) {
        case SB_LINELEFT:
            dx = -8;
            break;
        case SB_LINERIGHT:
            dx = 8;
            break;
        case SB_PAGELEFT:
            dx = -page;
            break;
        case SB_PAGERIGHT:
            dx = page;
            break;
        case SB_THUMBPOSITION:
        case SB_THUMBTRACK:
            dx = info.nTrackPos - HorizontalPosition(list, bar);
            break;
        default:
            break;
        }
    } else {
        const int h = RowHeight(list);
        switch (code) {
        case SB_LINEUP:
            dy = -h;
            break;
        case SB_LINEDOWN:
            dy = h;
            break;
        case SB_PAGEUP:
            dy = -h * page;
            break;
        case SB_PAGEDOWN:
            dy = h * page;
            break;
        case SB_THUMBPOSITION:
        case SB_THUMBTRACK:
            dy = h * (info.nTrackPos - static_cast<int>(SendMessageW(list, LVM_GETTOPINDEX, 0, 0)));
            break;
        default:
            break;
        }
    }
    if (dx || dy)
        SendMessageW(list, LVM_SCROLL, static_cast<WPARAM>(dx), dy);
    // The list does not report every scroll it makes: the bars follow at once.
    UpdateReportListViewScrollBars(list, true, true);
    return 1;
}

void SkinReportListView(LWindow* window, HWND list)
{
    SendMessageW(list, LVM_SETBKCOLOR, 0, 0x4B4B4B);
    SendMessageW(list, LVM_SETTEXTBKCOLOR, 0, 0x4B4B4B);
    SendMessageW(list, LVM_SETOUTLINECOLOR, 0, 0x646464);
    SendMessageW(list, LVM_SETTEXTCOLOR, 0, 0xFFFFFF);
    // The class brush is shared by every list view of the process: set it once.
    static bool classBrushSet = false;
    if (!classBrushSet) {
        SetClassLongPtrW(list, GCLP_HBRBACKGROUND, reinterpret_cast<LONG_PTR>(GetStockObject(BLACK_BRUSH)));
        classBrushSet = true;
    }
    const int id = GetDlgCtrlID(list);
    window->Messages().AddForObject(WM_NOTIFY, ReportListViewNotifyHandler, list);
    HWND vbar = CreateSkinnedScrollBar(window, id + kVerticalOffset, true);
    HWND hbar = CreateSkinnedScrollBar(window, id + kHorizontalOffset, false);
    if (!vbar || !hbar) {
        if (vbar)
            DestroyWindow(vbar);
        if (hbar)
            DestroyWindow(hbar);
        return;
    }
    SetPropW(list, L"VScrollBar", vbar);
    SetPropW(list, L"HScrollBar", hbar);
    SetPropW(vbar, L"ShowScroll", reinterpret_cast<HANDLE>(1));
    SetPropW(hbar, L"ShowScroll", reinterpret_cast<HANDLE>(1));
    SetPropW(list, L"CanRedraw", reinterpret_cast<HANDLE>(1));
    window->Messages().AddForObject(WM_VSCROLL, ReportListViewScrollHandler, list);
    window->Messages().AddForObject(WM_HSCROLL, ReportListViewScrollHandler, list);
    const LONG_PTR old = SetWindowLongPtrW(list, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(DarkReportListViewProc));
    SetPropW(list, L"OldWndProcDark", reinterpret_cast<HANDLE>(old));
    if (HWND header = ListView_GetHeader(list))
        SubclassControl(header, DarkHeaderProc);
    SetWindowPos(list, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    UpdateReportListViewScrollBars(list, true, true);
}

// --- icon list -----------------------------------------------------------------------------------

HWND IconBar(HWND list)
{
    return static_cast<HWND>(GetPropW(list, L"ScrollBar"));
}

int IconContentHeight(HWND list)
{
    RECT view = {};
    SendMessageW(list, LVM_GETVIEWRECT, 0, reinterpret_cast<LPARAM>(&view));
    return view.bottom - view.top;
}

bool IconNeedsScrolling(HWND list)
{
    RECT client = {};
    GetClientRect(list, &client);
    return IconContentHeight(list) > client.bottom - client.top;
}

int IconInset(HWND list)
{
    return ((GetWindowLongPtrW(list, GWL_EXSTYLE) & WS_EX_CLIENTEDGE) ? 2 : 0) +
           ((GetWindowLongPtrW(list, GWL_STYLE) & WS_BORDER) ? 1 : 0);
}

LRESULT CALLBACK DarkIconListViewProc(HWND list, UINT message, WPARAM wparam, LPARAM lparam)
{
    WNDPROC old = PreviousProc(list);
    auto passOn = [&]() {
        return old ? CallWindowProcW(old, list, message, wparam, lparam)
                   : DefWindowProcW(list, message, wparam, lparam);
    };
    if (!IconBar(list))
        return passOn();
    if (message == SkinUpdateBarsMessage()) {
        UpdateIconListViewScrollBar(list, false);
        return 0;
    }
    switch (message) {
    case WM_DESTROY:
        RestorePreviousProc(list);
        RemovePropW(list, L"ScrollBar");
        return old ? CallWindowProcW(old, list, message, wparam, lparam) : 0;
    case WM_MOVE:
    case WM_SIZE:
    case LVM_SETICONSPACING: {
        const LRESULT result = passOn();
        UpdateIconListViewScrollBar(list, false);
        return result;
    }
    case WM_VSCROLL: {
        const LRESULT result = passOn();
        UpdateIconListViewScrollBar(list, false);
        return result;
    }
    case WM_SHOWWINDOW: {
        const LRESULT result = passOn();
        if (wparam)
            PostMessageW(list, SkinUpdateBarsMessage(), 0, 0);
        else
            HideBar(IconBar(list));
        return result;
    }
    case WM_NCCALCSIZE: {
        SetWindowLongPtrW(list, GWL_STYLE, GetWindowLongPtrW(list, GWL_STYLE) & ~static_cast<LONG_PTR>(WS_VSCROLL));
        const LRESULT result = passOn();
        if (IconNeedsScrolling(list)) {
            auto* rect = reinterpret_cast<RECT*>(lparam);
            rect->right -= SkinBarWidth();
            if (rect->right < rect->left)
                rect->right = rect->left;
        }
        return result;
    }
    case WM_NCHITTEST: {
        if (!IconNeedsScrolling(list))
            return passOn();
        RECT r = {};
        GetWindowRect(list, &r);
        const int x = static_cast<short>(LOWORD(lparam));
        const int y = static_cast<short>(HIWORD(lparam));
        if (y > r.top && y < r.bottom && x > r.right - SkinBarWidth())
            return HTTRANSPARENT;
        return HTCLIENT;
    }
    case WM_MOUSEWHEEL: {
        if (!IconNeedsScrolling(list))
            return passOn();
        const int spacing = HIWORD(SendMessageW(list, LVM_GETITEMSPACING, FALSE, 0));
        const int delta = static_cast<short>(HIWORD(wparam));
        SendMessageW(list, LVM_SCROLL, 0, delta < 0 ? spacing : -spacing);
        UpdateIconListViewScrollBar(list, false);
        return 0;
    }
    default:
        return passOn();
    }
}

INT_PTR IconListViewNotifyHandler(LWindow* window, const LMessageParams* params, LHandlerData* data)
{
    auto* header = reinterpret_cast<NMHDR*>(params->lparam);
    if (!header || reinterpret_cast<uintptr_t>(header->hwndFrom) != data->key)
        return 0;
    HWND list = header->hwndFrom;
    switch (header->code) {
    case LVN_ITEMCHANGED:
    case LVN_INSERTITEM:
    case LVN_DELETEITEM:
    case LVN_ENDSCROLL:
        UpdateIconListViewScrollBar(list, false);
        return 0;
    case LVN_MARQUEEBEGIN:
        SetWindowLongPtrW(list, GWL_STYLE, GetWindowLongPtrW(list, GWL_STYLE) | WS_VSCROLL);
        return 0;
    case NM_CUSTOMDRAW: {
        auto* draw = reinterpret_cast<NMLVCUSTOMDRAW*>(params->lparam);
        HDC dc = draw->nmcd.hdc;
        HWND dialog = window->Handle();
        if (draw->nmcd.dwDrawStage == CDDS_PREPAINT)
            return AnswerNotify(window, CDRF_NOTIFYITEMDRAW);
        if (draw->nmcd.dwDrawStage == CDDS_ITEMPREPAINT && draw->dwItemType == LVCDI_GROUP) {
            const RECT r = draw->rcText;
            FillSolid(0x303030, dc, r);
            wchar_t text[260] = {};
            LVGROUP group = {};
            group.cbSize = sizeof(group);
            group.mask = LVGF_HEADER;
            group.pszHeader = text;
            group.cchHeader = 259;
            SendMessageW(list, LVM_GETGROUPINFO, draw->nmcd.dwItemSpec, reinterpret_cast<LPARAM>(&group));
            const int d = DialogUnitsToPixelsX(dialog, 4);
            RECT area = {r.left + 2 * d, r.top, r.right, r.bottom};
            SetBkMode(dc, TRANSPARENT);
            SetTextColor(dc, 0xCDCDCD);
            DrawTextW(dc, text, -1, &area, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
            SIZE size = {};
            GetTextExtentPoint32W(dc, text, lstrlenW(text), &size);
            const int from = r.left + 3 * d + size.cx;
            const int to = r.right - 2 * d;
            if (to - from >= 1) {
                const int y = (r.top + r.bottom) / 2;
                DrawLine(0x7D7D7D, dc, from, y, to, y);
            }
            return AnswerNotify(window, CDRF_SKIPDEFAULT);
        }
        if (draw->nmcd.dwDrawStage == CDDS_ITEMPREPAINT) {
            RECT r = draw->nmcd.rc;
            if (draw->nmcd.uItemState & CDIS_HOT) {
                FillSolid(0x4B4B4B, dc, r);
                FrameRectangle(0x5C5C5C, r, dc);
            }
            if ((draw->nmcd.uItemState & CDIS_SELECTED) && (draw->nmcd.uItemState & CDIS_FOCUS) &&
                GetPropW(list, L"AccentuateBorder") == reinterpret_cast<HANDLE>(1)) {
                r.bottom -= CharHeightsToPixels(dialog, 1.0f);
                FillSolid(0x7D7D7D, dc, r);
            }
            return AnswerNotify(window, CDRF_NOTIFYPOSTPAINT);
        }
        return 0;
    }
    default:
        return 0;
    }
}

INT_PTR IconListViewScrollHandler(LWindow*, const LMessageParams* params, LHandlerData* data)
{
    HWND list = reinterpret_cast<HWND>(data->key);
    HWND bar = reinterpret_cast<HWND>(params->lparam);
    if (!bar || !IsWindow(list) || bar != IconBar(list))
        return 0;
    SCROLLINFO info = {sizeof(info), SIF_ALL};
    GetScrollInfo(bar, SB_CTL, &info);
    const int s = HIWORD(SendMessageW(list, LVM_GETITEMSPACING, FALSE, 0)) / 2;
    POINT origin = {};
    SendMessageW(list, LVM_GETORIGIN, 0, reinterpret_cast<LPARAM>(&origin));
    int amount = 0;
    switch (LOWORD(params->wparam)) {
    case SB_LINEUP:
        amount = -s;
        break;
    case SB_LINEDOWN:
        amount = s;
        break;
    case SB_PAGEUP:
        amount = -static_cast<int>(info.nPage);
        break;
    case SB_PAGEDOWN:
        amount = static_cast<int>(info.nPage);
        break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK:
        amount = info.nTrackPos - (origin.y < 0 ? -origin.y : origin.y);
        break;
    default:
        break;
    }
    if (amount)
        SendMessageW(list, LVM_SCROLL, 0, amount);
    UpdateIconListViewScrollBar(list, false);
    return 1;
}

void SkinIconListView(LWindow* window, HWND list)
{
    SendMessageW(list, LVM_SETBKCOLOR, 0, 0x303030);
    SendMessageW(list, LVM_SETTEXTBKCOLOR, 0, 0x303030);
    SendMessageW(list, LVM_SETTEXTCOLOR, 0, 0xFFFFFF);
    const int id = GetDlgCtrlID(list);
    HWND bar = CreateSkinnedScrollBar(window, id + kVerticalOffset, true);
    if (!bar)
        return;
    SetPropW(bar, L"ShowScroll", reinterpret_cast<HANDLE>(1));
    SetPropW(list, L"ScrollBar", bar);
    window->Messages().AddForObject(WM_NOTIFY, IconListViewNotifyHandler, list);
    window->Messages().AddForObject(WM_VSCROLL, IconListViewScrollHandler, list);
    SubclassControl(list, DarkIconListViewProc);
    SetWindowPos(list, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    UpdateIconListViewScrollBar(list, false);
}

} // namespace

void UpdateReportListViewScrollBars(HWND list, bool vertical, bool horizontal)
{
    if (!list || !CanRedraw(list))
        return;
    if (vertical)
        UpdateReportBar(list, true);
    if (horizontal)
        UpdateReportBar(list, false);
}

void UpdateIconListViewScrollBar(HWND list, bool force)
{
    HWND bar = IconBar(list);
    if (!bar)
        return;
    const bool shown = force || (HasVisibleStyle(list) && IconNeedsScrolling(list));
    if (!shown) {
        HideBar(bar);
        SetShowScroll(list, bar, false);
        return;
    }
    const RECT r = RectInParent(list);
    const int e = IconInset(list);
    const int w = SkinBarWidth();
    SetShowScroll(list, bar, true);
    PlaceSkinnedScrollBar(bar, list, r.right - e - w, r.top + e, w, r.bottom - r.top - 2 * e);
    ShowSkinnedScrollBar(bar, true);
    RECT client = {};
    GetClientRect(list, &client);
    POINT origin = {};
    SendMessageW(list, LVM_GETORIGIN, 0, reinterpret_cast<LPARAM>(&origin));
    SCROLLINFO info = {sizeof(info), SIF_RANGE | SIF_PAGE | SIF_POS};
    info.nMin = 0;
    info.nMax = IconContentHeight(list);
    info.nPage = static_cast<UINT>(client.bottom - client.top);
    info.nPos = origin.y < 0 ? -origin.y : origin.y;
    SetSkinnedScrollInfo(bar, info);
}

void SkinListView(LWindow* window, HWND list)
{
    if (!window || !window->IsSkinned() || !list || GetPropW(list, L"VScrollBar") || GetPropW(list, L"ScrollBar"))
        return;
    if ((GetWindowLongPtrW(list, GWL_STYLE) & LVS_TYPEMASK) == LVS_REPORT)
        SkinReportListView(window, list);
    else
        SkinIconListView(window, list);
}
