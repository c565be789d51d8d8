// Whose window sent a message: hand-over and command messages between processes are accepted only
// from windows of processes that run as the current user.
#pragma once

#include <windows.h>

// True when window is a window whose process runs under the same user account as this process.
// False for a null or vanished window and whenever the owner's account cannot be read.
bool IsWindowOfCurrentUser(HWND window);

// Test seam: replaces the check (null restores the system's answer). Returns the check in place.
using WindowUserCheck = bool (*)(HWND window);
WindowUserCheck SetWindowUserCheckForTesting(WindowUserCheck check);
