// The editor's recent-files submenu.
#include "shell/commands/EditorRecentMenu.h"

#include <cwchar>

bool IsEditorRecentFile(const wchar_t* path)
{
    static const wchar_t* const extensions[] = {L".qvl", L".jpg",  L".jpeg", L".jpe", L".jfif", L".bmp", L".ico",
                                                L".png", L".tiff", L".tif",  L".gif", L".pdf",  L".svg"};
    if (!path)
        return false;
    const wchar_t* dot = wcsrchr(path, L'.');
    if (!dot || wcspbrk(dot, L"\\/"))
        return false;
    for (const wchar_t* extension : extensions)
        if (_wcsicmp(dot, extension) == 0)
            return true;
    return false;
}

HMENU BuildEditorRecentMenu(const std::vector<std::wstring>& paths, bool all)
{
    HMENU menu = CreatePopupMenu();
    if (!menu)
        return nullptr;
    int added = 0;
    for (const std::wstring& path : paths) {
        if (!all && added >= 10)
            break;
        if (!IsEditorRecentFile(path.c_str()))
            continue;
        AppendMenuW(menu, MF_STRING, static_cast<UINT_PTR>(kFirstEditorRecentCommand + added), path.c_str());
        ++added;
    }
    if (added == 0)
        AppendMenuW(menu, MF_STRING | MF_GRAYED, kEditorNoRecentCommand, L"No Recent Files");
    return menu;
}
