// FullScreenMode: puts one window over a whole monitor and back. Entering keeps the window's
// rectangle, menu, style and extended style, takes the menu away, drops the caption and the sizing
// frame and places the window topmost over the rectangle; leaving gives everything back exactly.
#pragma once

#include <windows.h>

class FullScreenMode {
public:
    // The window entering and leaving (may be set again while not active).
    void Bind(HWND window) { m_window = window; }
    HWND Window() const { return m_window; }
    bool IsActive() const { return m_active; }

    // Nothing without a window or when already active: a second call keeps the first placement.
    void Enter(const RECT& monitor);
    // Nothing when not active.
    void Leave();

private:
    HWND m_window = nullptr;
    bool m_active = false;
    RECT m_savedRect = {};
    HMENU m_savedMenu = nullptr;
    LONG_PTR m_savedStyle = 0;
    LONG_PTR m_savedExStyle = 0;
};
