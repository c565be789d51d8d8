// Pinning a shortcut to the Start menu and taking it off again. Before Windows 8 the shell's "startpin"
// and "startunpin" verbs do it; Windows 8.0 offers no way, so nothing is done; from Windows 8.1 the
// pin goes through the desktop's own shell object, whose verbs of the shortcut are matched by the
// shell's wording. Wine has no Start pins: there the verbs fail.
#pragma once

// True when the shortcut is pinned (or was already, or nothing is to be done on Windows 8.0).
bool PinToStart(const wchar_t* shortcutPath);
// Before Windows 8: the "startunpin" verb on an existing shortcut, true when it ran. From Windows 8 on
// nothing, true.
bool UnpinFromStart(const wchar_t* shortcutPath);

// Replaces both operations (tests record them instead of asking the shell); null members put the
// shell's back. Returns the pair used before.
struct StartPinFunctions {
    bool (*pin)(const wchar_t* shortcutPath);
    bool (*unpin)(const wchar_t* shortcutPath);
};
StartPinFunctions SetStartPinFunctionsForTesting(const StartPinFunctions* functions);

// The shell's own operations, which the replaceable ones start as.
bool PinToStartThroughShell(const wchar_t* shortcutPath);
bool UnpinFromStartThroughShell(const wchar_t* shortcutPath);
