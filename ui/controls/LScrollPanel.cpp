#include "ui/controls/LScrollPanel.h"

#include "ui/controls/ScrollStepping.h"
#include "ui/controls/ScrollBarGeometry.h"
#include "graphics/LGraphics.h"
#include "ui/skin/SkinDrawing.h"
#include "ui/skin/SkinnedScrollOverlay.h"
#include "ui/window/LWindow.h"

namespace {

SCROLLINFO ReadBar(HWND window, int bar, UINT mask)
{
    SCROLLINFO info = {};
    info.cbSize = sizeof(info);
    info.fMask = mask;
    if (!GetScrollInfo(window, bar, &info))
        info = SCROLLINFO{sizeof(info), mask, 0, 0, 0, 0, 0};
    return info;
}

// Setting a bar redraws it at once, which costs tens of milliseconds under Wine: a bar that already
// holds the values is left alone, and one the skin's bar covers is not drawn.
void SetBarInfo(HWND window, int bar, const SCROLLINFO& info, bool draw = true)
{
    SetScrollInfo(window, bar, &info, draw ? TRUE : FALSE);
}

void SetRangeAndPage(HWND window, int bar, int maximum, int page)
{
    const SCROLLINFO now = ReadBar(window, bar, SIF_RANGE | SIF_PAGE);
    if (now.nMin == 0 && now.nMax == maximum && now.nPage == static_cast<UINT>(page))
        return;
    SCROLLINFO info = {};
    info.cbSize = sizeof(info);
    info.fMask = SIF_RANGE | SIF_PAGE;
    info.nMin = 0;
    info.nMax = maximum;
    info.nPage = static_cast<UINT>(page);
    SetBarInfo(window, bar, info);
}

void SetPage(HWND window, int bar, int page)
{
    if (ReadBar(window, bar, SIF_PAGE).nPage == static_cast<UINT>(page))
        return;
    SCROLLINFO info = {};
    info.cbSize = sizeof(info);
    info.fMask = SIF_PAGE;
    info.nPage = static_cast<UINT>(page);
    SetBarInfo(window, bar, info);
}

// Content length, page and position of one direction after a measure.
void FitPosition(int content, int page, int& position)
{
    if (content < page)
        position = 0;
    else if (position > content - page)
        position = content - page;
    if (position < 0)
        position = 0;
}

// Scroll requests of the owner's skinned bar controls go on to the panel they stand for (key the bar
// control, context the panel, extra the scroll message).
INT_PTR PanelBarScrollHandler(LWindow*, const LMessageParams* params, LHandlerData* data)
{
    HWND bar = reinterpret_cast<HWND>(params->lparam);
    HWND panel = reinterpret_cast<HWND>(data->context);
    if (!bar || reinterpret_cast<uintptr_t>(bar) != data->key || !IsWindow(panel))
        return 0;
    SendMessageW(panel, static_cast<UINT>(data->extra), params->wparam, params->lparam);
    return 1;
}

} // namespace

bool LScrollPanel::IsSkinned() const
{
    return m_owner && m_owner->IsSkinned();
}

void LScrollPanel::AttachToDialogItem(LWindow* owner, int id)
{
    LImeCustomControl::AttachToDialogItem(owner, id);
    if (!m_window)
        return;
    if (IsSkinned()) {
        // The skinned bars stand over the panel's own: the panel must not paint over them.
        SetWindowLongPtrW(m_window, GWL_STYLE, GetWindowLongPtrW(m_window, GWL_STYLE) | WS_CLIPSIBLINGS);
        CreateSkinnedBars();
        PlaceSkinnedScrollBars();
    }
    UpdateScrollBars();
}

