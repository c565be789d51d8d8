// EditorWindow: projects left in the "Recovery" folder by a run that ended abnormally, offered once
// when the start screen has gone.
#include "shell/EditorWindow.h"

#include "document/project/ProjectDocument.h"
#include "document/project/RecoveryCopy.h"
#include "foundation/text/LFormat.h"
#include "shell/documents/EditorPrompts.h"

#include <cwchar>
#include <string>
#include <vector>

namespace {

// The project copies (".qvl") directly in the folder, as full paths. An empty copy is a name reserved by a run that ended before
// it wrote its first copy: it holds nothing to recover, so it is deleted here and not listed (kept, it
// would be offered and refused again at every start).
std::vector<std::wstring> ListRecoveryFiles(const wchar_t* folder)
{
    std::vector<std::wstring> files;
    if (!folder[0] || wcslen(folder) > MAX_PATH - 8)
        return files;
    const std::wstring pattern = std::wstring(folder) + L"\\*.*";
    WIN32_FIND_DATAW found = {};
    HANDLE search = FindFirstFileW(pattern.c_str(), &found);
    if (search == INVALID_HANDLE_VALUE)
        return files;
    do {
        if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
            continue;
        const wchar_t* dot = wcsrchr(found.cFileName, L'.');
        if (!dot || _wcsicmp(dot, L".qvl") != 0)
            continue;
        const std::wstring path = std::wstring(folder) + L"\\" + found.cFileName;
        if (found.nFileSizeLow == 0 && found.nFileSizeHigh == 0)
            DeleteFileW(path.c_str());
        else
            files.push_back(path);
    } while (FindNextFileW(search, &found));
    FindClose(search);
    return files;
}

} // namespace

bool EditorWindow::RecoverUnsavedProjects(HWND owner)
{
    // The start screen asks at every tick; the folder is looked at once per run.
    if (m_recoveryAsked)
        return false;
    m_recoveryAsked = true;
    wchar_t folder[MAX_PATH] = {};
    GetRecoveryFolder(folder);
    const std::vector<std::wstring> files = ListRecoveryFiles(folder);
    bool reopened = false;
    if (!files.empty()) {
        static const wchar_t* const kButtons[] = {L"Recover My Projects", L"Don't Recover"};
        const bool recover =
                AskEditorQuestion(owner,
                                  L"There are one or more projects that can be recovered from the last time "
                                  L"Quorvel was run. Would you like to recover them?",
                                  L"File Recovery", kButtons, 2) == 0;
        // A copy is deleted once it is open again, or when the user declines them all; one that does
        // not open stays in the folder, and the user is told which.
        std::wstring kept;
        for (const std::wstring& path : files) {
            bool open = false;
            if (recover) {
                open = OpenFile(path.c_str(), false, true, true);
                if (open && m_current)
                    m_current->fromRecovery = true;
                reopened = reopened || open;
            }
            if (!recover || open) {
                DeleteFileW(path.c_str());
            } else {
                const wchar_t* name = wcsrchr(path.c_str(), L'\\');
                kept += kept.empty() ? L"" : L", ";
                kept += name ? name + 1 : path.c_str();
            }
        }
        if (!kept.empty()) {
            std::wstring text = L"These projects could not be recovered and were kept in the folder \"";
            text += folder;
            text += L"\": ";
            text += kept;
            TellEditorMessage(owner, text.c_str(), L"File Recovery", true);
        }
    }
    // The start screen closes when projects came back: the editor takes commands again.
    if (reopened) {
        SetStartScreenShown(false);
        // The opens above ran while the screen held the states back: the command bar catches up.
        RefreshCommandStates();
    }
    return reopened;
}
