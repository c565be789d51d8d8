// CanvasView: the scroll bars and the project images given up. A zoom step sets range, page and
// position of each bar in one call without drawing it (under Wine every drawn bar costs several
// milliseconds, and a zoom step used to draw each bar twice); the frame with both bars is drawn once
// with the next paint. Replaced project images are given up after the frame that shows the new one.
#include "editor/canvas/CanvasView.h"

#include "editor/canvas/ImageChanges.h"
#include "graphics/LGraphics.h"
#include "ui/skin/SkinnedScrollOverlay.h"

#include <algorithm>
#include <new>

namespace {

// The bar's range, page and position in one call, drawn with the next frame; nothing when it holds
// them already.
void SetBarQuietly(HWND window, int bar, int content, int page, int position)
{
    SCROLLINFO now = {sizeof(now), SIF_RANGE | SIF_PAGE | SIF_POS, 0, 0, 0, 0, 0};
    if (GetScrollInfo(window, bar, &now) && now.nMin == 0 && now.nMax == content &&
        now.nPage == static_cast<UINT>(page) && now.nPos == position)
        return;
    SCROLLINFO info = {sizeof(info), SIF_RANGE | SIF_PAGE | SIF_POS, 0, content, static_cast<UINT>(page), position, 0};
    SetScrollInfo(window, bar, &info, FALSE);
}

// The bars are drawn with the frame of the next paint: only the non-client strips of the bars are
// invalidated (client coordinates beyond the client area), never the client area itself, which may be
// painting right now.
void InvalidateBars(HWND window)
{
    RECT client = {};
    GetClientRect(window, &client);
    const RECT vertical = {client.right, client.top, client.right + GetSystemMetrics(SM_CXVSCROLL) + 2,
                           client.bottom + GetSystemMetrics(SM_CYHSCROLL) + 2};
    const RECT horizontal = {client.left, client.bottom, client.right + GetSystemMetrics(SM_CXVSCROLL) + 2,
                             client.bottom + GetSystemMetrics(SM_CYHSCROLL) + 2};
    RedrawWindow(window, &vertical, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_NOERASE | RDW_NOCHILDREN);
    RedrawWindow(window, &horizontal, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_NOERASE | RDW_NOCHILDREN);
}

// The skinned bar over the panel's bar takes the panel's range, page and position without being drawn:
// its overlay paints with the next paint. (The panel's own sync draws the overlay at once, which
// under Wine costs milliseconds a bar, and a zoom step sets each bar twice.)
void SetSkinnedBarQuietly(LWindow* owner, HWND panel, int id)
{
    HWND bar = owner ? owner->Item(id) : nullptr;
    if (!bar)
        return;
    if (!ScrollBarOverlayOf(bar)) {
        InvalidateRect(bar, nullptr, TRUE);
        return;
    }
    SCROLLINFO info = {sizeof(info), SIF_RANGE | SIF_PAGE | SIF_POS, 0, 0, 0, 0, 0};
    if (!GetScrollInfo(panel, id == kPanelVerticalBarId ? SB_VERT : SB_HORZ, &info))
        return;
    SCROLLINFO shown = {sizeof(shown), SIF_RANGE | SIF_PAGE | SIF_POS, 0, 0, 0, 0, 0};
    if (GetScrollInfo(bar, SB_CTL, &shown) && shown.nMin == info.nMin && shown.nMax == info.nMax &&
        shown.nPage == info.nPage && shown.nPos == info.nPos)
        return;
    info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    SetScrollInfo(bar, SB_CTL, &info, FALSE);
}

int FitPosition(int content, int page, int position)
{
    if (content < page)
        return 0;
    return std::clamp(position, 0, content - page);
}

} // namespace

void CanvasView::SetScrollBarsQuietly()
{
    HWND window = Handle();
    if (!window)
        return;
    // The measure pass gives the content size; it draws nothing.
    LGraphics unused;
    int contentHeight = 0;
    int contentWidth = 0;
    DrawContent(unused, contentHeight, contentWidth, true);
    RECT before = {};
    GetClientRect(window, &before);
    for (int pass = 0; pass < 2; ++pass) {
        RECT client = {};
        GetClientRect(window, &client);
        if (pass == 1 && client.right == before.right && client.bottom == before.bottom)
            break; // no bar came or went: the pages stand
        if (contentHeight >= 1) {
            m_pageHeight = client.bottom + 1;
            m_contentHeight = contentHeight;
            m_scrollY = FitPosition(contentHeight, m_pageHeight, m_scrollY);
            m_appliedY = m_scrollY;
            SetBarQuietly(window, SB_VERT, contentHeight, m_pageHeight, m_scrollY);
        }
        if (contentWidth >= 1) {
            m_pageWidth = client.right + 1;
            m_contentWidth = contentWidth;
            m_scrollX = FitPosition(contentWidth, m_pageWidth, m_scrollX);
            m_appliedX = m_scrollX;
            SetBarQuietly(window, SB_HORZ, contentWidth, m_pageWidth, m_scrollX);
        }
    }
    RECT after = {};
    GetClientRect(window, &after);
    width = after.right;
    height = after.bottom;
    if (IsSkinned()) {
        SetSkinnedBarQuietly(m_owner, window, kPanelVerticalBarId);
        SetSkinnedBarQuietly(m_owner, window, kPanelHorizontalBarId);
    }
    // Where the skin's bars cover the panel's own, the frame shows nothing the bars' state changes.
    if (!SkinnedBarsCoverOwn())
        InvalidateBars(window);
}

void CanvasView::SetScrollPositionsQuietly(int x, int y)
{
    HWND window = Handle();
    if (!window)
        return;
    // Only a bar whose position moved is set and invalidated, both in one frame strip pass.
    bool moved = false;
    const struct {
        int bar;
        int position;
        int skinnedId;
    } bars[] = {{SB_HORZ, x, kPanelHorizontalBarId}, {SB_VERT, y, kPanelVerticalBarId}};
    for (const auto& entry : bars) {
        SCROLLINFO now = {sizeof(now), SIF_POS, 0, 0, 0, 0, 0};
        if (GetScrollInfo(window, entry.bar, &now) && now.nPos == entry.position)
            continue;
        SCROLLINFO info = {sizeof(info), SIF_POS, 0, 0, 0, entry.position, 0};
        SetScrollInfo(window, entry.bar, &info, FALSE);
        if (IsSkinned())
            SetSkinnedBarQuietly(m_owner, window, entry.skinnedId);
        moved = true;
    }
    if (moved && !SkinnedBarsCoverOwn())
        InvalidateBars(window);
}

void CanvasView::RetireProjectImage()
{
    if (!m_projectImage.IsValid())
        return;
    if (!Handle()) {
        ReleaseImageInBackground(m_projectImage);
        return;
    }
    std::unique_ptr<LImage> retired(new (std::nothrow) LImage());
    if (!retired) {
        ReleaseImageInBackground(m_projectImage);
        return;
    }
    retired->TakeFrom(m_projectImage);
    m_projectImage.Free();
    const bool first = m_retired.empty();
    m_retired.push_back(std::move(retired));
    if (first)
        PostMessageW(Handle(), kMsgReleaseRetiredImages, 0, 0);
}

void CanvasView::ReleaseRetiredImages()
{
    for (std::unique_ptr<LImage>& image : m_retired)
        ReleaseImageInBackground(*image);
    m_retired.clear();
}
