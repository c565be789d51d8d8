// Typing into an edit control as a user does: a click at its right end, where the caret lands after
// the text, then characters one by one.
#pragma once

#include "testsupport/DialogFixture.h"

#include <windows.h>

namespace uitest {

// Clicks the edit just inside its right edge and handles what the click posted. The edit's window is
// made the active one first, as a user's click does; tests running beside it may have taken activation.
inline void ClickAtTheEnd(HWND edit)
{
    HWND root = GetAncestor(edit, GA_ROOT);
    SetForegroundWindow(root);
    SetActiveWindow(root);
    RECT box{};
    GetClientRect(edit, &box);
    const LPARAM point = MAKELPARAM(box.right - 3, box.bottom / 2);
    SendMessageW(edit, WM_LBUTTONDOWN, MK_LBUTTON, point);
    SendMessageW(edit, WM_LBUTTONUP, 0, point);
    Pump();
}

// Sends each character of text to the edit as a key would.
inline void TypeChars(HWND edit, const wchar_t* text)
{
    for (; *text; ++text)
        SendMessageW(edit, WM_CHAR, *text, 0);
}

} // namespace uitest
