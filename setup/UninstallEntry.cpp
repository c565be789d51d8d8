#include "setup/UninstallEntry.h"

#include "foundation/files/AppFolders.h"
#include "foundation/files/FileQueries.h"
#include "foundation/files/FolderTree.h"
#include "foundation/files/Paths.h"
#include "foundation/settings/LSettings.h"
#include "foundation/text/LFormat.h"
#include "setup/ComponentHosts.h"
#include "setup/ComponentInstall.h"
#include "setup/InstallSteps.h"
#include "setup/SelfInstaller.h"

#include <cwchar>

namespace {

constexpr wchar_t kAppPathKey[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\App Paths\\quorvel.exe";
constexpr wchar_t kCapabilitiesKey[] = L"Software\\Qib Software\\Quorvel\\Capabilities";
constexpr uint32_t kFolderRemovalRetryMs = 3000;

bool WriteDword(HKEY root, const wchar_t* path, const wchar_t* name, DWORD value)
{
    HKEY key;
    if (RegCreateKeyExW(root, path, 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key, nullptr) != ERROR_SUCCESS)
        return false;
    const LONG result = RegSetValueExW(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof(value));
    RegCloseKey(key);
    return result == ERROR_SUCCESS;
}

void WriteEntryValues(HKEY root, const wchar_t* programPath, const wchar_t* command, DWORD sizeKb)
{
    wchar_t host[MAX_PATH];
    char narrow[MAX_PATH];
    ReadComponentHost(ComponentHost::Web, narrow);
    FormatToBuffer(host, L"%S", narrow);
    wchar_t address[MAX_PATH];
    WriteRegistryString(root, kUninstallEntryKey, L"DisplayName", L"Quorvel Graphic Design Software");
    WriteRegistryString(root, kUninstallEntryKey, L"Publisher", L"Qib Software");
    WriteRegistryString(root, kUninstallEntryKey, L"UninstallString", command);
    WriteRegistryString(root, kUninstallEntryKey, L"DisplayIcon", programPath);
    WriteRegistryString(root, kUninstallEntryKey, L"Version", L"12.00");
    WriteRegistryString(root, kUninstallEntryKey, L"DisplayVersion", L"12.00");
    WriteDword(root, kUninstallEntryKey, L"EstimatedSize", sizeKb);
    FormatToBuffer(address, L"%s/quorvel/support.html", host);
    WriteRegistryString(root, kUninstallEntryKey, L"URLInfoAbout", address);
    FormatToBuffer(address, L"%s/quorvel/index.html", host);
    WriteRegistryString(root, kUninstallEntryKey, L"URLUpdateInfo", address);
    WriteRegistryString(root, kUninstallEntryKey, L"VersionMajor", L"12");
    WriteRegistryString(root, kUninstallEntryKey, L"VersionMinor", L"00");
    wchar_t folder[MAX_PATH];
    ExtractFolderPath(folder, programPath);
    WriteRegistryString(root, kUninstallEntryKey, L"InstallLocation", folder);
}

void DeleteKeyInView(HKEY root, const wchar_t* path, REGSAM view)
{
    RegDeleteKeyExW(root, path, view, 0);
}

// "HKLM when it can be written, else HKCU" for a key and one default value.
HKEY WriteMachineOrUser(const wchar_t* path, const wchar_t* name, const wchar_t* value)
{
    if (WriteRegistryString(HKEY_LOCAL_MACHINE, path, name, value))
        return HKEY_LOCAL_MACHINE;
    return WriteRegistryString(HKEY_CURRENT_USER, path, name, value) ? HKEY_CURRENT_USER : nullptr;
}

bool AppPathStep(const wchar_t* program)
{
    if (!program || !program[0])
        return false;
    HKEY root = WriteMachineOrUser(kAppPathKey, L"", program);
    if (!root)
        return false;
    wchar_t folder[MAX_PATH];
    ExtractFolderPath(folder, program);
    return WriteRegistryString(root, kAppPathKey, L"Path", folder);
}

// The program's capabilities for Default Programs: its name, description and project type.
bool ApplicationRegistrationStep(const wchar_t* program)
{
    if (!program || !program[0])
        return false;
    HKEY root = WriteMachineOrUser(kCapabilitiesKey, L"ApplicationName", L"Quorvel");
    if (!root)
        return false;
    WriteRegistryString(root, kCapabilitiesKey, L"ApplicationDescription", L"Quorvel Graphic Design Software");
    wchar_t associations[MAX_PATH];
    FormatToBuffer(associations, L"%s\\FileAssociations", kCapabilitiesKey);
    WriteRegistryString(root, associations, L".qvl", L"Quorvel.qvl");
    return WriteRegistryString(root, L"Software\\RegisteredApplications", L"Quorvel", kCapabilitiesKey);
}

bool DataFoldersStep()
{
    wchar_t folder[MAX_PATH];
    for (const wchar_t* name : {L"Brushes", L"Templates"}) {
        MakeCommonDataSubfolder(folder, name);
        if (!folder[0] || !IsFolder(folder))
            return false;
    }
    return true;
}

// Files the uninstaller could not delete (a program still holds them) go at the next restart.
bool FinalRemovalStep(const wchar_t* programFolder)
{
    if (!programFolder || !programFolder[0] || !IsFolder(programFolder))
        return true;
    wchar_t pattern[MAX_PATH];
    JoinPath(pattern, programFolder, L"*");
    WIN32_FIND_DATAW found;
    HANDLE find = FindFirstFileW(pattern, &found);
    if (find != INVALID_HANDLE_VALUE) {
        do {
            if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
                continue;
            wchar_t path[MAX_PATH];
            JoinPath(path, programFolder, found.cFileName);
            MoveFileExW(path, nullptr, MOVEFILE_DELAY_UNTIL_REBOOT);
        } while (FindNextFileW(find, &found));
        FindClose(find);
    }
    MoveFileExW(programFolder, nullptr, MOVEFILE_DELAY_UNTIL_REBOOT);
    return true;
}

bool HasProgramSubfolder(const wchar_t* makerFolder)
{
    wchar_t pattern[MAX_PATH];
    JoinPath(pattern, makerFolder, L"*");
    WIN32_FIND_DATAW found;
    HANDLE find = FindFirstFileW(pattern, &found);
    if (find == INVALID_HANDLE_VALUE)
        return false;
    bool other = false;
    do {
        if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) || wcscmp(found.cFileName, L".") == 0 ||
            wcscmp(found.cFileName, L"..") == 0 || _wcsicmp(found.cFileName, L"Components") == 0)
            continue;
        other = true;
    } while (!other && FindNextFileW(find, &found));
    FindClose(find);
    return other;
}

} // namespace

