// Hidden windows through which other instances and other programs hand data to the running editor.
// Neither window lowers the message filter: WM_COPYDATA reaches them only from processes of the same
// or a higher integrity, and the handlers behind them check that the sending window belongs to a
// process of the current user (WindowUser.h).
#pragma once

#include <windows.h>

#include <cstdint>

// Registers a window class of that name and creates a hidden window of it titled "Quorvel" that
// passes every WM_COPYDATA on to target unchanged (its answer is returned to the sender). The
// message filter is left as it is: processes of lower integrity cannot send it WM_COPYDATA. False
// when the window cannot be made.
bool CreateMessageWindow(HWND& out, HWND target, const wchar_t* className);

// The procedure of the hidden command window: each WM_COPYDATA goes to the command handler with the
// window's user data (the application object), the sending window (wParam), the data and its byte
// count, and is answered TRUE.
LRESULT CALLBACK CommandWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// The application shell installs its command interface here; until then WM_COPYDATA is ignored.
using CommandApiHandler = void (*)(void* application, HWND sender, const void* data, uint32_t size);
void SetCommandApiHandler(CommandApiHandler handler);
