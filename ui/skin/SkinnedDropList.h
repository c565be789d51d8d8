// The scroll bar of a dark combo box's drop-down list, painted and operated in the list's own
// non-client area.
#pragma once

#include <windows.h>

class LListBoxScrollBar {
public:
    explicit LListBoxScrollBar(HWND listBox);

    // The geometry from the list's count, page and top index.
    struct Geometry {
        RECT topArrow, bottomArrow, track, thumb;
        int count, page, top;
        int rangeStart, rangeLength; // where the thumb's top may go
    };
    Geometry Measure() const;
    // The bar in window coordinates: the window's right edge, SM_CXVSCROLL wide, full height.
    void Recompute();
    void Paint(HDC windowDc);
    // A press at the point (window coordinates); true when it was on the bar.
    bool Click(POINT point);
    // Moves the dragged thumb to the y (window coordinates).
    void Drag(int y);
    // Invalidates and redraws the frame.
    void Repaint();

    HWND listBox = nullptr;
    RECT bar{};
    bool dragging = false;
    int grabOffset = 0;
};

// The page of a list: its own vertical scroll page, or client height / item height.
int DropListPage(HWND listBox);
// Whether the list needs its bar.
bool DropListNeedsScrolling(HWND listBox);
// Subclasses a combo box's list window and attaches its bar; false when it could not be attached.
bool AttachDropListScrollBar(HWND listBox);
LListBoxScrollBar* DropListScrollBarOf(HWND listBox);
