#include "ui/dialogs/LChildDialog.h"

#include "ui/dialogs/DialogTemplate.h"
#include "ui/skin/SkinColours.h"
#include "ui/skin/SkinnedScrollOverlay.h"

#include <cstdlib>

namespace {

// Tries of a help post that meets a full message queue.
constexpr int kHelpPostTries = 50;
// Nested layouts that may still change the content size (bars appearing change the client area,
// which lays the panel out again).
constexpr int kMaxLayoutDepth = 4;

uintptr_t OverlayKey(int key)
{
    return static_cast<uintptr_t>(static_cast<UINT>(key));
}

RECT ClientRectOf(HWND window)
{
    RECT rect = {};
    if (window)
        GetClientRect(window, &rect);
    return rect;
}

} // namespace

bool PostHelpCommand(HWND parent)
{
    for (int attempt = 0; attempt < kHelpPostTries && parent && IsWindow(parent); ++attempt) {
        if (PostMessageW(parent, WM_COMMAND, IDC_DIALOG_HELP, 0))
            return true;
        if (GetLastError() != ERROR_NOT_ENOUGH_QUOTA)
            return false;
        Sleep(0);
    }
    return false;
}

LChildDialog::LChildDialog(bool horizontal, bool vertical) : m_wantHorizontal(horizontal), m_wantVertical(vertical)
{}

LChildDialog::~LChildDialog()
{
    m_grid.Destroy();
    DestroyOverlays();
}

void LChildDialog::ShowHelp()
{
    if (m_window)
        PostHelpCommand(GetParent(m_window));
}

bool LChildDialog::Create(HWND parent)
{
    DialogTemplateRequest request;
    request.style = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | WS_TABSTOP | DS_CONTROL;
    if (m_wantHorizontal)
        request.style |= WS_HSCROLL;
    if (m_wantVertical)
        request.style |= WS_VSCROLL;
    request.exStyle = WS_EX_CONTROLPARENT | (m_edge ? WS_EX_STATICEDGE : 0);
    HWND window = nullptr;
    {
        LDialogTemplate block;
        if (!block.Build(request))
            return false;
        window = block.CreateModeless(parent, StaticDialogProc, reinterpret_cast<LPARAM>(this));
    } // the template is freed here
    if (!window)
        return false;
    if (IsSkinned()) {
        if (m_wantVertical)
            m_verticalOverlay = CreateOverlay(parent, kVerticalOverlayKey, OBJID_VSCROLL);
        if (m_wantHorizontal)
            m_horizontalOverlay = CreateOverlay(parent, kHorizontalOverlayKey, OBJID_HSCROLL);
        PlaceOverlays();
    }
    return true;
}

HWND LChildDialog::CreateOverlay(HWND parent, int key, LONG object)
{
    HWND overlay =
            CreateWindowExW(WS_EX_TOPMOST, L"Static", L"", WS_CHILD | WS_VISIBLE | SS_OWNERDRAW, 0, 0, 0, 0, parent,
                            reinterpret_cast<HMENU>(static_cast<intptr_t>(key)), GetModuleHandleW(nullptr), nullptr);
    if (!overlay)
        return nullptr;
    m_overlayParent = parent;
    if (LWindow* owner = LWindow::FromHandle(parent))
        owner->Messages().Add(WM_DRAWITEM, DrawScrollBarItem, OverlayKey(key), reinterpret_cast<uintptr_t>(m_window),
                              static_cast<uintptr_t>(object));
    return overlay;
}

void LChildDialog::DestroyOverlays()
{
    LWindow* owner = m_overlayParent && IsWindow(m_overlayParent) ? LWindow::FromHandle(m_overlayParent) : nullptr;
    if (m_verticalOverlay) {
        if (owner)
            owner->Messages().Remove(WM_DRAWITEM, DrawScrollBarItem, OverlayKey(kVerticalOverlayKey));
        if (IsWindow(m_verticalOverlay))
            DestroyWindow(m_verticalOverlay);
        m_verticalOverlay = nullptr;
    }
    if (m_horizontalOverlay) {
        if (owner)
            owner->Messages().Remove(WM_DRAWITEM, DrawScrollBarItem, OverlayKey(kHorizontalOverlayKey));
        if (IsWindow(m_horizontalOverlay))
            DestroyWindow(m_horizontalOverlay);
        m_horizontalOverlay = nullptr;
    }
}

int LChildDialog::GetClientWidth() const
{
    const RECT rect = ClientRectOf(m_window);
    return rect.right - rect.left;
}

int LChildDialog::GetClientHeight() const
{
    const RECT rect = ClientRectOf(m_window);
    return rect.bottom - rect.top;
}

