#include "setup/SuiteExtensions.h"

#include "foundation/files/FileQueries.h"
#include "foundation/files/FolderTree.h"
#include "foundation/files/Paths.h"
#include "foundation/settings/LSettings.h"
#include "foundation/system/WindowsVersion.h"
#include "foundation/text/LFormat.h"
#include "foundation/text/TextHelpers.h"
#include "setup/ComponentHosts.h"
#include "setup/FileTypes.h"
#include "setup/SelfInstaller.h"
#include "setup/ShellMenuPackage.h"
#include "setup/Shortcuts.h"
#include "setup/StartPins.h"
#include "setup/SuiteHandOverTables.h"

#include <windows.h>
#include <shlobj.h>

#include <cwchar>

const wchar_t kHandOverIcon[] = L"%SystemRoot%\\system32\\shell32.dll,19";
const wchar_t kUnhandledClassDescription[] = L"Unhandled Extension Handler Finder";
const wchar_t kSuiteStartShortcutName[] = L"Qib Suite.lnk";
const wchar_t kSuiteFolderName[] = L"Qib Software Suite";
const wchar_t kFavoritesLinkName[] = L"Qib Software Download Site.lnk";

namespace {

constexpr int kHandOverCommandChars = 2 * kPathChars;
constexpr int kSuiteStartIconIndex = 910;
constexpr wchar_t kSuiteStartDescription[] = L"Qib Software Suite";
constexpr wchar_t kHandOverUserChoiceFormat[] =
        L"software\\microsoft\\windows\\currentversion\\explorer\\fileexts\\.%s\\userchoice";
constexpr const wchar_t* kHandOverMakerRoots[] = {L"Qib Software", L"Qib Ferro Audio"};
const HKEY kHandOverRoots[] = {HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE};
// Types whose class gets "open" as its default verb, so that a hand-over verb never becomes what a
// double click does.
constexpr const wchar_t* kHandOverOpenByDefaultTypes[] = {L"pdf",  L"docx", L"doc", L"xls",
                                                          L"xlsx", L"rtf",  L"csv", L"pptx"};

bool HasHandOverText(const wchar_t* text)
{
    return text && text[0];
}

// "Software\Classes\<format>" into 260 characters.
void HandOverClassPath(wchar_t* out, const wchar_t* format, const wchar_t* a, const wchar_t* b = nullptr)
{
    wchar_t tail[kPathChars];
    FormatToSizedBuffer(tail, kPathChars, format, a, b);
    FormatToSizedBuffer(out, kPathChars, L"Software\\Classes\\%s", tail);
}

bool ReadHandOverKeyText(HKEY root, const wchar_t* path, const wchar_t* name, wchar_t* out)
{
    return ReadRegistryString(out, root, path, name, L"") && out[0];
}

// A key with neither values nor subkeys.
bool IsHandOverKeyEmpty(HKEY root, const wchar_t* path)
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

void DeleteHandOverKeyWhenEmpty(HKEY root, const wchar_t* path)
{
    if (IsHandOverKeyEmpty(root, path))
        RegDeleteKeyW(root, path);
}

bool HandOverClassExists(const wchar_t* name)
{
    if (!HasHandOverText(name))
        return false;
    wchar_t path[kPathChars];
    HandOverClassPath(path, L"%s", name);
    return RegistryKeyExists(HKEY_CURRENT_USER, path) || RegistryKeyExists(HKEY_LOCAL_MACHINE, path);
}

// The class an extension names, the user's first; false (out empty) when neither root names one.
bool ReadExtensionClass(const wchar_t* extension, wchar_t* out)
{
    wchar_t path[kPathChars];
    HandOverClassPath(path, L".%s", extension);
    for (HKEY root : kHandOverRoots)
        if (ReadHandOverKeyText(root, path, L"", out))
            return true;
    out[0] = 0;
    return false;
}

// The user's choice for the extension when it names a class that exists ("Applications\..." choices
// do not count).
bool ReadUserChoiceClass(const wchar_t* extension, wchar_t* out)
{
    wchar_t path[kPathChars];
    FormatToSizedBuffer(path, kPathChars, kHandOverUserChoiceFormat, extension);
    if (!ReadHandOverKeyText(HKEY_CURRENT_USER, path, L"Progid", out))
        return false;
    wchar_t lower[kPathChars];
    CopyToBufferW(lower, out, kPathChars);
    CharLowerW(lower);
    if (wcsstr(lower, L"applications\\") || !HandOverClassExists(out)) {
        out[0] = 0;
        return false;
    }
    return true;
}

// True when some root gives the class a "shell" default.
bool ClassHasShellValue(const wchar_t* className)
{
    wchar_t path[kPathChars];
    HandOverClassPath(path, L"%s\\shell", className);
    wchar_t text[kPathChars];
    for (HKEY root : kHandOverRoots)
        if (ReadHandOverKeyText(root, path, L"", text))
            return true;
    return false;
}

// True when the class has the key below it under either root.
bool ClassHasKey(const wchar_t* className, const wchar_t* subkey)
{
    wchar_t path[kPathChars];
    HandOverClassPath(path, L"%s\\%s", className, subkey);
    return RegistryKeyExists(HKEY_CURRENT_USER, path) || RegistryKeyExists(HKEY_LOCAL_MACHINE, path);
}

bool ClassHasDescription(const wchar_t* className)
{
    wchar_t path[kPathChars];
    HandOverClassPath(path, L"%s", className);
    wchar_t text[kPathChars];
    return ReadHandOverKeyText(HKEY_CURRENT_USER, path, L"", text) ||
           ReadHandOverKeyText(HKEY_LOCAL_MACHINE, path, L"", text);
}

void WriteClassValue(const wchar_t* className, const wchar_t* subkey, const wchar_t* text)
{
    wchar_t path[kPathChars];
    if (HasHandOverText(subkey))
        HandOverClassPath(path, L"%s\\%s", className, subkey);
    else
        HandOverClassPath(path, L"%s", className);
    WriteRegistryString(HKEY_CURRENT_USER, path, L"", text);
}

// The class the extension opens with: its own, the user's existing choice, or, when nothing handles
// it, "<extension>file" given to it under the user's classes. given tells whether that last class is
// the one in use (the hand-over may then describe it and open with it).
void EnsureExtensionClass(const wchar_t* extension, wchar_t* className, bool& given)
{
    wchar_t own[kPathChars];
    FormatToSizedBuffer(own, kPathChars, L"%sfile", extension);
    given = false;
    if (!ReadExtensionClass(extension, className) && !ReadUserChoiceClass(extension, className)) {
        wchar_t path[kPathChars];
        HandOverClassPath(path, L".%s", extension);
        WriteRegistryString(HKEY_CURRENT_USER, path, L"", own);
        CopyToBufferW(className, own, kPathChars);
    }
    given = _wcsicmp(className, own) == 0;
    if (given && !ClassHasDescription(className))
        WriteClassValue(className, nullptr, kUnhandledClassDescription);
}

bool IsOpenByDefaultType(const wchar_t* extension)
{
    for (const wchar_t* type : kHandOverOpenByDefaultTypes)
        if (_wcsicmp(type, extension) == 0)
            return true;
    return false;
}

bool StartsWithProgram(const wchar_t* command, const wchar_t* programPath)
{
    if (command[0] != L'"' || !HasHandOverText(programPath))
        return false;
    const size_t length = wcslen(programPath);
    return _wcsnicmp(command + 1, programPath, length) == 0 && command[length + 1] == L'"';
}

// "-extfind <key>" followed by a blank, a quote or the end.
bool HandsOverTo(const wchar_t* command, const wchar_t* key)
{
    wchar_t needle[kPathChars];
    FormatToSizedBuffer(needle, kPathChars, L"-extfind %s", key);
    const size_t length = wcslen(needle);
    for (const wchar_t* at = wcsstr(command, needle); at; at = wcsstr(at + 1, needle)) {
        const wchar_t next = at[length];
        if (next == 0 || next == L' ' || next == L'"')
            return true;
    }
    return false;
}

// This program's hand-over command: it starts programPath in the hand-over mode.
bool IsOwnHandOverCommand(const wchar_t* command, const wchar_t* programPath)
{
    return StartsWithProgram(command, programPath) && wcsstr(command, L" -extfind ") != nullptr;
}

// Deletes the verb key (path below the root, ending in the verb) when its command passes the test,
// then the "Shell" key above it when that is left empty. True when deleted.
template <typename Test>
bool DeleteVerbWhen(HKEY root, const wchar_t* verbPath, Test test)
{
    wchar_t commandPath[kPathChars];
    FormatToSizedBuffer(commandPath, kPathChars, L"%s\\command", verbPath);
    wchar_t command[kPathChars];
    if (!ReadHandOverKeyText(root, commandPath, L"", command) || !test(command))
        return false;
    DeleteRegistryTree(root, verbPath);
    wchar_t shell[kPathChars];
    ExtractFolderPath(shell, verbPath);
    DeleteHandOverKeyWhenEmpty(root, shell);
    return true;
}

void SystemAssociationVerbPath(wchar_t* out, const wchar_t* extension, const wchar_t* verb)
{
    HandOverClassPath(out, L"SystemFileAssociations\\.%s\\Shell\\%s", extension, verb);
}

// The "open" command of the classes an extension may carry this program's hand-over in.
template <typename Test>
void DeleteOpenCommandsWhen(const wchar_t* extension, Test test)
{
    wchar_t classes[3][kPathChars] = {};
    wchar_t path[kPathChars];
    HandOverClassPath(path, L".%s", extension);
    ReadHandOverKeyText(HKEY_CURRENT_USER, path, L"", classes[0]);
    ReadHandOverKeyText(HKEY_LOCAL_MACHINE, path, L"", classes[1]);
    FormatToSizedBuffer(classes[2], kPathChars, L"%sfile", extension);
    for (const wchar_t* className : classes) {
        if (!className[0])
            continue;
        wchar_t verbPath[kPathChars];
        HandOverClassPath(verbPath, L"%s\\shell\\open", className);
        for (HKEY root : kHandOverRoots)
            DeleteVerbWhen(root, verbPath, test);
    }
}

// The verb of a type-verb row on one extension: below the extension's classes and the system
// associations, under both roots.
template <typename Test>
void DeleteTypeVerbWhen(const wchar_t* extension, const wchar_t* verb, bool classesToo, Test test)
{
    wchar_t path[kPathChars];
    SystemAssociationVerbPath(path, extension, verb);
    for (HKEY root : kHandOverRoots)
        DeleteVerbWhen(root, path, test);
    if (!classesToo)
        return;
    wchar_t className[kPathChars];
    for (HKEY root : kHandOverRoots) {
        wchar_t extensionPath[kPathChars];
        HandOverClassPath(extensionPath, L".%s", extension);
        if (!ReadHandOverKeyText(root, extensionPath, L"", className))
            continue;
        HandOverClassPath(path, L"%s\\Shell\\%s", className, verb);
        DeleteVerbWhen(root, path, test);
    }
}

template <typename Visit>
void ForEachExtension(const TypeVerbRow& row, Visit visit)
{
    for (const wchar_t* extension : row.extensions) {
        if (!HasHandOverText(extension))
            break;
        visit(extension);
    }
}

// Another program of the maker that is not installed: this program never hands over to itself.
bool IsOfferedProgram(const wchar_t* key)
{
    return wcscmp(key, kOwnProgramKey) != 0 && !IsMakerProgramInstalled(key);
}

void RegisterUnhandledTypes(const wchar_t* programPath)
{
    const SuiteHandOverTables& tables = HandOverTables();
    for (int i = 0; i < tables.unhandledTypeCount; ++i) {
        const UnhandledTypeRow& row = tables.unhandledTypes[i];
        if (!HasHandOverText(row.key))
            break;
        if (row.disabled || !HasHandOverText(row.extension) || !IsOfferedProgram(row.key))
            continue;
        wchar_t className[kPathChars];
        bool given = false;
        EnsureExtensionClass(row.extension, className, given);
        if (!given || ClassHasShellValue(className) || ClassHasKey(className, L"shell\\open"))
            continue;
        wchar_t command[kHandOverCommandChars];
        FormatHandOverCommand(command, programPath, row.key);
        WriteClassValue(className, L"shell\\open\\command", command);
        WriteClassValue(className, L"DefaultIcon", kHandOverIcon);
    }
}

void RegisterTypeVerbs(const wchar_t* programPath)
{
    const SuiteHandOverTables& tables = HandOverTables();
    const HKEY registrationRoot = GetRegistrationRoot();
    for (int i = 0; i < tables.typeVerbCount; ++i) {
        const TypeVerbRow& row = tables.typeVerbs[i];
        if (!HasHandOverText(row.key) || !HasHandOverText(row.verbKey) || !IsOfferedProgram(row.key))
            continue;
        wchar_t command[kHandOverCommandChars];
        FormatHandOverCommand(command, programPath, row.key);
        ForEachExtension(row, [&](const wchar_t* extension) {
            wchar_t className[kPathChars];
            bool given = false;
            EnsureExtensionClass(extension, className, given);
            wchar_t verbPath[kPathChars];
            SystemAssociationVerbPath(verbPath, extension, row.verbKey);
            wchar_t commandPath[kPathChars];
            FormatToSizedBuffer(commandPath, kPathChars, L"%s\\command", verbPath);
            WriteRegistryString(registrationRoot, commandPath, L"", command);
            WriteRegistryString(registrationRoot, verbPath, L"", HasHandOverText(row.menuText) ? row.menuText : L"");
            if (ClassHasShellValue(className))
                return;
            if (IsOpenByDefaultType(extension))
                WriteClassValue(className, L"Shell", L"open");
            else if (!ClassHasKey(className, L"DefaultIcon"))
                WriteClassValue(className, L"DefaultIcon", kHandOverIcon);
        });
    }
}

// The folder "Qib Software Suite" in a shell folder; false when the shell folder is not known.
bool SuiteFolderIn(ShortcutFolder which, wchar_t* out)
{
    wchar_t folder[kPathChars];
    if (!GetShortcutFolder(which, folder)) {
        out[0] = 0;
        return false;
    }
    JoinPath(out, folder, kSuiteFolderName);
    return true;
}

void CreateQuickInstallShortcutsIn(const wchar_t* folder, const wchar_t* programPath)
{
    const SuiteHandOverTables& tables = HandOverTables();
    for (int i = 0; i < tables.quickInstallCount; ++i) {
        const QuickInstallRow& row = tables.quickInstalls[i];
        if (!HasHandOverText(row.key) || !HasHandOverText(row.description))
            continue;
        wchar_t link[kPathChars];
        JoinPathF(link, folder, L"%s.lnk", row.description);
        wchar_t arguments[kPathChars];
        FormatToSizedBuffer(arguments, kPathChars, L"-extfind %s", row.key);
        CreateQuickInstallShortcut(link, programPath, arguments, row.description);
    }
}

void CreateFavoritesLink()
{
    wchar_t favorites[kPathChars];
    if (!GetShortcutFolder(ShortcutFolder::Favorites, favorites))
        return;
    char host[kPathChars];
    ReadComponentHost(ComponentHost::Web, host);
    wchar_t address[kPathChars];
    FormatToSizedBuffer(address, kPathChars, L"https://%S/", host);
    wchar_t link[kPathChars];
    CreateShellLink(JoinPath(link, favorites, kFavoritesLinkName), address);
}

void HandOverModulePath(wchar_t* out)
{
    const DWORD length = GetModuleFileNameW(nullptr, out, kPathChars);
    if (length == 0 || length >= kPathChars)
        out[0] = 0;
}

// The installed program; the running one when the installation is not known.
void ProgramPathForRegistrations(wchar_t* out)
{
    if (!GetInstalledExePath(out))
        HandOverModulePath(out);
}

void DeleteSuiteFileIn(const wchar_t* folder, const wchar_t* name)
{
    wchar_t path[kPathChars];
    DeleteFileW(JoinPath(path, folder, name));
}

} // namespace

