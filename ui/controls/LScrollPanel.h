// A custom control whose content is larger than its window. A derived class draws its content at the
// scroll position and reports the content's size; the panel keeps the window's scroll bars in step,
// scrolls the window contents and handles the wheel and scroll-bar messages.
#pragma once

#include "ui/controls/LCustomControl.h"

class LScrollPanel : public LImeCustomControl {
public:
    // Binds to the owner's item and measures the content.
    void AttachToDialogItem(LWindow* owner, int id) override;
    LRESULT WindowProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) override;
    void Paint(LGraphics& graphics) override;
    // The wheel scrolls vertically by the distance.
    void OnMouseWheel(int x, int y, int delta) override;
    // Draws the content offset by the scroll position, or only measures it; reports the full size.
    virtual void DrawContent(LGraphics& graphics, int& contentHeight, int& contentWidth, bool measureOnly) = 0;
    // Moves the window contents to the requested position.
    virtual void ApplyScroll();

    // Measures the content and sets the bars' ranges and pages, clamping the position.
    void UpdateScrollBars();
    // Clamp to the bar's minimum .. maximum - page, store and set on the bar.
    void ScrollToX(int x);
    void ScrollToY(int y);
    void ScrollToTop();

    int ScrollX() const { return m_scrollX; }
    int ScrollY() const { return m_scrollY; }
    int PageWidth() const { return m_pageWidth; }
    int PageHeight() const { return m_pageHeight; }
    int ContentWidth() const { return m_contentWidth; }
    int ContentHeight() const { return m_contentHeight; }
    int AppliedX() const { return m_appliedX; }
    int AppliedY() const { return m_appliedY; }

    // The panel's native scroll-bar rectangles in screen coordinates (all zero when unavailable).
    RECT GetVerticalBarRect() const;
    RECT GetHorizontalBarRect() const;
    // Skinned, with the owner's dark bar shown exactly over each of the panel's own shown bars: the
    // system's bars are hidden under them and are not drawn.
    bool SkinnedBarsCoverOwn() const;

protected:
    bool IsSkinned() const;
    // Creates the owner's skinned bar controls (unless the owner has them), paints them and routes their
    // scroll requests to the panel.
    void CreateSkinnedBars();
    // Copies the panel's bar state into the owner's skinned bar control of the id; the control or null.
    HWND SyncSkinnedBar(int id);
    // Invalidates (with erasing) the owner's skinned bar item of the id.
    void InvalidateSkinnedBar(int id);
    void RedrawSkinnedBar(int id);
    // Clamps the position to the bar (SB_VERT or SB_HORZ), stores it and sets it on the bar.
    void ScrollAlong(int bar, int position);
    // A scroll request for the panel's bar; control is the bar control that sent it, or null.
    void HandleScroll(int bar, int code, HWND control);
    void PaintSkinnedFrame();

    int m_scrollX = 0;
    int m_scrollY = 0;
    int m_pageWidth = 0;
    int m_pageHeight = 0;
    int m_contentWidth = 0;
    int m_contentHeight = 0;
    int m_appliedX = 0;
    int m_appliedY = 0;
};