bool LScrollPanel::SkinnedBarsCoverOwn() const
{
    if (!m_window || !IsSkinned())
        return false;
    const struct {
        int id;
        LONG object;
    } bars[] = {{kPanelVerticalBarId, OBJID_VSCROLL}, {kPanelHorizontalBarId, OBJID_HSCROLL}};
    for (const auto& entry : bars) {
        if (!BarShown(m_window, entry.object))
            continue;
        HWND item = m_owner->Item(entry.id);
        const LScrollBarOverlay* skinned = item ? ScrollBarOverlayOf(item) : nullptr;
        const RECT own = BarRect(m_window, entry.object);
        RECT placed = {};
        if (!skinned || !skinned->overlay || !IsWindowVisible(skinned->overlay) ||
            !GetWindowRect(skinned->overlay, &placed) || !EqualRect(&placed, &own))
            return false;
    }
    return true;
}

void LScrollPanel::CreateSkinnedBars()
{
    const struct {
        int id;
        bool vertical;
        LONG object;
        UINT message;
    } bars[] = {{kPanelHorizontalBarId, false, OBJID_HSCROLL, WM_HSCROLL},
                {kPanelVerticalBarId, true, OBJID_VSCROLL, WM_VSCROLL}};
    LMessageMap& messages = m_owner->Messages();
    for (const auto& entry : bars) {
        HWND bar = m_owner->Item(entry.id);
        if (!bar) {
            bar = CreateSkinnedScrollBar(m_owner, entry.id, entry.vertical);
            if (!bar)
                continue;
            ShowSkinnedScrollBar(bar, true);
        }
        messages.Add(WM_DRAWITEM, DrawScrollBarItem, static_cast<uintptr_t>(entry.id),
                     reinterpret_cast<uintptr_t>(m_window),
                     static_cast<uintptr_t>(static_cast<LONG_PTR>(entry.object)));
        messages.Add(entry.message, PanelBarScrollHandler, reinterpret_cast<uintptr_t>(bar),
                     reinterpret_cast<uintptr_t>(m_window), entry.message);
    }
}

void LScrollPanel::UpdateScrollBars()
{
    if (!m_window)
        return;
    // A panel showing the end of its content keeps showing the end when only its size changes.
    const bool atBottom = m_scrollY > 0 && m_scrollY >= m_contentHeight - m_pageHeight;
    const bool atRight = m_scrollX > 0 && m_scrollX >= m_contentWidth - m_pageWidth;

    int contentHeight = 0;
    int contentWidth = 0;
    {
        HDC dc = GetDC(m_window);
        RECT rect = {};
        GetWindowRect(m_window, &rect);
        LGraphics graphics;
        graphics.AttachDC(dc, RECT{0, 0, rect.right - rect.left, rect.bottom - rect.top});
        graphics.AttachGdip();
        DrawContent(graphics, contentHeight, contentWidth, true);
        graphics.ReleaseGdip();
        ReleaseDC(m_window, dc);
    }

    RECT before = {};
    GetClientRect(m_window, &before);
    bool verticalSet = false;
    bool horizontalSet = false;
    if (contentHeight >= 1) {
        m_pageHeight = before.bottom + 1;
        if (atBottom && contentHeight == m_contentHeight)
            m_scrollY = contentHeight;
        m_contentHeight = contentHeight;
        FitPosition(contentHeight, m_pageHeight, m_scrollY);
        m_appliedY = m_scrollY;
        SetRangeAndPage(m_window, SB_VERT, contentHeight, m_pageHeight);
        verticalSet = true;
    }
    if (contentWidth >= 1) {
        m_pageWidth = before.right + 1;
        if (atRight && contentWidth == m_contentWidth)
            m_scrollX = contentWidth;
        m_contentWidth = contentWidth;
        FitPosition(contentWidth, m_pageWidth, m_scrollX);
        m_appliedX = m_scrollX;
        SetRangeAndPage(m_window, SB_HORZ, contentWidth, m_pageWidth);
        horizontalSet = true;
    }

    // A bar that appeared or went away changed the client size: the pages follow.
    RECT after = {};
    GetClientRect(m_window, &after);
    if (after.bottom != before.bottom && m_contentHeight >= 1) {
        m_pageHeight = after.bottom + 1;
        SetPage(m_window, SB_VERT, m_pageHeight);
        verticalSet = true;
    }
    if (after.right != before.right && m_contentWidth >= 1) {
        m_pageWidth = after.right + 1;
        SetPage(m_window, SB_HORZ, m_pageWidth);
        horizontalSet = true;
    }
    if (after.bottom != before.bottom || after.right != before.right) {
        width = after.right;
        height = after.bottom;
    }

    InvalidateRect(m_window, nullptr, FALSE);
    if (IsSkinned()) {
        if (verticalSet)
            InvalidateSkinnedBar(kPanelVerticalBarId);
        if (horizontalSet)
            InvalidateSkinnedBar(kPanelHorizontalBarId);
    }
}

