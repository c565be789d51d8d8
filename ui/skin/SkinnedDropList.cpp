#include "ui/skin/SkinnedDropList.h"

#include "foundation/geometry/LNumeric.h"
#include "ui/skin/SkinPaint.h"

#include <new>

namespace {

int Clamp(int value, int low, int high)
{
    return value < low ? low : value > high ? high : value;
}

int Round(float value)
{
    return static_cast<int>(RoundFloat(value));
}

LRESULT CALLBACK DarkDropListProc(HWND list, UINT message, WPARAM wparam, LPARAM lparam)
{
    WNDPROC old = PreviousProc(list);
    auto passOn = [&]() {
        return old ? CallWindowProcW(old, list, message, wparam, lparam)
                   : DefWindowProcW(list, message, wparam, lparam);
    };
    LListBoxScrollBar* record = DropListScrollBarOf(list);
    if (!record)
        return passOn();
    if (message == WM_DESTROY) {
        RestorePreviousProc(list);
        RemovePropW(list, L"ScrollBarPointer");
        delete record;
        return old ? CallWindowProcW(old, list, message, wparam, lparam) : 0;
    }
    if (message == WM_SHOWWINDOW) {
        record->dragging = false;
        if (wparam)
            record->Recompute();
        return passOn();
    }
    if (message == WM_NCCALCSIZE) {
        // The native bar is taken off by style alone: ShowScrollBar here would change the frame again
        // and the list, sizing its bar once more, would answer with another frame change.
        SetWindowLongPtrW(list, GWL_STYLE, GetWindowLongPtrW(list, GWL_STYLE) & ~static_cast<LONG_PTR>(WS_VSCROLL));
        if (!DropListNeedsScrolling(list))
            return passOn();
        const LRESULT result = passOn();
        auto* rect = reinterpret_cast<RECT*>(lparam);
        rect->right -= SkinBarWidth();
        if (rect->right < rect->left)
            rect->right = rect->left;
        record->Recompute();
        InvalidateRect(list, nullptr, FALSE);
        return result;
    }
    switch (message) {
    case WM_NCPAINT:
    case WM_MOUSEMOVE:
    case WM_NCMOUSEMOVE:
    case WM_NCLBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_NCLBUTTONUP:
    case WM_KEYDOWN:
    case WM_MOUSEWHEEL:
        // Measuring sends the list its own queries: only these messages look at the bar.
        if (!DropListNeedsScrolling(list))
            return passOn();
        break;
    default:
        return passOn();
    }
    switch (message) {
    case WM_NCPAINT: {
        HDC dc = GetWindowDC(list);
        record->Paint(dc);
        ReleaseDC(list, dc);
        return 0;
    }
    case WM_MOUSEMOVE:
    case WM_NCMOUSEMOVE:
        if (record->dragging) {
            POINT point = {static_cast<short>(LOWORD(lparam)), static_cast<short>(HIWORD(lparam))};
            if (message == WM_MOUSEMOVE)
                ClientToScreen(list, &point);
            RECT window = {};
            GetWindowRect(list, &window);
            record->Drag(point.y - window.top);
            return 0;
        }
        return passOn();
    case WM_NCLBUTTONDOWN: {
        POINT point = {static_cast<short>(LOWORD(lparam)), static_cast<short>(HIWORD(lparam))};
        RECT window = {};
        GetWindowRect(list, &window);
        point.x -= window.left;
        point.y -= window.top;
        if (record->Click(point))
            return 0;
        return passOn();
    }
    case WM_LBUTTONUP:
    case WM_NCLBUTTONUP: {
        if (record->dragging) {
            record->dragging = false;
            return 0;
        }
        POINT point = {static_cast<short>(LOWORD(lparam)), static_cast<short>(HIWORD(lparam))};
        if (message == WM_LBUTTONUP)
            ClientToScreen(list, &point);
        RECT window = {};
        GetWindowRect(list, &window);
        point.x -= window.left;
        point.y -= window.top;
        if (PtInRect(&record->bar, point))
            return 0;
        return passOn();
    }
    case WM_KEYDOWN: {
        const LRESULT result = passOn();
        record->Repaint();
        return result;
    }
    case WM_MOUSEWHEEL: {
        const LRESULT top = SendMessageW(list, LB_GETTOPINDEX, 0, 0);
        const LRESULT result = passOn();
        if (SendMessageW(list, LB_GETTOPINDEX, 0, 0) == top) {
            const int delta = static_cast<short>(HIWORD(wparam));
            SendMessageW(list, WM_VSCROLL, delta > 0 ? SB_LINEUP : SB_LINEDOWN, 0);
        }
        record->Repaint();
        return result;
    }
    default:
        return passOn();
    }
}

} // namespace

LListBoxScrollBar::LListBoxScrollBar(HWND list) : listBox(list)
{
    Recompute();
}

void LListBoxScrollBar::Recompute()
{
    RECT window = {};
    GetWindowRect(listBox, &window);
    const int width = window.right - window.left;
    const int height = window.bottom - window.top;
    bar = {width - SkinBarWidth(), 0, width, height};
}