HKEY WriteUninstallEntry(const wchar_t* programPath, const wchar_t* command)
{
    wchar_t folder[MAX_PATH];
    ExtractFolderPath(folder, programPath);
    wchar_t common[MAX_PATH];
    GetInstallCommonDataFolder(common);
    const uint64_t bytes = MeasureFolderBytes(folder) + (common[0] ? MeasureFolderBytes(common) : 0);
    const DWORD sizeKb = static_cast<DWORD>(bytes / 1024 > 0xFFFFFFFFu ? 0xFFFFFFFFu : bytes / 1024);
    WriteEntryValues(HKEY_LOCAL_MACHINE, programPath, command, sizeKb);
    wchar_t written[MAX_PATH];
    if (ReadRegistryString(written, HKEY_LOCAL_MACHINE, kUninstallEntryKey, L"UninstallString", L"") &&
        wcscmp(written, command) == 0)
        return HKEY_LOCAL_MACHINE;
    WriteEntryValues(HKEY_CURRENT_USER, programPath, command, sizeKb);
    return HKEY_CURRENT_USER;
}

void RemoveUninstallEntry()
{
    for (HKEY root : {HKEY_LOCAL_MACHINE, HKEY_CURRENT_USER}) {
        DeleteKeyInView(root, kUninstallEntryKey, 0);
        DeleteKeyInView(root, kUninstallEntryKey, KEY_WOW64_64KEY);
    }
}