bool LChildDialog::IsBarShown(int bar) const
{
    if (!m_window)
        return false;
    const LONG style = GetWindowLongW(m_window, GWL_STYLE);
    return (style & (bar == SB_HORZ ? WS_HSCROLL : WS_VSCROLL)) != 0;
}

LChildDialog::PageSize LChildDialog::ComputePageSize() const
{
    const int barWidth = GetSystemMetrics(SM_CXVSCROLL);
    const int barHeight = GetSystemMetrics(SM_CYHSCROLL);
    // The client area the panel would have without any bar.
    const int fullWidth = GetClientWidth() + (IsBarShown(SB_VERT) ? barWidth : 0);
    const int fullHeight = GetClientHeight() + (IsBarShown(SB_HORZ) ? barHeight : 0);
    bool horizontal = m_wantHorizontal && (m_keepHorizontal || m_contentWidth > fullWidth);
    const bool vertical =
            m_wantVertical && (m_keepVertical || m_contentHeight > fullHeight - (horizontal ? barHeight : 0));
    if (vertical && m_wantHorizontal && !horizontal)
        horizontal = m_contentWidth > fullWidth - barWidth;
    return {fullWidth - (vertical ? barWidth : 0), fullHeight - (horizontal ? barHeight : 0)};
}

void LChildDialog::SetBarRanges(const PageSize& page)
{
    if (!m_window)
        return;
    SCROLLINFO info = {};
    info.cbSize = sizeof(info);
    if (m_wantHorizontal) {
        info.fMask = SIF_RANGE | SIF_PAGE | (m_keepHorizontal ? SIF_DISABLENOSCROLL : 0);
        info.nMin = 0;
        info.nMax = m_contentWidth - 1;
        info.nPage = static_cast<UINT>(page.width > 0 ? page.width : 0);
        SetScrollInfo(m_window, SB_HORZ, &info, TRUE);
    }
    if (m_wantVertical) {
        info.fMask = SIF_RANGE | SIF_PAGE | (m_keepVertical ? SIF_DISABLENOSCROLL : 0);
        info.nMin = 0;
        info.nMax = m_contentHeight - 1;
        info.nPage = static_cast<UINT>(page.height > 0 ? page.height : 0);
        SetScrollInfo(m_window, SB_VERT, &info, TRUE);
    }
}

void LChildDialog::SetContentSize(int width, int height)
{
    m_contentWidth = width;
    m_contentHeight = height;
    SetBarRanges(ComputePageSize());
    if (m_wantHorizontal || m_wantVertical)
        ScrollTo(m_scrollX, m_scrollY);
    ReapplyScroll();
}

void LChildDialog::ReapplyScroll()
{
    if (!m_window)
        return;
    SetBarRanges(ComputePageSize());
    SCROLLINFO info = {};
    info.cbSize = sizeof(info);
    info.fMask = SIF_POS;
    if (m_wantHorizontal) {
        info.nPos = m_scrollX;
        SetScrollInfo(m_window, SB_HORZ, &info, TRUE);
    }
    if (m_wantVertical) {
        info.nPos = m_scrollY;
        SetScrollInfo(m_window, SB_VERT, &info, TRUE);
    }
    ScrollTo(m_scrollX, m_scrollY);
    ApplyScroll();
    if (IsSkinned())
        PlaceOverlays();
}

void LChildDialog::ScrollTo(int x, int y)
{
    const int clientWidth = GetClientWidth();
    const int clientHeight = GetClientHeight();
    x = x < 0 || clientWidth >= m_contentWidth ? 0
                                               : (x > m_contentWidth - clientWidth ? m_contentWidth - clientWidth : x);
    y = y < 0 || clientHeight >= m_contentHeight
                ? 0
                : (y > m_contentHeight - clientHeight ? m_contentHeight - clientHeight : y);
    if (x == m_scrollX && y == m_scrollY && !IsSkinned())
        return;
    const int dx = m_scrollX - x;
    const int dy = m_scrollY - y;
    m_scrollX = x;
    m_scrollY = y;
    if (!m_window)
        return;
    SCROLLINFO info = {};
    info.cbSize = sizeof(info);
    info.fMask = SIF_POS;
    info.nPos = x;
    if (m_wantHorizontal)
        SetScrollInfo(m_window, SB_HORZ, &info, TRUE);
    info.nPos = y;
    if (m_wantVertical)
        SetScrollInfo(m_window, SB_VERT, &info, TRUE);
    if (dx || dy)
        ScrollWindowEx(m_window, dx, dy, nullptr, nullptr, nullptr, nullptr,
                       SW_ERASE | SW_INVALIDATE | SW_SCROLLCHILDREN);
    if (IsSkinned()) {
        if (m_verticalOverlay && IsBarShown(SB_VERT))
            InvalidateRect(m_verticalOverlay, nullptr, FALSE);
        if (m_horizontalOverlay && IsBarShown(SB_HORZ))
            InvalidateRect(m_horizontalOverlay, nullptr, FALSE);
    }
}

