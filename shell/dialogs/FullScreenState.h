// Full screen for a window: the frame's menu goes, caption and frame go, the window covers the monitor
// on top; leaving puts back exactly what was there.
#pragma once

#include <windows.h>

struct FullScreenState {
    HWND window = nullptr;
    HWND frame = nullptr; // whose menu is hidden (the window itself when null)
    RECT saved = {};
    HMENU menu = nullptr;
    LONG_PTR style = 0;
    LONG_PTR exStyle = 0;
    bool fullScreen = false;
};

// Does nothing while already in full screen (the placement is saved once).
void EnterFullScreen(FullScreenState& state, const RECT& monitor);
void LeaveFullScreen(FullScreenState& state);
