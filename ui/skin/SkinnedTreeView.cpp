// The dark tree view: dark colours, its own expand marks and dark scroll bar controls over the place of
// its native bars.
#include "foundation/system/WindowsVersion.h"
#include "ui/skin/SkinPaint.h"
#include "ui/skin/SkinnedControls.h"
#include "ui/skin/SkinnedEdit.h"
#include "ui/skin/SkinnedScrollOverlay.h"
#include "ui/skin/SkinnedTreeView.h"
#include "ui/window/LWindow.h"

#include <commctrl.h>

#include <cstring>
#include <initializer_list>

namespace {

constexpr int kVerticalOffset = 10000;
constexpr int kHorizontalOffset = 20000;

HWND TreeBar(HWND tree, bool vertical)
{
    return static_cast<HWND>(GetPropW(tree, vertical ? L"VScrollBar" : L"HScrollBar"));
}

// The tree's own scroll state for a direction; the direction needs a bar when the page is not 0 and
// the maximum reaches it.
bool ReadTreeScroll(HWND tree, bool vertical, SCROLLINFO& info)
{
    info = {sizeof(info), SIF_RANGE | SIF_PAGE | SIF_POS};
    return GetScrollInfo(tree, vertical ? SB_VERT : SB_HORZ, &info) != 0;
}

bool Needs(HWND tree, bool vertical)
{
    SCROLLINFO info;
    return ReadTreeScroll(tree, vertical, info) && info.nPage != 0 && info.nMax >= static_cast<int>(info.nPage);
}

void UpdateTreeViewScrollBar(HWND tree, bool vertical)
{
    HWND bar = TreeBar(tree, vertical);
    if (!bar)
        return;
    const bool needV = Needs(tree, true);
    const bool needH = Needs(tree, false);
    const bool shown = HasVisibleStyle(tree) && (vertical ? needV : needH);
    const bool was = GetPropW(bar, L"ShowScroll") != nullptr;
    if (!shown) {
        SetWindowPos(bar, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOACTIVATE);
        ShowSkinnedScrollBar(bar, false);
    } else {
        RECT r = {};
        GetWindowRect(tree, &r);
        MapWindowPoints(nullptr, GetParent(tree), reinterpret_cast<POINT*>(&r), 2);
        const int w = SkinBarWidth();
        const int h = SkinBarHeight();
        if (vertical)
            PlaceSkinnedScrollBar(bar, tree, r.right - w, r.top, w, r.bottom - r.top - (needH ? h : 0));
        else
            PlaceSkinnedScrollBar(bar, tree, r.left, r.bottom - h, r.right - r.left - (needV ? w : 0), h);
        ShowSkinnedScrollBar(bar, true);
        SCROLLINFO info;
        if (ReadTreeScroll(tree, vertical, info))
            SetSkinnedScrollInfo(bar, info);
    }
    if (was != shown) {
        SetPropW(bar, L"ShowScroll", reinterpret_cast<HANDLE>(static_cast<INT_PTR>(shown ? 1 : 0)));
        if (!shown)
            InvalidateRect(GetParent(tree), nullptr, FALSE);
        RECT r = {};
        GetWindowRect(tree, &r);
        MapWindowPoints(nullptr, GetParent(tree), reinterpret_cast<POINT*>(&r), 2);
        SetWindowPos(tree, nullptr, r.left, r.top, r.right - r.left + 1, r.bottom - r.top + 1,
                     SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOREDRAW);
        SetWindowPos(tree, nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top,
                     SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    }
}

void UpdateBoth(HWND tree)
{
    UpdateTreeViewScrollBar(tree, true);
    UpdateTreeViewScrollBar(tree, false);
}

LRESULT CALLBACK DarkTreeViewProc(HWND tree, UINT message, WPARAM wparam, LPARAM lparam)
{
    WNDPROC old = PreviousProc(tree);
    auto passOn = [&]() {
        return old ? CallWindowProcW(old, tree, message, wparam, lparam)
                   : DefWindowProcW(tree, message, wparam, lparam);
    };
    HWND vbar = TreeBar(tree, true);
    HWND hbar = TreeBar(tree, false);
    if (message == SkinUpdateBarsMessage()) {
        UpdateBoth(tree);
        return 0;
    }
    switch (message) {
    case WM_DESTROY:
        RestorePreviousProc(tree);
        RemovePropW(tree, L"VScrollBar");
        RemovePropW(tree, L"HScrollBar");
        return old ? CallWindowProcW(old, tree, message, wparam, lparam) : 0;
    case WM_MOVE:
    case WM_SIZE:
    case WM_SIZING:
    case TVM_DELETEITEM:
    case TVM_ENSUREVISIBLE:
    case TVM_INSERTITEMW:
    case TVM_INSERTITEMA:
    case TVM_EXPAND: {
        const LRESULT result = passOn();
        UpdateBoth(tree);
        return result;
    }
    case WM_SHOWWINDOW: {
        const LRESULT result = passOn();
        if (wparam) {
            PostMessageW(tree, SkinUpdateBarsMessage(), 0, 0);
        } else {
            for (HWND bar : {vbar, hbar}) {
                if (bar) {
                    SetWindowPos(bar, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOACTIVATE | SWP_NOMOVE | SWP_NOSIZE);
                    ShowSkinnedScrollBar(bar, false);
                }
            }
        }
        return result;
    }
    case WM_NCCALCSIZE: {
        if (!vbar || !hbar)
            return passOn();
        const bool needV = Needs(tree, true);
        const bool needH = Needs(tree, false);
        ShowScrollBar(tree, SB_BOTH, FALSE);
        const LRESULT result = passOn();
        auto* rect = reinterpret_cast<RECT*>(lparam);
        if (needV)
            rect->right -= SkinBarWidth() - 2;
        if (needH)
            rect->bottom -= SkinBarHeight() - 2;
        if (rect->right < rect->left)
            rect->right = rect->left;
        if (rect->bottom < rect->top)
            rect->bottom = rect->top;
        return result;
    }
    case WM_NCHITTEST: {
        RECT r = {};
        GetWindowRect(tree, &r);
        const POINT point = {static_cast<short>(LOWORD(lparam)), static_cast<short>(HIWORD(lparam))};
        if (vbar && Needs(tree, true) && point.x >= r.right - SkinBarWidth() && point.x < r.right)
            return HTTRANSPARENT;
        if (hbar && Needs(tree, false) && point.y >= r.bottom - SkinBarHeight() && point.y < r.bottom)
            return HTTRANSPARENT;
        return passOn();
    }
    case WM_NCPAINT: {
        if (!(GetWindowLongPtrW(tree, GWL_EXSTYLE) & WS_EX_CLIENTEDGE) &&
            !(GetWindowLongPtrW(tree, GWL_STYLE) & WS_BORDER))
            return passOn();
        const bool needV = Needs(tree, true);
        const bool needH = Needs(tree, false);
        HDC dc = GetWindowDC(tree);
        RECT r = {};
        GetWindowRect(tree, &r);
        OffsetRect(&r, -r.left, -r.top);
        FrameRectangle(0x202020, r, dc);
        DrawLine(0x646464, dc, 1, 1, r.right - 1, 1);
        DrawLine(0x4B4B4B, dc, 1, 2, r.right - 1, 2);
        DrawLine(0x646464, dc, 1, 1, 1, r.bottom - 1);
        if (!needH) {
            DrawLine(0x646464, dc, 1, r.bottom - 4, r.right - 1, r.bottom - 4);
            DrawLine(0x4B4B4B, dc, 1, r.bottom - 3, r.right - 1, r.bottom - 3);
            DrawLine(0x202020, dc, 1, r.bottom - 2, r.right - 1, r.bottom - 2);
        }
        if (!needV)
            DrawLine(0x646464, dc, r.right - 2, 1, r.right - 2, r.bottom - 1);
        if (needV && needH)
            FillSolid(0x4B4B4B, dc, {r.right - SkinBarWidth(), r.bottom - SkinBarHeight(), r.right, r.bottom});
        ReleaseDC(tree, dc);
        return 0;
    }
    case WM_ERASEBKGND:
        return 0;
    case WM_HSCROLL:
    case WM_VSCROLL: {
        const LRESULT result = passOn();
        UpdateTreeViewScrollBar(tree, message == WM_VSCROLL);
        return result;
    }
    case WM_MOUSEWHEEL: {
        if (!vbar)
            return passOn();
        const int delta = static_cast<short>(HIWORD(wparam));
        const int lines = SkinWheelLines();
        for (int i = 0; i < lines && delta != 0; ++i)
            SendMessageW(tree, WM_VSCROLL, delta > 0 ? SB_LINEUP : SB_LINEDOWN, reinterpret_cast<LPARAM>(vbar));
        return 0;
    }
    default:
        return passOn();
    }
}

INT_PTR TreeViewScrollHandler(LWindow*, const LMessageParams* params, LHandlerData* data)
{
    HWND tree = reinterpret_cast<HWND>(data->key);
    HWND bar = reinterpret_cast<HWND>(params->lparam);
    if (!bar || !IsWindow(tree) || (bar != TreeBar(tree, true) && bar != TreeBar(tree, false)))
        return 0;
    const bool vertical = bar == TreeBar(tree, true);
    SCROLLINFO info = {sizeof(info), SIF_RANGE | SIF_PAGE | SIF_POS | SIF_TRACKPOS};
    GetScrollInfo(bar, SB_CTL, &info);
    int position = info.nPos;
    switch (LOWORD(params->wparam)) {
    case SB_LINEUP:
        position -= 1;
        break;
    case SB_LINEDOWN:
        position += 1;
        break;
    case SB_PAGEUP:
        position -= static_cast<int>(info.nPage);
        break;
    case SB_PAGEDOWN:
        position += static_cast<int>(info.nPage);
        break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK:
        position = HIWORD(params->wparam);
        break;
    default:
        break;
    }
    position = position < info.nMin ? info.nMin : position > info.nMax ? info.nMax : position;
    SCROLLINFO own = {sizeof(own), SIF_POS};
    own.nPos = position;
    SetScrollInfo(tree, vertical ? SB_VERT : SB_HORZ, &own, FALSE);
    SendMessageW(tree, vertical ? WM_VSCROLL : WM_HSCROLL, params->wparam, 0);
    return 1;
}

bool MarksOfWindows10()
{
    return IsWindows10OrLater();
}

INT_PTR TreeViewNotifyHandler(LWindow* window, const LMessageParams* params, LHandlerData* data)
{
    auto* header = reinterpret_cast<NMHDR*>(params->lparam);
    if (!header || reinterpret_cast<uintptr_t>(header->hwndFrom) != data->key)
        return 0;
    HWND tree = header->hwndFrom;
    switch (header->code) {
    case TVN_SINGLEEXPAND:
    case TVN_SELCHANGEDW:
    case TVN_ITEMEXPANDEDW:
        UpdateBoth(tree);
        return 0;
    case NM_CUSTOMDRAW: {
        auto* draw = reinterpret_cast<NMTVCUSTOMDRAW*>(params->lparam);
        const UINT state = draw->nmcd.uItemState;
        if (draw->nmcd.dwDrawStage == CDDS_PREPAINT)
            return AnswerNotify(window, CDRF_NOTIFYITEMDRAW);
        if (draw->nmcd.dwDrawStage == CDDS_ITEMPREPAINT) {
            if (IsWindowEnabled(tree) && (state & (CDIS_SELECTED | CDIS_HOT))) {
                draw->clrText = 0xFFFFFF;
                const bool hotOnly = (state & CDIS_HOT) && !(state & CDIS_SELECTED);
                if (!(state & CDIS_FOCUS) && !hotOnly)
                    draw->clrTextBk = 0x4B4B4B;
            }
            return AnswerNotify(window, CDRF_NOTIFYPOSTPAINT);
        }
        if (draw->nmcd.dwDrawStage == CDDS_ITEMPOSTPAINT) {
            auto item = reinterpret_cast<HTREEITEM>(draw->nmcd.dwItemSpec);
            TVITEMW info = {};
            info.mask = TVIF_STATE | TVIF_CHILDREN;
            info.hItem = item;
            info.stateMask = 0xFF;
            SendMessageW(tree, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&info));
            if (info.state & 0x40 || info.cChildren > 0) {
                const bool expanded = (info.state & TVIS_EXPANDED) != 0;
                const bool newer = MarksOfWindows10();
                const int icon = expanded ? (newer ? kIconArrowDown : kIconTreeExpandedOld)
                                          : (newer ? kIconArrowRight : kIconTreeCollapsedOld);
                // TVM_GETITEMRECT reads the item from the start of the rectangle.
                RECT text = {};
                memcpy(&text, &item, sizeof(item));
                SendMessageW(tree, TVM_GETITEMRECT, TRUE, reinterpret_cast<LPARAM>(&text));
                const int indent = static_cast<int>(SendMessageW(tree, TVM_GETINDENT, 0, 0));
                const int columnRight = text.left - indent;
                const int columnLeft = columnRight - indent;
                const int x = (columnLeft + columnRight - 16) / 2 - (newer ? 2 : 0);
                const int y = (text.top + text.bottom - 16) / 2;
                DrawSkinIcon(draw->nmcd.hdc, icon, x, y, 16);
            }
            return 0;
        }
        return 0;
    }
    default:
        return 0;
    }
}

} // namespace

