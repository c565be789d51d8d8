#pragma once
// The input method's messages on the canvas go to the current text tool: a composition starting, its
// text and clauses changing, its result and its end, and the characters it types (WM_IME_CHAR). The
// canvas owns the text tools' notifications: their changes and caret blinks repaint the tool, and the
// composition point moves the input method's candidate window.
#include <windows.h>

class LWindow;
class Tool;

// A text or curved-text edit tool reports to the window from now on; other tools are left alone.
void AdoptTextTool(Tool* tool, LWindow* owner);

// The canvas's current tool changes: a text edit tool that stops being current hides its frame and
// caret (and takes them back when it is current again); a curved-text tool that stops being current
// stops its caret's blink. Other tools are left alone.
void SetTextToolCurrent(Tool* tool, bool current);

// The message is a text tool's notification to the window: the composition point (code 85) has
// moved the candidate window; redraw is set for a change or a caret blink (code 65). False for any
// other message.
bool TakeTextToolNotification(HWND window, UINT message, WPARAM wparam, bool& redraw);

// True when the message was one of the input method's and the tool (a text or curved-text edit tool)
// took it; the canvas then answers it itself, so no character is typed twice.
bool RouteImeMessageToTool(Tool* tool, HWND window, UINT message, WPARAM wparam, LPARAM lparam);
