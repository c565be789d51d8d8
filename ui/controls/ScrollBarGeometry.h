// The native scroll bars of a window: their rectangles and whether they are shown.
#pragma once

#include <windows.h>

// The bar's rectangle (OBJID_VSCROLL or OBJID_HSCROLL) in screen coordinates; all zero on failure.
RECT BarRect(HWND window, LONG object);
// The bar is neither invisible, unavailable nor off-screen.
bool BarShown(HWND window, LONG object);