bool IsMakerProgramInstalled(const wchar_t* key)
{
    if (!HasHandOverText(key))
        return false;
    for (const wchar_t* maker : kHandOverMakerRoots) {
        wchar_t path[kPathChars];
        FormatToSizedBuffer(path, kPathChars, L"Software\\%s\\%s", maker, key);
        if (RegistryKeyExists(HKEY_LOCAL_MACHINE, path) || RegistryKeyExists(HKEY_CURRENT_USER, path))
            return true;
    }
    return false;
}

bool GetInstalledExePath(wchar_t* out)
{
    wchar_t folder[kPathChars] = {};
    out[0] = 0;
    if (!GetInstalledProgramPath(folder) || !folder[0])
        return false;
    JoinPath(out, folder, L"quorvel.exe");
    return true;
}

void FormatHandOverCommand(wchar_t* out, const wchar_t* programPath, const wchar_t* key)
{
    FormatToSizedBuffer(out, kHandOverCommandChars, L"\"%s\" -extfind %s \"%%L\"", programPath, key);
}

bool CreateQuickInstallShortcut(const wchar_t* linkPath, const wchar_t* target, const wchar_t* arguments,
                                const wchar_t* displayName)
{
    wchar_t description[kPathChars];
    FormatToSizedBuffer(description, kPathChars, L"Quick Install-on-Demand %s", displayName ? displayName : L"");
    const bool icon = HasHandOverText(arguments);
    return CreateShortcutEx(linkPath, target, arguments, description, icon ? L"shell32.dll" : nullptr, icon ? 19 : 0);
}

