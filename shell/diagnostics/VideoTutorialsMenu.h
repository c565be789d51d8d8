// The "Video Tutorials" item of the editor's Help menu.
#pragma once

#include <windows.h>

// Inserts "Video Tutorials" (kCmdVideoTutorials) before "Technical Support Page" and a separator before
// "About Quorvel..." in the main menu, once: false when the menu already has the item or the support
// page's item is missing.
bool AddVideoTutorialsMenu(HMENU mainMenu);
