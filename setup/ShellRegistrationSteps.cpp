#include "setup/InstallSteps.h"

#include "foundation/files/Paths.h"
#include "foundation/settings/LSettings.h"
#include "foundation/system/WindowsVersion.h"
#include "foundation/text/TextHelpers.h"
#include "setup/FileTypes.h"
#include "setup/ScheduledTasks.h"
#include "setup/SelfInstaller.h"
#include "setup/ShellMenuPackage.h"
#include "setup/Shortcuts.h"
#include "setup/SuiteExtensions.h"
#include "setup/ToastNotifications.h"

#include <windows.h>
#include <shlobj.h>

#include <ctime>
#include <cwchar>

namespace {

// The program the registrations start: the copy this process installed when it runs as the installer
// (which may run from a download folder), else the running program's own file; never a path read from
// settings, whose machine-wide key every user may write.
void RegisteredProgramPath(wchar_t* out)
{
    wchar_t folder[MAX_PATH];
    if (GetThisProcessInstallFolder(folder)) {
        JoinPath(out, folder, L"quorvel.exe");
        return;
    }
    out[0] = 0;
    GetModuleFileNameW(nullptr, out, MAX_PATH);
    out[MAX_PATH - 1] = 0;
}

// "suffix|program path|arguments|seconds from now".
bool RegisterTaskStep(const wchar_t* argument)
{
    if (!argument)
        return false;
    wchar_t fields[4][MAX_PATH] = {};
    const wchar_t* cursor = argument;
    for (auto& field : fields) {
        const size_t length = wcscspn(cursor, L"|");
        CopyRunToBufferW(field, cursor, length, MAX_PATH);
        cursor += length;
        if (*cursor == L'|')
            ++cursor;
    }
    if (!fields[0][0] || !fields[1][0])
        return false;
    const uint32_t delay = static_cast<uint32_t>(_wtoi(fields[3]));
    return CreateScheduledTask(fields[0], fields[1], fields[2], static_cast<uint32_t>(time(nullptr)) + delay);
}

bool NotificationShortcutStep(const wchar_t* program)
{
    if (!program || !program[0])
        return false;
    wchar_t self[MAX_PATH];
    RegisteredProgramPath(self);
    WriteToastActivatorServer(self);
    const bool desktop = CreateDesktopShortcut(program);
    const bool startMenu = CreateStartMenuShortcut(program);
    return desktop && startMenu;
}

bool FileTypeStep(const wchar_t* extension)
{
    if (!extension || extension[0] != L'.')
        return false;
    wchar_t self[MAX_PATH];
    RegisteredProgramPath(self);
    RegisterFileTypeAndDefault(extension, kProjectTypeDescription, self, 0);
    return true;
}

bool ShellRegistrationStep()
{
    wchar_t self[MAX_PATH];
    RegisteredProgramPath(self);
    AddEditWithEntries(self);
    if (IsWindows11OrLater())
        InstallShellMenuExtension();
    return true;
}

// The uninstaller names the program folder: it may run from a copy of the program elsewhere.
bool RemoveShortcutsStep(const wchar_t* programFolder)
{
    DeleteDesktopShortcuts();
    DeleteStartMenuShortcuts();
    DeleteStartMenuFolders();
    if (programFolder && programFolder[0]) {
        wchar_t program[MAX_PATH];
        JoinPath(program, programFolder, L"quorvel.exe");
        DeleteSuiteShortcutsOf(program);
    } else {
        DeleteSuiteShortcuts();
    }
    return true;
}

// The program path given, else the installed program; false when neither is known.
bool ProgramPathOr(const wchar_t* argument, wchar_t* out)
{
    if (argument && argument[0]) {
        CopyToBufferW(out, argument, MAX_PATH);
        return true;
    }
    return GetInstalledExePath(out);
}

bool SuiteExtensionsStep(const wchar_t* program)
{
    if (program && program[0])
        RegisterSuiteExtensionsFor(program);
    else
        RegisterSuiteExtensions();
    return true;
}

bool RemoveHandOverStep(const wchar_t* program)
{
    wchar_t path[MAX_PATH];
    if (!ProgramPathOr(program, path))
        return false;
    RemoveHandOverRegistrations(path);
    return true;
}

bool RemoveSuiteExtensionsStep(const wchar_t* programFolder)
{
    wchar_t path[MAX_PATH];
    if (programFolder && programFolder[0])
        JoinPath(path, programFolder, L"quorvel.exe");
    else if (!GetInstalledExePath(path))
        return false;
    UnregisterSuiteExtensionsFor(path);
    return true;
}

bool RemoveCapabilitiesStep()
{
    for (HKEY root : {HKEY_LOCAL_MACHINE, HKEY_CURRENT_USER})
        DeleteRegistryValue(root, L"Software\\RegisteredApplications", L"Quorvel");
    return true;
}

} // namespace

bool RunShellRegistrationStep(const wchar_t* step, const wchar_t* argument)
{
    if (wcscmp(step, L"launcher-shortcut") == 0)
        return CreateSuiteShortcut();
    if (wcscmp(step, L"notification-shortcut") == 0)
        return NotificationShortcutStep(argument);
    if (wcscmp(step, L"program-list") == 0) {
        WriteSuiteProgram();
        return true;
    }
    if (wcscmp(step, L"file-type") == 0)
        return FileTypeStep(argument);
    if (wcscmp(step, L"shell-registration") == 0)
        return ShellRegistrationStep();
    if (wcscmp(step, L"register-task") == 0)
        return RegisterTaskStep(argument);
    if (wcscmp(step, L"suite-extensions") == 0)
        return SuiteExtensionsStep(argument);
    if (wcscmp(step, L"remove-hand-over") == 0)
        return RemoveHandOverStep(argument);
    if (wcscmp(step, L"remove-suite-extensions") == 0)
        return RemoveSuiteExtensionsStep(argument);
    if (wcscmp(step, L"remove-file-types") == 0) {
        RemoveEditWithEntries();
        UnregisterAllFileTypes();
        return true;
    }
    if (wcscmp(step, L"remove-shortcuts") == 0)
        return RemoveShortcutsStep(argument);
    if (wcscmp(step, L"remove-suite-entries") == 0) {
        RemoveSuiteRegistration();
        return true;
    }
    if (wcscmp(step, L"remove-toast-activator") == 0) {
        RemoveToastActivatorServer();
        return true;
    }
    if (wcscmp(step, L"remove-tasks-and-shell-registration") == 0) {
        DeleteAllProgramTasks();
        SHChangeNotify(SHCNE_ASSOCCHANGED, SHCNF_IDLIST, nullptr, nullptr);
        return true;
    }
    if (wcscmp(step, L"remove-capabilities") == 0)
        return RemoveCapabilitiesStep();
    return false;
}