void CreateSuiteStartShortcut(const wchar_t* programPath)
{
    for (ShortcutFolder which : {ShortcutFolder::CommonPrograms, ShortcutFolder::UserPrograms}) {
        wchar_t folder[kPathChars];
        if (!GetShortcutFolder(which, folder))
            continue;
        wchar_t link[kPathChars];
        JoinPath(link, folder, kSuiteStartShortcutName);
        if (PathExists(link))
            return;
        if (CreateShortcutEx(link, programPath, L"-extsuite", kSuiteStartDescription, programPath,
                             kSuiteStartIconIndex)) {
            PinToStart(link);
            return;
        }
    }
}

void CreateProfileQuickInstallShortcuts(const wchar_t* programPath)
{
    wchar_t folder[kPathChars];
    if (!SuiteFolderIn(ShortcutFolder::UserProfile, folder))
        return;
    if (!IsFolder(folder) && !CreateFolder(folder))
        return;
    CreateQuickInstallShortcutsIn(folder, programPath);
}

void CreateStartMenuQuickInstallShortcuts(const wchar_t* programPath)
{
    wchar_t folder[kPathChars];
    if (SuiteFolderIn(ShortcutFolder::CommonPrograms, folder) && IsFolder(folder)) {
        if (IsFolderWritable(folder))
            CreateQuickInstallShortcutsIn(folder, programPath);
        return;
    }
    if (folder[0] && CreateFolder(folder)) {
        CreateQuickInstallShortcutsIn(folder, programPath);
        return;
    }
    if (SuiteFolderIn(ShortcutFolder::UserPrograms, folder) && (IsFolder(folder) || CreateFolder(folder)))
        CreateQuickInstallShortcutsIn(folder, programPath);
}