uint64_t MeasureFolderBytes(const wchar_t* folder)
{
    wchar_t pattern[MAX_PATH];
    JoinPath(pattern, folder, L"*");
    WIN32_FIND_DATAW found;
    HANDLE find = FindFirstFileW(pattern, &found);
    if (find == INVALID_HANDLE_VALUE)
        return 0;
    uint64_t bytes = 0;
    do {
        if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
            if (wcscmp(found.cFileName, L".") == 0 || wcscmp(found.cFileName, L"..") == 0 ||
                (found.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT))
                continue;
            wchar_t child[MAX_PATH];
            JoinPath(child, folder, found.cFileName);
            bytes += MeasureFolderBytes(child);
        } else {
            bytes += (static_cast<uint64_t>(found.nFileSizeHigh) << 32) | found.nFileSizeLow;
        }
    } while (FindNextFileW(find, &found));
    FindClose(find);
    return bytes;
}

void RemoveProgramFolders()
{
    wchar_t folder[MAX_PATH];
    if (GetInstalledProgramPath(folder) && folder[0])
        DeleteFolderTreeWithRetry(folder, kFolderRemovalRetryMs);
    wchar_t root[MAX_PATH];
    GetProgramFilesRoot(root);
    wchar_t maker[MAX_PATH];
    JoinPath(maker, root, L"Qib Software");
    RemoveDirectoryW(maker); // only when empty
    GetUserAppDataRoot(root);
    wchar_t user[MAX_PATH];
    JoinPath(user, root, L"Qib Software\\Program Files\\Quorvel");
    DeleteFolderTreeWithRetry(user, kFolderRemovalRetryMs);
    JoinPath(user, root, L"Qib Software\\Program Files");
    RemoveDirectoryW(user);
    JoinPath(user, root, L"Qib Software");
    RemoveDirectoryW(user);
}

bool AreOtherMakerProgramsInstalled()
{
    wchar_t programFiles[MAX_PATH];
    wchar_t appData[MAX_PATH];
    GetProgramFilesRoot(programFiles);
    GetUserAppDataRoot(appData);
    wchar_t folder[MAX_PATH];
    for (const wchar_t* maker : {L"Qib Software", L"Qib Ferro Audio"}) {
        JoinPath(folder, programFiles, maker);
        if (HasProgramSubfolder(folder))
            return true;
        JoinPathF(folder, appData, L"%s\\Program Files", maker);
        if (HasProgramSubfolder(folder))
            return true;
    }
    return false;
}

bool RunSetupInstallStep(const wchar_t* step, const wchar_t* argument)
{
    if (wcscmp(step, L"data-folders") == 0)
        return DataFoldersStep();
    if (wcscmp(step, L"shared-folders") == 0) {
        wchar_t common[MAX_PATH];
        GetCommonDataFolder(common);
        return common[0] != 0;
    }
    if (wcscmp(step, L"application-registration") == 0)
        return ApplicationRegistrationStep(argument);
    if (wcscmp(step, L"app-path") == 0)
        return AppPathStep(argument);
    if (wcscmp(step, L"installed-by") == 0)
        return argument && WriteMachineSettingString(L"Software", L"InstalledBy", argument);
    if (wcscmp(step, L"uninstall-entry") == 0) {
        // The command holds the program path in quotes: "\"<path>\" -uninstall...".
        if (!argument || argument[0] != L'"')
            return false;
        wchar_t program[MAX_PATH] = {};
        const wchar_t* end = wcschr(argument + 1, L'"');
        if (!end || end - argument - 1 >= MAX_PATH)
            return false;
        wcsncpy(program, argument + 1, end - argument - 1);
        return WriteUninstallEntry(program, argument) != nullptr;
    }
    if (wcscmp(step, L"remove-program-folders") == 0) {
        RemoveProgramFolders();
        if (!AreOtherMakerProgramsInstalled())
            RemoveAllComponents();
        return true;
    }
    if (wcscmp(step, L"remove-shared-folders") == 0) {
        RemoveCommonDataFolder();
        return true;
    }
    if (wcscmp(step, L"remove-uninstall-entry") == 0) {
        RemoveUninstallEntry();
        for (HKEY root : {HKEY_LOCAL_MACHINE, HKEY_CURRENT_USER}) {
            RegDeleteKeyW(root, kAppPathKey);
            DeleteRegistryTree(root, kCapabilitiesKey);
        }
        return true;
    }
    if (wcscmp(step, L"final-removal") == 0)
        return FinalRemovalStep(argument);
    return RunShellRegistrationStep(step, argument);
}