void LChildDialog::ApplyScroll()
{
    Layout(-m_scrollX, -m_scrollY, GetClientWidth(), GetClientHeight());
}

void LChildDialog::Layout(int x, int y, int width, int height)
{
    if (!m_grid.HasContent())
        return;
    ++m_layoutDepth;
    m_grid.Layout(x, y, width, height);
    const int clientWidth = GetClientWidth();
    const int clientHeight = GetClientHeight();
    const int contentWidth = m_grid.Record().minWidth > clientWidth ? m_grid.Record().minWidth : clientWidth;
    const int contentHeight = m_grid.Record().minHeight > clientHeight ? m_grid.Record().minHeight : clientHeight;
    if ((contentWidth != m_contentWidth || contentHeight != m_contentHeight) && m_layoutDepth <= kMaxLayoutDepth)
        SetContentSize(contentWidth, contentHeight);
    --m_layoutDepth;
}

void LChildDialog::ScrollChildIntoView(int n)
{
    if (!m_window || n < 0)
        return;
    int top = 0;
    int index = 0;
    for (HWND child = GetWindow(m_window, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT), ++index) {
        RECT rect = {};
        GetWindowRect(child, &rect);
        const int height = rect.bottom - rect.top;
        if (index == n) {
            if (top < m_scrollY || top + height > m_scrollY + GetClientHeight())
                ScrollTo(m_scrollX, top);
            return;
        }
        if (IsWindowVisible(child))
            top += height;
    }
}