void RegisterSuiteExtensions()
{
    // What is written starts the copy this process installed, else the running program; the settings'
    // installed path only guides what is taken away.
    wchar_t program[kPathChars];
    wchar_t folder[kPathChars];
    if (GetThisProcessInstallFolder(folder))
        JoinPath(program, folder, L"quorvel.exe");
    else
        HandOverModulePath(program);
    if (program[0])
        RegisterSuiteExtensionsFor(program);
}

void RegisterSuiteExtensionsFor(const wchar_t* programPath)
{
    RegisterUnhandledTypes(programPath);
    RegisterTypeVerbs(programPath);
    if (IsWindows8OrLater())
        CreateSuiteStartShortcut(programPath);
    if (IsWindows10OrLater())
        CreateProfileQuickInstallShortcuts(programPath);
    CreateStartMenuQuickInstallShortcuts(programPath);
    CreateFavoritesLink();
    SHChangeNotify(SHCNE_ASSOCCHANGED, SHCNF_IDLIST, nullptr, nullptr);
    if (IsWindows10OrLater())
        RegisterRelatedSuiteExtensions();
}

void RemoveHandOverVerbsOfInstalledPrograms()
{
    wchar_t program[kPathChars];
    ProgramPathForRegistrations(program);
    if (program[0])
        RemoveHandOverVerbsOfInstalledProgramsFor(program);
}

