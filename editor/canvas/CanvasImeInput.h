#pragma once
// The input method's messages on the canvas go to the current text tool: a composition starting, its
// text and clauses changing, its result and its end, and the characters it types (WM_IME_CHAR).
#include <windows.h>

class Tool;

// True when the message was one of the input method's and the tool (a text or curved-text edit tool)
// took it; the canvas then answers it itself, so no character is typed twice.
bool RouteImeMessageToTool(Tool* tool, HWND window, UINT message, WPARAM wparam, LPARAM lparam);
