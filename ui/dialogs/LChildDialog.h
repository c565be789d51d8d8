// The panel that side panels, option panels, thumbnail lists and embedded pages are built on: a
// child dialog made from a template in memory inside a parent window, whose controls are laid out
// by the root grid, with optional scroll bars over a content area that may be larger than the panel.
// With the skin active, owner-drawn overlay windows in the parent cover the native bars.
#pragma once

#include "ui/window/LDialog.h"

class LChildDialog : public LDialog {
public:
    LChildDialog(bool horizontal, bool vertical);
    ~LChildDialog() override;

    void OnInitDialog() override = 0;
    // Asks the parent for help: WM_COMMAND with the Help id.
    void ShowHelp() override;
    INT_PTR HandleMessage(UINT message, WPARAM wparam, LPARAM lparam) override;
    // Places the root grid in the rectangle and grows the content size to what the grid needs.
    void Layout(int x, int y, int width, int height) override;
    // Enables or disables every direct child window.
    virtual void EnableChildren(bool enable);
    virtual void OnHScroll(int code);
    virtual void OnVScroll(int code);
    virtual void OnMouseWheel(int delta);

    // Options read by Create: a kept bar stays visible, disabled, when nothing can be scrolled; the
    // edge gives the panel a static edge.
    void SetKeepBars(bool horizontal, bool vertical)
    {
        m_keepHorizontal = horizontal;
        m_keepVertical = vertical;
    }
    void SetEdge(bool edge) { m_edge = edge; }

    // Creates the panel under the parent; false when the window cannot be made.
    bool Create(HWND parent);
    void SetContentSize(int width, int height);
    // Scrolls the content to the offsets, kept within the content.
    void ScrollTo(int x, int y);
    // Lays the content out at its scrolled position.
    void ApplyScroll();
    // Scrolls the n-th child window to the top of the panel unless it is wholly visible.
    void ScrollChildIntoView(int n);
    int GetClientWidth() const;
    int GetClientHeight() const;

    int ContentWidth() const { return m_contentWidth; }
    int ContentHeight() const { return m_contentHeight; }
    int ScrollX() const { return m_scrollX; }
    int ScrollY() const { return m_scrollY; }
    int WheelStep() const { return m_wheelStep; }
    void SetWheelStep(int pixels) { m_wheelStep = pixels; }
    HWND VerticalOverlay() const { return m_verticalOverlay; }
    HWND HorizontalOverlay() const { return m_horizontalOverlay; }
    // Whether the panel shows the bar (SB_HORZ or SB_VERT) now; whether a vertical bar is kept.
    bool IsBarShown(int bar) const;
    bool KeepsVerticalBar() const { return m_keepVertical; }

    // Message-map keys of the overlays' drawing handlers on the parent (also their item ids).
    static constexpr int kVerticalOverlayKey = -5;
    static constexpr int kHorizontalOverlayKey = -6;

private:
    struct PageSize {
        int width;
        int height;
    };
    PageSize ComputePageSize() const;
    void SetBarRanges(const PageSize& page);
    void ReapplyScroll();
    void PlaceOverlays();
    void PlaceOverlay(HWND overlay, bool barShown, const RECT& rect);
    void PaintSizeBoxCorner();
    HWND CreateOverlay(HWND parent, int key, LONG object);
    void DestroyOverlays();

    bool m_wantHorizontal;
    bool m_wantVertical;
    bool m_keepHorizontal = false;
    bool m_keepVertical = false;
    bool m_edge = false;
    int m_contentWidth = 0;
    int m_contentHeight = 0;
    int m_scrollX = 0;
    int m_scrollY = 0;
    int m_wheelStep = 10;
    int m_wheelAccumulator = 0;
    HWND m_verticalOverlay = nullptr;
    HWND m_horizontalOverlay = nullptr;
    HWND m_overlayParent = nullptr;
    int m_layoutDepth = 0;
};

// Posts WM_COMMAND with the Help id to the window. A full message queue (ERROR_NOT_ENOUGH_QUOTA) is
// retried a bounded number of times while the window exists; true when posted.
bool PostHelpCommand(HWND parent);
