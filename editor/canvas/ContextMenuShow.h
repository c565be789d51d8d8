// Context menus of the canvas and the editor: a popup menu shown at the mouse cursor. Tests put a
// recorder in place of the screen, which receives the built menu and answers the command to choose.
#pragma once

#include <windows.h>

// Reads the menu (it is destroyed afterwards by the caller) and answers the command to choose, 0 none.
using ContextMenuRecorder = int (*)(HMENU menu, void* context);

// Installs the recorder (null: menus show on screen again); answers the previous one.
ContextMenuRecorder SetContextMenuRecorderForTesting(ContextMenuRecorder recorder, void* context);

// Shows the menu at the cursor, owned by the window. With returnCommand the chosen command is answered
// (0 for none); otherwise it goes to the owner as WM_COMMAND and 0 is answered.
int ShowContextMenu(HWND owner, HMENU menu, bool returnCommand);
