// Ctrl+A in an edit box selects its whole text, in every dialog and message loop of the thread.
#pragma once

#include <windows.h>

// When the message is Ctrl+A (without Alt) pressed in a window of the "Edit" class, selects all of that
// box's text and turns the message into WM_NULL (so no character or shortcut follows); true then.
// Any other message is left as it is.
bool SelectAllInEditBox(MSG& message);

// Installs, once per thread, a message hook that applies SelectAllInEditBox to every message taken from
// the thread's queue (modal dialogs' own loops included); true when the hook is in place.
bool InstallEditSelectAllHook();
// Removes the hook of this thread, when there is one.
void RemoveEditSelectAllHook();
