#pragma once
// Small questions about windows and the cursor.
#include <windows.h>

// True when the window's class name equals name, without regard to case.
bool IsWindowClass(HWND window, const wchar_t* name);
// The cursor position in screen coordinates; true when the system answered.
bool GetCursorScreenPos(POINT& point);
