// Dark up-down controls: the native control is hidden and an owner-drawn button over it paints the two
// arrow halves and passes the input on.
#pragma once

#include <windows.h>

struct LUpDownOverlay {
    explicit LUpDownOverlay(HWND upDown);
    // The overlay covers the up-down just above it in the z-order.
    void Place();
    // Place, then the buddy (item id + 1) ends where the overlay begins.
    void PlaceWithBuddy();
    void Paint(HDC dc);

    HWND upDown = nullptr;
    HWND overlay = nullptr;
    bool upPressed = false;
    bool downPressed = false;
    bool upHover = false;
    bool downHover = false;
};

// The overlay of a skinned up-down, or null.
LUpDownOverlay* UpDownOverlayOf(HWND upDown);