void LScrollPanel::ScrollAlong(int bar, int position)
{
    if (!m_window)
        return;
    const SCROLLINFO info = ReadBar(m_window, bar, SIF_RANGE | SIF_PAGE | SIF_POS);
    const int skinnedBar = bar == SB_VERT ? kPanelVerticalBarId : kPanelHorizontalBarId;
    int& stored = bar == SB_VERT ? m_scrollY : m_scrollX;
    const bool skinned = IsSkinned();
    if (skinned)
        InvalidateSkinnedBar(skinnedBar);
    stored = ClampScrollPosition(info, position);
    if (stored != info.nPos) {
        SCROLLINFO update = {sizeof(update), SIF_POS | SIF_DISABLENOSCROLL, 0, 0, 0, stored, 0};
        SetBarInfo(m_window, bar, update, !SkinnedBarsCoverOwn());
    }
    if (skinned)
        RedrawSkinnedBar(skinnedBar);
}

void LScrollPanel::ScrollToY(int y)
{
    ScrollAlong(SB_VERT, y);
}

void LScrollPanel::ScrollToX(int x)
{
    ScrollAlong(SB_HORZ, x);
}

void LScrollPanel::ScrollToTop()
{
    m_scrollX = 0;
    m_scrollY = 0;
    if (!m_window)
        return;
    SetScrollPos(m_window, SB_HORZ, 0, TRUE);
    SetScrollPos(m_window, SB_VERT, 0, TRUE);
    if (IsSkinned()) {
        RedrawSkinnedBar(kPanelVerticalBarId);
        RedrawSkinnedBar(kPanelHorizontalBarId);
    }
}

void LScrollPanel::ApplyScroll()
{
    if (!m_window)
        return;
    const int dx = m_appliedX - m_scrollX;
    const int dy = m_appliedY - m_scrollY;
    if (dx == 0 && dy == 0)
        return;
    ScrollWindowEx(m_window, dx, dy, nullptr, nullptr, nullptr, nullptr, SW_INVALIDATE | SW_SCROLLCHILDREN);
    m_appliedX = m_scrollX;
    m_appliedY = m_scrollY;
    if (IsSkinned()) {
        RedrawSkinnedBar(kPanelVerticalBarId);
        RedrawSkinnedBar(kPanelHorizontalBarId);
    }
}

void LScrollPanel::OnMouseWheel(int, int, int delta)
{
    ScrollToY(m_scrollY - delta);
    ApplyScroll();
}

void LScrollPanel::Paint(LGraphics& graphics)
{
    int contentHeight = 0;
    int contentWidth = 0;
    DrawContent(graphics, contentHeight, contentWidth, false);
}

void LScrollPanel::HandleScroll(int bar, int code, HWND control)
{
    // A request from a bar control (the skinned bars) carries that control's tracking position.
    const SCROLLINFO info = control ? ReadBar(control, SB_CTL, SIF_ALL) : ReadBar(m_window, bar, SIF_ALL);
    int position = 0;
    if (!StepScrollPosition(info, code, position))
        return;
    if (bar == SB_VERT)
        ScrollToY(position);
    else
        ScrollToX(position);
    ApplyScroll();
}