void LChildDialog::EnableChildren(bool enable)
{
    if (!m_window)
        return;
    for (HWND child = GetWindow(m_window, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        EnableWindow(child, enable);
}

void LChildDialog::OnHScroll(int code)
{
    int x = m_scrollX;
    switch (code) {
    case SB_LINELEFT:
        x -= DialogUnitsToPixelsX(4);
        break;
    case SB_LINERIGHT:
        x += DialogUnitsToPixelsX(4);
        break;
    case SB_PAGELEFT:
        x -= GetClientWidth();
        break;
    case SB_PAGERIGHT:
        x += GetClientWidth();
        break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK: {
        SCROLLINFO info = {};
        info.cbSize = sizeof(info);
        info.fMask = SIF_TRACKPOS;
        if (m_window && GetScrollInfo(m_window, SB_HORZ, &info))
            x = info.nTrackPos;
        break;
    }
    default:
        break;
    }
    ScrollTo(x, m_scrollY);
}

void LChildDialog::OnVScroll(int code)
{
    int y = m_scrollY;
    switch (code) {
    case SB_LINEUP:
        y -= DialogUnitsToPixelsY(10);
        break;
    case SB_LINEDOWN:
        y += DialogUnitsToPixelsY(10);
        break;
    case SB_PAGEUP:
        y -= GetClientHeight();
        break;
    case SB_PAGEDOWN:
        y += GetClientHeight();
        break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK: {
        SCROLLINFO info = {};
        info.cbSize = sizeof(info);
        info.fMask = SIF_TRACKPOS;
        if (m_window && GetScrollInfo(m_window, SB_VERT, &info))
            y = info.nTrackPos;
        break;
    }
    default:
        break;
    }
    ScrollTo(m_scrollX, y);
}

void LChildDialog::OnMouseWheel(int delta)
{
    if ((delta < 0 && m_wheelAccumulator > 0) || (delta > 0 && m_wheelAccumulator < 0))
        m_wheelAccumulator = 0;
    m_wheelAccumulator += delta;
    if (std::abs(m_wheelAccumulator) < WHEEL_DELTA)
        return;
    UINT lines = 3;
    if (!SystemParametersInfoW(SPI_GETWHEELSCROLLLINES, 0, &lines, 0))
        lines = 3;
    const int notches = m_wheelAccumulator / WHEEL_DELTA;
    m_wheelAccumulator = 0;
    // "One screen per notch" scrolls a page; other settings scroll lines of the wheel step.
    const int64_t distance = lines == WHEEL_PAGESCROLL ? static_cast<int64_t>(notches) * GetClientHeight()
                                                       : static_cast<int64_t>(notches) * m_wheelStep * lines;
    const int64_t y = m_scrollY - distance;
    ScrollTo(m_scrollX, y < INT_MIN ? INT_MIN : (y > INT_MAX ? INT_MAX : static_cast<int>(y)));
}

void LChildDialog::PlaceOverlays()
{
    if (!m_window || (!m_verticalOverlay && !m_horizontalOverlay))
        return;
    HWND parent = GetParent(m_window);
    RECT client = ClientRectOf(m_window);
    MapWindowPoints(m_window, parent, reinterpret_cast<POINT*>(&client), 2);
    const bool panelShown = IsWindowVisible(m_window) != FALSE;
    if (m_verticalOverlay) {
        const RECT strip = {client.right, client.top, client.right + GetSystemMetrics(SM_CXVSCROLL), client.bottom};
        PlaceOverlay(m_verticalOverlay, panelShown && IsBarShown(SB_VERT), strip);
    }
    if (m_horizontalOverlay) {
        const RECT strip = {client.left, client.bottom, client.right, client.bottom + GetSystemMetrics(SM_CYHSCROLL)};
        PlaceOverlay(m_horizontalOverlay, panelShown && IsBarShown(SB_HORZ), strip);
    }
}

void LChildDialog::PlaceOverlay(HWND overlay, bool barShown, const RECT& rect)
{
    HWND parent = GetParent(overlay);
    if (!barShown) {
        // Hidden, not only put under the panel: a sibling that repaints draws over the panel's content.
        SetWindowPos(overlay, HWND_BOTTOM, 0, 0, 0, 0,
                     SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | (IsWindowVisible(overlay) ? SWP_HIDEWINDOW : 0));
        return;
    }
    if (!IsWindowVisible(overlay))
        SetWindowPos(overlay, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    RECT old = {};
    GetWindowRect(overlay, &old);
    MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&old), 2);
    if (EqualRect(&old, &rect))
        return;
    InvalidateRect(parent, &old, TRUE);
    SetWindowPos(overlay, HWND_TOP, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top,
                 SWP_NOREDRAW | SWP_NOACTIVATE);
    InvalidateRect(overlay, nullptr, FALSE);
}

void LChildDialog::PaintSizeBoxCorner()
{
    if (!m_window || !IsBarShown(SB_VERT) || !IsBarShown(SB_HORZ))
        return;
    // The corner between the two bars, in window coordinates.
    RECT window = {};
    GetWindowRect(m_window, &window);
    POINT corner = {0, 0};
    RECT client = ClientRectOf(m_window);
    corner.x = client.right;
    corner.y = client.bottom;
    ClientToScreen(m_window, &corner);
    const RECT box = {corner.x - window.left, corner.y - window.top,
                      corner.x - window.left + GetSystemMetrics(SM_CXVSCROLL),
                      corner.y - window.top + GetSystemMetrics(SM_CYHSCROLL)};
    HDC dc = GetWindowDC(m_window);
    if (!dc)
        return;
    HBRUSH brush = CreateSolidBrush(GetSkinBackgroundColour());
    if (brush) {
        FillRect(dc, &box, brush);
        DeleteObject(brush);
    }
    ReleaseDC(m_window, dc);
}

INT_PTR LChildDialog::HandleMessage(UINT message, WPARAM wparam, LPARAM lparam)
{
    switch (message) {
    case WM_SIZE:
        PlaceOverlays();
        ReapplyScroll();
        break;
    case WM_ERASEBKGND: {
        if (IsSkinned())
            PaintSizeBoxCorner();
        const INT_PTR erased = LDialog::HandleMessage(message, wparam, lparam);
        return erased || IsSkinned() ? TRUE : FALSE;
    }
    case WM_SHOWWINDOW:
        // An overlay shows only while its bar does.
        if (m_verticalOverlay)
            ShowWindow(m_verticalOverlay, wparam && IsBarShown(SB_VERT) ? SW_SHOWNA : SW_HIDE);
        if (m_horizontalOverlay)
            ShowWindow(m_horizontalOverlay, wparam && IsBarShown(SB_HORZ) ? SW_SHOWNA : SW_HIDE);
        break;
    case WM_WINDOWPOSCHANGING:
    case WM_WINDOWPOSCHANGED:
    case WM_NCPAINT:
    case WM_SIZING:
        PlaceOverlays();
        break;
    case WM_HSCROLL:
        if (!lparam) {
            OnHScroll(LOWORD(wparam));
            return TRUE;
        }
        break;
    case WM_VSCROLL:
        if (!lparam) {
            OnVScroll(LOWORD(wparam));
            return TRUE;
        }
        break;
    case WM_MOUSEWHEEL:
        OnMouseWheel(static_cast<short>(HIWORD(wparam)));
        return TRUE;
    case WM_DESTROY:
        DestroyOverlays();
        break;
    default:
        break;
    }
    return LDialog::HandleMessage(message, wparam, lparam);
}
