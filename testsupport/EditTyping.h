// Typing into an edit control as a user does: a click at its right end, where the caret lands after
// the text, then characters one by one.
#pragma once

#include "testsupport/DialogFixture.h"

#include <windows.h>

namespace uitest {

// Clicks the edit just inside its right edge and handles what the click posted. The edit's window is
// made the active one first, as a user's click does. Tests running beside it on the same display may
// take activation back between the activation and the click, leaving the edit without the focus; the
// click is then given again, a few times at most, as a user clicks again on a window that lost it.
inline void ClickAtTheEnd(HWND edit)
{
    HWND root = GetAncestor(edit, GA_ROOT);
    RECT box{};
    GetClientRect(edit, &box);
    const LPARAM point = MAKELPARAM(box.right - 3, box.bottom / 2);
    for (int attempt = 0; attempt < 5; ++attempt) {
        SetForegroundWindow(root);
        SetActiveWindow(root);
        SendMessageW(edit, WM_LBUTTONDOWN, MK_LBUTTON, point);
        SendMessageW(edit, WM_LBUTTONUP, 0, point);
        Pump();
        if (GetFocus() == edit)
            return;
        Sleep(50);
    }
}

// Sends each character of text to the edit as a key would.
inline void TypeChars(HWND edit, const wchar_t* text)
{
    for (; *text; ++text)
        SendMessageW(edit, WM_CHAR, *text, 0);
}

} // namespace uitest