LListBoxScrollBar::Geometry LListBoxScrollBar::Measure() const
{
    Geometry g = {};
    const int b = bar.right - bar.left;
    g.topArrow = {bar.left, bar.top, bar.right, bar.top + b};
    g.bottomArrow = {bar.left, bar.bottom - b, bar.right, bar.bottom};
    g.track = {bar.left, g.topArrow.bottom, bar.right, g.bottomArrow.top};
    const int length = g.track.bottom - g.track.top;
    g.count = static_cast<int>(SendMessageW(listBox, LB_GETCOUNT, 0, 0));
    g.page = DropListPage(listBox);
    g.top = static_cast<int>(SendMessageW(listBox, LB_GETTOPINDEX, 0, 0));
    int thumbLength = g.count > 0 ? Round(static_cast<float>(g.page) / g.count * length) : length;
    thumbLength = Clamp(thumbLength, 0, length);
    const int spare = g.count - g.page;
    const int thumbTop =
            g.track.top + (spare > 0 ? Round(static_cast<float>(g.top) / spare * (length - thumbLength)) : 0);
    g.thumb = {bar.left, thumbTop, bar.right, thumbTop + thumbLength};
    g.rangeStart = g.track.top;
    g.rangeLength = g.track.bottom - thumbLength - g.track.top;
    return g;
}

void LListBoxScrollBar::Paint(HDC dc)
{
    const Geometry g = Measure();
    FillSolid(0x404040, dc, g.topArrow);
    FillSolid(0x404040, dc, g.bottomArrow);
    const int b = bar.right - bar.left;
    DrawSkinIcon(dc, kIconArrowUp, g.topArrow.left + (b - 16) / 2, g.topArrow.top + (b - 16) / 2, 16);
    DrawSkinIcon(dc, kIconArrowDown, g.bottomArrow.left + (b - 16) / 2, g.bottomArrow.top + (b - 16) / 2, 16);
    FillSolid(0x404040, dc, {g.track.left, g.track.top, g.track.right, g.thumb.top});
    FillSolid(0x646464, dc, g.thumb);
    FillSolid(0x404040, dc, {g.track.left, g.thumb.bottom, g.track.right, g.track.bottom});
}

bool LListBoxScrollBar::Click(POINT point)
{
    if (!PtInRect(&bar, point))
        return false;
    const Geometry g = Measure();
    if (PtInRect(&g.topArrow, point) || point.y < g.thumb.top) {
        SendMessageW(listBox, WM_VSCROLL, SB_LINEUP, 0);
        Repaint();
    } else if (PtInRect(&g.bottomArrow, point) || point.y >= g.thumb.bottom) {
        SendMessageW(listBox, WM_VSCROLL, SB_LINEDOWN, 0);
        Repaint();
    } else {
        dragging = true;
        grabOffset = point.y - g.thumb.top;
    }
    return true;
}

void LListBoxScrollBar::Drag(int y)
{
    const Geometry g = Measure();
    const int spare = g.count - g.page;
    if (spare <= 0)
        return;
    const int thumbTop = Clamp(y - grabOffset, g.rangeStart, g.rangeStart + (g.rangeLength > 0 ? g.rangeLength : 0));
    const int range = g.rangeLength > 1 ? g.rangeLength : 1;
    const int top = Clamp(Round(static_cast<float>(thumbTop - g.rangeStart) / range * spare), 0, spare);
    if (top != g.top) {
        SendMessageW(listBox, WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, top), 0);
        Repaint();
    }
}

void LListBoxScrollBar::Repaint()
{
    RedrawWindow(listBox, nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_UPDATENOW);
}

int DropListPage(HWND list)
{
    SCROLLINFO info = {sizeof(info), SIF_PAGE};
    if (GetScrollInfo(list, SB_VERT, &info) && info.nPage != 0)
        return static_cast<int>(info.nPage);
    RECT client = {};
    GetClientRect(list, &client);
    int itemHeight = static_cast<int>(SendMessageW(list, LB_GETITEMHEIGHT, 0, 0));
    if (itemHeight < 2)
        itemHeight = 1;
    return (client.bottom - client.top) / itemHeight;
}

bool DropListNeedsScrolling(HWND list)
{
    const int page = DropListPage(list);
    return page != 0 && static_cast<int>(SendMessageW(list, LB_GETCOUNT, 0, 0)) > page;
}

LListBoxScrollBar* DropListScrollBarOf(HWND list)
{
    return list ? static_cast<LListBoxScrollBar*>(GetPropW(list, L"ScrollBarPointer")) : nullptr;
}

bool AttachDropListScrollBar(HWND list)
{
    if (!list || DropListScrollBarOf(list))
        return list != nullptr;
    auto* record = new (std::nothrow) LListBoxScrollBar(list);
    if (!record)
        return false;
    SetPropW(list, L"ScrollBarPointer", record);
    SubclassControl(list, DarkDropListProc);
    return true;
}
