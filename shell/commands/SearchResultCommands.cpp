// A command chosen in the feature search runs as its button or menu entry would, and the editor shows
// where the command lives so that the user finds it there next time.
#include "shell/EditorWindow.h"

#include "ui/bars/LTabbedToolBar.h"

#include <algorithm>
#include <cwchar>

namespace {

constexpr wchar_t kMenuPlace[] = L"Menu";
constexpr wchar_t kPlaceSeparator[] = L" - ";

// "Menu - File - Launch" as "File > Launch"; the text after "Menu" as it stands otherwise.
void MenuPath(const wchar_t* place, wchar_t (&out)[260])
{
    out[0] = 0;
    const size_t separator = std::wcslen(kPlaceSeparator);
    const wchar_t* part = place + std::wcslen(kMenuPlace);
    if (std::wcsncmp(part, kPlaceSeparator, separator) == 0)
        part += separator;
    size_t used = 0;
    while (*part && used < 259) {
        if (std::wcsncmp(part, kPlaceSeparator, separator) == 0) {
            const int written = std::swprintf(out + used, 260 - used, L" > ");
            if (written < 0)
                break;
            used += static_cast<size_t>(written);
            part += separator;
            continue;
        }
        out[used++] = *part++;
        out[used] = 0;
    }
}

} // namespace

void EditorWindow::RunSearchResult(int command, const wchar_t* name, const wchar_t* place)
{
    if (!name)
        name = L"";
    if (!place)
        place = L"";
    const bool again =
            std::find(m_searchedCommands.begin(), m_searchedCommands.end(), command) != m_searchedCommands.end();
    if (!again)
        m_searchedCommands.push_back(command);
    wchar_t text[260];
    if (std::wcsncmp(place, kMenuPlace, std::wcslen(kMenuPlace)) == 0) {
        // A menu entry runs as its menu would send it; the hint names the menu.
        DispatchFrameCommand(command, 0);
        wchar_t path[260];
        MenuPath(place, path);
        std::swprintf(text, 260, again ? L"Easily use %ls again from %ls." : L"Use %ls from %ls.", name, path);
        ShowHint(text);
        return;
    }
    // A button's command goes the way its button sends it (a refused one explains itself); when the
    // button was available, a balloon points at it, or for a button that opens a menu, at the menu.
    const bool available = IsCommandEnabled(command);
    DispatchFrameCommand(command, 0);
    if (!available || !m_toolBar)
        return;
    int tab = 0, index = 0;
    const bool dropDown = m_toolBar->FindItemById(tab, command, index) &&
                          m_toolBar->Tab(tab).items[static_cast<size_t>(index)].IsDropDown();
    std::swprintf(text, 260, dropDown ? L"Click on dropdown to use %ls again." : L"Click here to use %ls.", name);
    m_toolBar->ShowCommandBalloon(command, text, nullptr);
}