void RemoveHandOverVerbsOfInstalledProgramsFor(const wchar_t* programPath)
{
    const SuiteHandOverTables& tables = HandOverTables();
    for (int i = 0; i < tables.typeVerbCount; ++i) {
        const TypeVerbRow& row = tables.typeVerbs[i];
        if (!HasHandOverText(row.key) || !HasHandOverText(row.verbKey) || !IsMakerProgramInstalled(row.key))
            continue;
        wchar_t own[kHandOverCommandChars];
        FormatHandOverCommand(own, programPath, row.key);
        const auto isOwn = [&](const wchar_t* command) { return _wcsicmp(command, own) == 0; };
        ForEachExtension(row, [&](const wchar_t* extension) {
            wchar_t className[kPathChars];
            wchar_t extensionPath[kPathChars];
            HandOverClassPath(extensionPath, L".%s", extension);
            if (ReadHandOverKeyText(HKEY_CURRENT_USER, extensionPath, L"", className)) {
                wchar_t verbPath[kPathChars];
                HandOverClassPath(verbPath, L"%s\\Shell\\%s", className, row.verbKey);
                wchar_t shellPath[kPathChars];
                HandOverClassPath(shellPath, L"%s\\Shell", className);
                if (DeleteVerbWhen(HKEY_CURRENT_USER, verbPath, isOwn) &&
                    !RegistryKeyExists(HKEY_CURRENT_USER, shellPath)) {
                    wchar_t iconPath[kPathChars];
                    HandOverClassPath(iconPath, L"%s\\DefaultIcon", className);
                    DeleteRegistryTree(HKEY_CURRENT_USER, iconPath);
                }
            }
            wchar_t path[kPathChars];
            SystemAssociationVerbPath(path, extension, row.verbKey);
            for (HKEY root : kHandOverRoots)
                DeleteVerbWhen(root, path, isOwn);
        });
    }
}

