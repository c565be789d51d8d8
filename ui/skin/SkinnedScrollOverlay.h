// Dark scroll bar controls: the native control stays in charge of values, capture and auto-repeat but
// is hidden; an owner-drawn button of the same size just above it paints it from the native state
// and passes its input on.
#pragma once

#include "ui/window/LMessageMap.h"

#include <windows.h>

class LWindow;

class LScrollBarOverlay {
public:
    LScrollBarOverlay(HWND scrollBar, bool vertical);

    // Lays out again at the next paint and invalidates what changed.
    void Refresh();
    void Show(bool shown);
    void Paint(HDC dc);
    void Layout();
    void Invalidate();
    // The thumb in overlay coordinates; empty when the bar information cannot be read.
    RECT ThumbBox() const;

    HWND scrollBar = nullptr;
    HWND overlay = nullptr;
    bool vertical = false;
    bool thumbHot = false;
    bool hover = false;
    int margin = 2;
    RECT secondBox{}, secondArea{}, firstBox{}, firstArea{};
    RECT strips[2]{};
    RECT thumb{};
    RECT client{};
    bool hasThumb = false;
    bool layoutValid = false;
    bool firstChanged = false, secondChanged = false;
    int thumbLength = 0;
    bool force = false;
    bool savedHasThumb = false, savedThumbHot = false, savedHover = false;
    int savedThumbLength = 0;
    RECT savedClient{}, savedFirstBox{}, savedSecondBox{};
    RECT savedThumbExtent{};
};

// The overlay of a skinned scroll bar control, or null.
LScrollBarOverlay* ScrollBarOverlayOf(HWND scrollBar);
// Creates a scroll bar control (range 0-100) as a child of the window with the id and gives it its
// overlay; the control starts hidden.
HWND CreateSkinnedScrollBar(LWindow* window, int id, bool vertical);
// Shows or hides a skinned scroll bar control with its overlay.
void ShowSkinnedScrollBar(HWND bar, bool show);
// Places a skinned scroll bar control (parent client coordinates) just behind the window after; its
// overlay follows.
void PlaceSkinnedScrollBar(HWND bar, HWND after, int x, int y, int width, int height);
// Copies scroll information into a skinned bar and redraws it.
void SetSkinnedScrollInfo(HWND bar, const SCROLLINFO& info);

// WM_DRAWITEM handler for an owner-drawn item that shows a window's standard scroll bar: key the item
// id, context the scrollable window, extra OBJID_VSCROLL or OBJID_HSCROLL.
INT_PTR DrawScrollBarItem(LWindow* window, const LMessageParams* params, LHandlerData* data);