int TreeMarkIcon(bool expanded)
{
    const bool newer = MarksOfWindows10();
    return expanded ? (newer ? kIconArrowDown : kIconTreeExpandedOld)
                    : (newer ? kIconArrowRight : kIconTreeCollapsedOld);
}

void SkinTreeView(LWindow* window, HWND tree)
{
    if (!window || !window->IsSkinned() || !tree || GetPropW(tree, L"VScrollBar"))
        return;
    SendMessageW(tree, TVM_SETBKCOLOR, 0, 0x303030);
    SendMessageW(tree, TVM_SETLINECOLOR, 0, 0x646464);
    SendMessageW(tree, TVM_SETTEXTCOLOR, 0, 0xFFFFFF);
    const int id = GetDlgCtrlID(tree);
    HWND vbar = CreateSkinnedScrollBar(window, id + kVerticalOffset, true);
    HWND hbar = CreateSkinnedScrollBar(window, id + kHorizontalOffset, false);
    if (!vbar || !hbar) {
        if (vbar)
            DestroyWindow(vbar);
        if (hbar)
            DestroyWindow(hbar);
        return;
    }
    SetPropW(tree, L"VScrollBar", vbar);
    SetPropW(tree, L"HScrollBar", hbar);
    SetPropW(vbar, L"ShowScroll", reinterpret_cast<HANDLE>(1));
    SetPropW(hbar, L"ShowScroll", reinterpret_cast<HANDLE>(1));
    window->Messages().AddForObject(WM_VSCROLL, TreeViewScrollHandler, tree);
    window->Messages().AddForObject(WM_HSCROLL, TreeViewScrollHandler, tree);
    window->Messages().AddForObject(WM_NOTIFY, TreeViewNotifyHandler, tree);
    SubclassControl(tree, DarkTreeViewProc);
    UpdateBoth(tree);
}
