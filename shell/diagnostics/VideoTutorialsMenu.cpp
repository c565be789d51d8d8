#include "shell/diagnostics/VideoTutorialsMenu.h"

#include "shell/commands/CommandIds.h"

bool AddVideoTutorialsMenu(HMENU mainMenu)
{
    constexpr UINT kMissing = static_cast<UINT>(-1);
    if (!mainMenu || GetMenuState(mainMenu, kCmdVideoTutorials, MF_BYCOMMAND) != kMissing ||
        GetMenuState(mainMenu, kCmdSupportPage, MF_BYCOMMAND) == kMissing)
        return false;
    // By command, the items are found in the menu bar's popups (Wine appends an item whose anchor is missing,
    // hence the check above).
    if (!InsertMenuW(mainMenu, kCmdSupportPage, MF_BYCOMMAND | MF_STRING, kCmdVideoTutorials, L"Video Tutorials"))
        return false;
    if (GetMenuState(mainMenu, kCmdAbout, MF_BYCOMMAND) != kMissing)
        InsertMenuW(mainMenu, kCmdAbout, MF_BYCOMMAND | MF_SEPARATOR, 0, nullptr);
    return true;
}
