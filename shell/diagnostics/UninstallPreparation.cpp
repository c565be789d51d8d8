#include "foundation/files/FileRetry.h"
#include "foundation/files/Paths.h"
#include "foundation/settings/LSettings.h"
#include "foundation/system/WindowsVersion.h"
#include "setup/InstallSteps.h"
#include "shell/diagnostics/InstallBookkeeping.h"
#include "shell/diagnostics/ShellPrompts.h"
#include "shell/diagnostics/WebLinks.h"

#include <cwchar>

namespace {

constexpr int kProgramInUseArticle = 10275;

// The installation subsystem's removal steps, in the order they must run.
constexpr const wchar_t* kRemovalSteps[] = {
        L"remove-file-types",       L"remove-shortcuts",
        L"remove-suite-extensions", L"remove-suite-entries",
        L"remove-toast-activator",  L"remove-program-folders",
        L"remove-shared-folders",   L"remove-tasks-and-shell-registration",
        L"remove-capabilities",
};

// True while another user's copy of the program holds its file.
bool IsProgramHeldByAnotherUser(const wchar_t* programFolder)
{
    wchar_t program[MAX_PATH];
    JoinPath(program, programFolder, L"quorvel.exe");
    return GetFileAttributesW(program) != INVALID_FILE_ATTRIBUTES && IsFileStillLocked(program);
}

// A key with neither subkeys nor values.
bool IsRegistryKeyEmpty(HKEY root, const wchar_t* path)
{
    HKEY key;
    if (RegOpenKeyExW(root, path, 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS)
        return false;
    DWORD subkeys = 0;
    DWORD values = 0;
    const LONG result = RegQueryInfoKeyW(key, nullptr, nullptr, nullptr, &subkeys, nullptr, nullptr, &values, nullptr,
                                         nullptr, nullptr, nullptr);
    RegCloseKey(key);
    return result == ERROR_SUCCESS && subkeys == 0 && values == 0;
}

// The settings tree, then the maker's key above it when nothing else is left in it.
void DeleteSettingsTrees(HKEY root)
{
    wchar_t settings[MAX_PATH];
    FormatSettingsRootPath(settings);
    DeleteRegistryTree(root, settings);
    wchar_t* last = wcsrchr(settings, L'\\');
    if (!last)
        return;
    *last = 0;
    if (IsRegistryKeyEmpty(root, settings))
        RegDeleteKeyW(root, settings);
}

} // namespace

bool PrepareUninstall(const wchar_t* programFolder)
{
    if (IsProgramHeldByAnotherUser(programFolder)) {
        if (AskShellQuestion(nullptr,
                             L"Quorvel cannot be uninstalled because it is being used by another user on this "
                             L"computer. Please log off other users then try again as Administrator.",
                             L"Uninstall Software", L"More Information", L"Continue"))
            OpenShellKnowledgeBaseArticle(kProgramInUseArticle);
        return false;
    }
    DeleteRegistryTree(HKEY_LOCAL_MACHINE, L"Software\\Classes\\qib.quorvel");
    DeleteRegistryTree(HKEY_CURRENT_USER, L"Software\\Classes\\qib.quorvel");
    for (const wchar_t* step : kRemovalSteps)
        RunInstallStep(step, programFolder);
    DeleteSettingsTrees(HKEY_LOCAL_MACHINE);
    DeleteSettingsTrees(HKEY_CURRENT_USER);
    RunInstallStep(L"remove-uninstall-entry", nullptr);
    if (IsWindowsVistaOrLater())
        IncludeInErrorReporting();
    RunInstallStep(L"final-removal", programFolder);
    return true;
}