RECT LScrollPanel::GetVerticalBarRect() const
{
    return BarRect(m_window, OBJID_VSCROLL);
}

RECT LScrollPanel::GetHorizontalBarRect() const
{
    return BarRect(m_window, OBJID_HSCROLL);
}

HWND LScrollPanel::SyncSkinnedBar(int id)
{
    HWND bar = m_owner ? m_owner->Item(id) : nullptr;
    if (!bar || !m_window || !ScrollBarOverlayOf(bar))
        return bar;
    // The overlay paints from its bar control: the control takes the panel's own bar state.
    SCROLLINFO info = ReadBar(m_window, id == kPanelVerticalBarId ? SB_VERT : SB_HORZ, SIF_RANGE | SIF_PAGE | SIF_POS);
    info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    SetSkinnedScrollInfo(bar, info);
    return bar;
}

void LScrollPanel::InvalidateSkinnedBar(int id)
{
    HWND bar = SyncSkinnedBar(id);
    if (bar)
        InvalidateRect(bar, nullptr, TRUE);
}

void LScrollPanel::RedrawSkinnedBar(int id)
{
    HWND bar = SyncSkinnedBar(id);
    if (bar)
        RedrawWindow(bar, nullptr, nullptr, RDW_FRAME | RDW_ALLCHILDREN | RDW_ERASE | RDW_INVALIDATE | RDW_UPDATENOW);
}

void LScrollPanel::PaintSkinnedFrame()
{
    HDC dc = GetWindowDC(m_window);
    if (!dc)
        return;
    RECT rect = {};
    GetWindowRect(m_window, &rect);
    OffsetRect(&rect, -rect.left, -rect.top);
    const bool enabled = IsWindowEnabled(m_window) != FALSE;
    // A light line along the right and bottom edges, a dark outline and an inner outline inside it.
    DrawEdgeLines(enabled ? 0x646464 : 0x5C5C5C, rect, dc, false);
    RECT outer = {rect.left, rect.top, rect.right - 1, rect.bottom - 1};
    FrameRectangle(enabled ? 0x000000 : 0x303030, outer, dc);
    InflateRect(&outer, -1, -1);
    FrameRectangle(enabled ? 0x303030 : 0x4B4B4B, outer, dc);
    if (BarShown(m_window, OBJID_VSCROLL) && BarShown(m_window, OBJID_HSCROLL)) {
        RECT vertical = GetVerticalBarRect();
        RECT horizontal = GetHorizontalBarRect();
        RECT window = {};
        GetWindowRect(m_window, &window);
        const RECT corner = {vertical.left - window.left, horizontal.top - window.top, vertical.right - window.left,
                             horizontal.bottom - window.top};
        FillSolid(0x303030, dc, corner);
    }
    ReleaseDC(m_window, dc);
}

LRESULT LScrollPanel::WindowProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam)
{
    switch (message) {
    case WM_SIZE:
        ReadClientSize();
        OnSize();
        UpdateScrollBars();
        return 0;
    case WM_WINDOWPOSCHANGING:
    case WM_WINDOWPOSCHANGED:
    case WM_SIZING:
        PlaceSkinnedScrollBars();
        break;
    case WM_NCPAINT:
        if (IsSkinned()) {
            // The system draws the bars unless the skin's bars cover them all (under Wine drawing the
            // frame costs tens of milliseconds, more than the whole content); the skin draws the frame
            // over its edge.
            if (!SkinnedBarsCoverOwn())
                DefWindowProcW(window, message, wparam, lparam);
            PaintSkinnedFrame();
            return 0;
        }
        break;
    case WM_VSCROLL:
        HandleScroll(SB_VERT, LOWORD(wparam), reinterpret_cast<HWND>(lparam));
        return 0;
    case WM_HSCROLL:
        HandleScroll(SB_HORZ, LOWORD(wparam), reinterpret_cast<HWND>(lparam));
        return 0;
    default:
        break;
    }
    return LImeCustomControl::WindowProc(window, message, wparam, lparam);
}
