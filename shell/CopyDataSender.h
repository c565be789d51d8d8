// Which senders of WM_COPYDATA the running editor listens to: a window of a process that runs as
// the same user as this one (the sender passes its window as wParam).
#pragma once

#include <windows.h>

// True when the window belongs to this process or to a process of the same user.
bool IsCopyDataSenderTrusted(HWND sender);
// Tests answer for the check (null restores it).
void SetCopyDataSenderCheckForTesting(bool (*check)(HWND sender));
