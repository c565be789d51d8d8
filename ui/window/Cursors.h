#pragma once
// Cursor helpers.
#include <windows.h>

// SetCursor only when the cursor differs from the current one.
void SetCursorIfChanged(HCURSOR cursor);
void SetArrowCursor();
void SetHandCursor();
// The cursor resource of that id from the program's module.
void SetResourceCursor(int id);
