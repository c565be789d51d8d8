#include "shell/dialogs/FullScreenState.h"

void EnterFullScreen(FullScreenState& state, const RECT& monitor)
{
    if (state.fullScreen || !state.window)
        return;
    HWND frame = state.frame ? state.frame : state.window;
    GetWindowRect(state.window, &state.saved);
    state.menu = GetMenu(frame);
    if (state.menu)
        SetMenu(frame, nullptr);
    state.style = GetWindowLongPtrW(state.window, GWL_STYLE);
    state.exStyle = GetWindowLongPtrW(state.window, GWL_EXSTYLE);
    SetWindowLongPtrW(state.window, GWL_STYLE,
                      (state.style & ~(WS_CAPTION | WS_THICKFRAME | DS_MODALFRAME)) | WS_MAXIMIZE);
    SetWindowLongPtrW(state.window, GWL_EXSTYLE, state.exStyle & ~WS_EX_DLGMODALFRAME);
    SetWindowPos(state.window, HWND_TOPMOST, monitor.left, monitor.top, monitor.right - monitor.left,
                 monitor.bottom - monitor.top, SWP_NOOWNERZORDER | SWP_NOSENDCHANGING | SWP_FRAMECHANGED);
    SetForegroundWindow(state.window);
    state.fullScreen = true;
}

void LeaveFullScreen(FullScreenState& state)
{
    if (!state.fullScreen)
        return;
    SetWindowLongPtrW(state.window, GWL_STYLE, state.style);
    SetWindowLongPtrW(state.window, GWL_EXSTYLE, state.exStyle);
    ShowWindow(state.window, SW_SHOWNORMAL);
    SetWindowPos(state.window, HWND_NOTOPMOST, state.saved.left, state.saved.top, state.saved.right - state.saved.left,
                 state.saved.bottom - state.saved.top, SWP_SHOWWINDOW | SWP_FRAMECHANGED);
    if (state.menu)
        SetMenu(state.frame ? state.frame : state.window, state.menu);
    state.menu = nullptr;
    state.fullScreen = false;
}