void RemoveHandOverRegistrations(const wchar_t* programPath)
{
    const SuiteHandOverTables& tables = HandOverTables();
    const auto isOwn = [&](const wchar_t* command) { return IsOwnHandOverCommand(command, programPath); };
    for (int i = 0; i < tables.unhandledTypeCount; ++i) {
        const UnhandledTypeRow& row = tables.unhandledTypes[i];
        if (!HasHandOverText(row.key))
            break;
        if (wcscmp(row.key, kOwnProgramKey) != 0 && HasHandOverText(row.extension))
            DeleteOpenCommandsWhen(row.extension, isOwn);
    }
    const auto toThisProgram = [](const wchar_t* command) { return HandsOverTo(command, kOwnProgramKey); };
    const auto always = [](const wchar_t*) { return true; };
    for (int i = 0; i < tables.typeVerbCount; ++i) {
        const TypeVerbRow& row = tables.typeVerbs[i];
        if (!HasHandOverText(row.key) || !HasHandOverText(row.verbKey))
            continue;
        const bool ownRow = wcscmp(row.key, kOwnProgramKey) == 0;
        ForEachExtension(row, [&](const wchar_t* extension) {
            if (ownRow)
                DeleteTypeVerbWhen(extension, row.verbKey, false, always);
            DeleteTypeVerbWhen(extension, row.verbKey, true, toThisProgram);
        });
    }
}

