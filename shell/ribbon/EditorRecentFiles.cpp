// The editor's recent-files submenu in the frame's File menu.
#include "shell/EditorWindow.h"

#include "foundation/settings/FeatureFlags.h"
#include "foundation/text/LStringArray.h"
#include "shell/commands/EditorRecentMenu.h"
#include "shell/recent/RecentFiles.h"

bool EditorWindow::ReplaceFrameSubmenu(int command, HMENU popup)
{
    if (command != kCmdRecentFilesMenu || !GetFeatureFlagByKeys(L"QUORVELSysrecentson", L"QUORVELSysrecentsoff"))
        return AppMainWindow::ReplaceFrameSubmenu(command, popup);
    LStringArray recent;
    ListRecentFiles(recent);
    std::vector<std::wstring> paths;
    for (uint32_t i = 0; i < recent.GetCount(); ++i)
        if (const wchar_t* path = recent.GetAt(i))
            paths.emplace_back(path);
    HMENU own = BuildEditorRecentMenu(paths, GetFeatureFlagByKeys(L"QUORVELMixrecentson", L"QUORVELMixrecentsoff"));
    if (!own || !AppMainWindow::ReplaceFrameSubmenu(command, own)) {
        if (own)
            DestroyMenu(own);
        return false;
    }
    // The frame's own list was handed over and is not used.
    if (popup)
        DestroyMenu(popup);
    return true;
}