void UnregisterSuiteExtensions()
{
    wchar_t program[kPathChars];
    ProgramPathForRegistrations(program);
    if (program[0])
        UnregisterSuiteExtensionsFor(program);
}

void UnregisterSuiteExtensionsFor(const wchar_t* programPath)
{
    const SuiteHandOverTables& tables = HandOverTables();
    const auto isOwn = [&](const wchar_t* command) { return IsOwnHandOverCommand(command, programPath); };
    for (int i = 0; i < tables.unhandledTypeCount; ++i) {
        const UnhandledTypeRow& row = tables.unhandledTypes[i];
        if (!HasHandOverText(row.key))
            break;
        if (HasHandOverText(row.extension))
            DeleteOpenCommandsWhen(row.extension, isOwn);
    }
    for (int i = 0; i < tables.typeVerbCount; ++i) {
        const TypeVerbRow& row = tables.typeVerbs[i];
        if (!HasHandOverText(row.key) || !HasHandOverText(row.verbKey))
            continue;
        ForEachExtension(row,
                         [&](const wchar_t* extension) { DeleteTypeVerbWhen(extension, row.verbKey, true, isOwn); });
    }
    wchar_t suiteShortcut[kPathChars];
    FormatToSizedBuffer(suiteShortcut, kPathChars, L"%s.lnk", kSuiteFolderName);
    for (ShortcutFolder which : {ShortcutFolder::CommonPrograms, ShortcutFolder::UserPrograms}) {
        wchar_t folder[kPathChars];
        if (!GetShortcutFolder(which, folder))
            continue;
        wchar_t suiteFolder[kPathChars];
        JoinPath(suiteFolder, folder, kSuiteFolderName);
        if (IsFolder(suiteFolder))
            DeleteFolderTree(suiteFolder);
        if (IsWindows8OrLater())
            for (const wchar_t* name : {kSuiteStartShortcutName, static_cast<const wchar_t*>(suiteShortcut)}) {
                wchar_t link[kPathChars];
                JoinPath(link, folder, name);
                if (PathExists(link))
                    UnpinFromStart(link);
            }
        DeleteSuiteFileIn(folder, suiteShortcut);
        if (IsWindows8OrLater())
            DeleteSuiteFileIn(folder, kSuiteStartShortcutName);
    }
    wchar_t profileFolder[kPathChars];
    if (SuiteFolderIn(ShortcutFolder::UserProfile, profileFolder) && IsFolder(profileFolder))
        DeleteFolderTree(profileFolder);
    wchar_t favorites[kPathChars];
    if (GetShortcutFolder(ShortcutFolder::Favorites, favorites))
        DeleteSuiteFileIn(favorites, kFavoritesLinkName);
    SHChangeNotify(SHCNE_ASSOCCHANGED, SHCNF_IDLIST, nullptr, nullptr);
    // The shell-menu package and the suite registry go with the uninstaller's "remove-suite-entries"
    // step, which knows whether another suite program still needs them.
}
