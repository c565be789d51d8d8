#include "setup/FileTypes.h"

#include "foundation/settings/LSettings.h"
#include "foundation/system/CommandLine.h"
#include "foundation/system/CommandLineQuoting.h"
#include "foundation/system/SystemInfo.h"
#include "foundation/system/WindowsVersion.h"
#include "foundation/text/LFormat.h"
#include "foundation/text/LString.h"
#include "foundation/text/TextHelpers.h"
#include "setup/InstallerRun.h"
#include "setup/ShellMenuPackage.h"

#include <objbase.h>
#include <shlobj.h>
#include <shobjidl.h>

#include <cwchar>
#include <string>
#include <vector>

const wchar_t kEditWithVerb[] = L"Edit with Quorvel";
const wchar_t kEditWithExtensions[] =
        L".qvl, .arw, .bmp, .cr2, .crw, .dcr, .dng, .erf, .gif, .ico, .jfif, .jpg, .jpeg, .kdc, .mos, .mef, .mrw, "
        L".nef, .nrw, .orf, .pbm, .pcx, .pef, .pgf, .pgm, .png, .pnm, .psd, .raf, .ras, .raw, .r3d, .rw2, .srf, "
        L".srw, .tga, .tif, .tiff, .x3f, .wbmp";
const wchar_t kProjectTypeDescription[] = L"Quorvel Graphic Design Software";

namespace {

constexpr wchar_t kApplicationName[] = L"Quorvel";
constexpr wchar_t kBackupValue[] = L"Quorvel.BAK";
constexpr wchar_t kApplicationKey[] = L"Software\\Classes\\Applications\\quorvel.exe";
constexpr wchar_t kRegisteredApplicationsKey[] = L"Software\\RegisteredApplications";
constexpr wchar_t kProgIdPrefix[] = L"Qib.Quorvel";

bool (*g_isAdmin)() = nullptr;

// Keys are opened in the 64-bit view, so that a 32-bit build registers where the shell looks.
constexpr REGSAM kView = KEY_WOW64_64KEY;

bool ReadText(HKEY root, const wchar_t* path, const wchar_t* name, wchar_t* out)
{
    out[0] = 0;
    HKEY key;
    if (RegOpenKeyExW(root, path, 0, KEY_QUERY_VALUE | kView, &key) != ERROR_SUCCESS)
        return false;
    DWORD type = 0;
    DWORD bytes = (MAX_PATH - 1) * sizeof(wchar_t);
    const LONG result = RegQueryValueExW(key, name, nullptr, &type, reinterpret_cast<BYTE*>(out), &bytes);
    RegCloseKey(key);
    if (result != ERROR_SUCCESS || (type != REG_SZ && type != REG_EXPAND_SZ)) {
        out[0] = 0;
        return false;
    }
    out[bytes / sizeof(wchar_t) < MAX_PATH ? bytes / sizeof(wchar_t) : MAX_PATH - 1] = 0;
    return true;
}

bool WriteValue(HKEY root, const wchar_t* path, const wchar_t* name, DWORD type, const void* data, DWORD bytes)
{
    HKEY key;
    if (RegCreateKeyExW(root, path, 0, nullptr, 0, KEY_SET_VALUE | kView, nullptr, &key, nullptr) != ERROR_SUCCESS)
        return false;
    const bool written = RegSetValueExW(key, name, 0, type, static_cast<const BYTE*>(data), bytes) == ERROR_SUCCESS;
    RegCloseKey(key);
    return written;
}

bool WriteText(HKEY root, const wchar_t* path, const wchar_t* name, const wchar_t* text)
{
    return WriteValue(root, path, name, REG_SZ, text, static_cast<DWORD>((wcslen(text) + 1) * sizeof(wchar_t)));
}

bool DeleteValue(HKEY root, const wchar_t* path, const wchar_t* name)
{
    HKEY key;
    if (RegOpenKeyExW(root, path, 0, KEY_SET_VALUE | kView, &key) != ERROR_SUCCESS)
        return false;
    const bool deleted = RegDeleteValueW(key, name) == ERROR_SUCCESS;
    RegCloseKey(key);
    return deleted;
}

void DeleteTree(HKEY root, const wchar_t* path)
{
    if (!path[0])
        return;
    RegDeleteTreeW(root, path);
    RegDeleteKeyExW(root, path, kView, 0);
}

// Counts of the key's subkeys and values; false when it cannot be opened.
bool CountKeyEntries(HKEY root, const wchar_t* path, DWORD& subkeys, DWORD& values)
{
    HKEY key;
    if (RegOpenKeyExW(root, path, 0, KEY_QUERY_VALUE | kView, &key) != ERROR_SUCCESS)
        return false;
    const LONG result = RegQueryInfoKeyW(key, nullptr, nullptr, nullptr, &subkeys, nullptr, nullptr, &values, nullptr,
                                         nullptr, nullptr, nullptr);
    RegCloseKey(key);
    return result == ERROR_SUCCESS;
}

// The value names (and their texts) of a key.
void ListValues(HKEY root, const wchar_t* path, std::vector<std::wstring>& names, std::vector<std::wstring>* texts)
{
    HKEY key;
    if (RegOpenKeyExW(root, path, 0, KEY_QUERY_VALUE | kView, &key) != ERROR_SUCCESS)
        return;
    for (DWORD index = 0;; ++index) {
        wchar_t name[MAX_PATH];
        DWORD nameChars = MAX_PATH;
        wchar_t data[MAX_PATH] = {};
        DWORD bytes = (MAX_PATH - 1) * sizeof(wchar_t);
        DWORD type = 0;
        const LONG result =
                RegEnumValueW(key, index, name, &nameChars, nullptr, &type, reinterpret_cast<BYTE*>(data), &bytes);
        if (result == ERROR_MORE_DATA)
            continue;
        if (result != ERROR_SUCCESS)
            break;
        names.push_back(name);
        if (texts)
            texts->push_back(type == REG_SZ ? data : L"");
    }
    RegCloseKey(key);
}

void ListSubkeys(HKEY root, const wchar_t* path, std::vector<std::wstring>& names)
{
    HKEY key;
    if (RegOpenKeyExW(root, path, 0, KEY_ENUMERATE_SUB_KEYS | kView, &key) != ERROR_SUCCESS)
        return;
    wchar_t name[MAX_PATH];
    for (DWORD index = 0; RegEnumKeyW(key, index, name, MAX_PATH) == ERROR_SUCCESS; ++index)
        names.push_back(name);
    RegCloseKey(key);
}

bool IsUserAdmin()
{
    return g_isAdmin ? g_isAdmin() : IsShellUserAnAdmin();
}

// The registration needs an elevated child: Vista on, a machine-wide installation, a user without rights.
bool NeedsElevatedChild()
{
    return IsWindowsVistaOrLater() && !IsUserAdmin() && IsInstalledByAdmin();
}

void ModulePath(wchar_t* out)
{
    out[0] = 0;
    GetModuleFileNameW(nullptr, out, MAX_PATH);
    out[MAX_PATH - 1] = 0;
}

void NotifyAssociationsChanged()
{
    SHChangeNotify(SHCNE_ASSOCCHANGED, SHCNF_IDLIST, nullptr, nullptr);
}

void FormatClassKey(wchar_t* out, const wchar_t* name)
{
    FormatToBuffer(out, L"Software\\Classes\\%s", name);
}

void FormatFileExtsKey(wchar_t* out, const wchar_t* extension)
{
    FormatToBuffer(out, L"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\FileExts\\%s", extension);
}

void WriteCapability(const wchar_t* section, const wchar_t* name, const wchar_t* text, bool machine)
{
    if (machine)
        WriteMachineSettingString(section, name, text);
    else
        WriteSettingString(section, name, text);
}

// The ProgID key or the application key: command, icon, the "Open" verb.
void WriteOpenCommand(HKEY root, const wchar_t* classKey, const wchar_t* programPath, int icon)
{
    wchar_t path[MAX_PATH];
    wchar_t text[MAX_PATH];
    FormatToBuffer(path, L"%s\\DefaultIcon", classKey);
    FormatToBuffer(text, L"%s,%d", programPath, icon);
    WriteText(root, path, L"", text);
    FormatToBuffer(path, L"%s\\shell", classKey);
    WriteText(root, path, L"", L"Open");
    FormatToBuffer(path, L"%s\\shell\\open\\command", classKey);
    FormatToBuffer(text, L"\"%s\" \"%%L\"", programPath);
    WriteText(root, path, L"", text);
}

// Calls visit with each trimmed, non-empty item of a list separated by any of the separators.
template <typename Visit>
void ForEachItem(const wchar_t* list, const wchar_t* separators, Visit visit)
{
    if (!list)
        return;
    const wchar_t* cursor = list;
    for (;;) {
        const size_t length = wcscspn(cursor, separators);
        wchar_t item[MAX_PATH];
        CopyRunToBufferW(item, cursor, length, MAX_PATH);
        TrimSpacesW(item);
        if (item[0])
            visit(item);
        if (!cursor[length])
            break;
        cursor += length + 1;
    }
}

// The IApplicationAssociationRegistration calls of Vista and later.
IApplicationAssociationRegistration* CreateAssociationRegistration()
{
    IApplicationAssociationRegistration* registration = nullptr;
    if (FAILED(CoCreateInstance(CLSID_ApplicationAssociationRegistration, nullptr, CLSCTX_INPROC_SERVER,
                                IID_IApplicationAssociationRegistration, reinterpret_cast<void**>(&registration))))
        return nullptr;
    return registration;
}

bool SetAppAsDefaultFor(const wchar_t* application, const wchar_t* extension, wchar_t* previous)
{
    const HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    bool done = false;
    if (IApplicationAssociationRegistration* registration = CreateAssociationRegistration()) {
        if (previous) {
            previous[0] = 0;
            LPWSTR current = nullptr;
            if (SUCCEEDED(registration->QueryCurrentDefault(extension, AT_FILEEXTENSION, AL_EFFECTIVE, &current)) &&
                current) {
                CopyToBufferW(previous, current, MAX_PATH);
                CoTaskMemFree(current);
            }
        }
        done = SUCCEEDED(registration->SetAppAsDefault(application, extension, AT_FILEEXTENSION));
        registration->Release();
    }
    if (SUCCEEDED(com))
        CoUninitialize();
    return done;
}

// A value of the capabilities that names one of the program's own ProgIDs.
bool IsOwnProgId(const wchar_t* progId)
{
    const size_t length = wcslen(kProgIdPrefix);
    return _wcsnicmp(progId, kProgIdPrefix, length) == 0 && !wcschr(progId, L'\\');
}

// An extension as a value name of the capabilities may name: a dot and no path separator.
bool IsExtensionName(const wchar_t* name)
{
    return name[0] == L'.' && name[1] && !wcschr(name, L'\\');
}

void DeleteVerbKeys(HKEY root, const wchar_t* classesPrefix, const wchar_t* progId, const wchar_t* extension,
                    const wchar_t* verb)
{
    wchar_t path[MAX_PATH];
    FormatToBuffer(path, L"%s%s\\Shell\\%s\\command", classesPrefix, progId, verb);
    RegDeleteKeyExW(root, path, kView, 0);
    FormatToBuffer(path, L"%s%s\\Shell\\%s", classesPrefix, progId, verb);
    RegDeleteKeyExW(root, path, kView, 0);
    FormatToBuffer(path, L"%sSystemFileAssociations\\%s\\Shell\\%s\\command", classesPrefix, extension, verb);
    RegDeleteKeyExW(root, path, kView, 0);
    FormatToBuffer(path, L"%sSystemFileAssociations\\%s\\Shell\\%s", classesPrefix, extension, verb);
    RegDeleteKeyExW(root, path, kView, 0);
}

} // namespace

bool IsInstalledByAdmin()
{
    return ReadSettingBool(L"Settings", L"InstalledByAdmin", false);
}

HKEY GetRegistrationRoot()
{
    return IsInstalledByAdmin() ? HKEY_LOCAL_MACHINE : HKEY_CURRENT_USER;
}

void FormatProgId(wchar_t* out, const wchar_t* extension)
{
    FormatToBuffer(out, L"%s%s", kProgIdPrefix, extension);
}

void RegisterFileType(const wchar_t* extension, const wchar_t* description, const wchar_t* programPath, int icon)
{
    const HKEY root = GetRegistrationRoot();
    const bool machine = root == HKEY_LOCAL_MACHINE;
    wchar_t progId[MAX_PATH];
    FormatProgId(progId, extension);
    WriteCapability(L"Capabilities\\FileAssociations", extension, progId, machine);
    WriteCapability(L"Capabilities", L"ApplicationDescription", kProjectTypeDescription, machine);
    if (IsWindowsVistaOrLater()) {
        wchar_t capabilities[MAX_PATH];
        FormatSectionKeyPath(capabilities, L"Capabilities");
        WriteText(root, kRegisteredApplicationsKey, kApplicationName, capabilities);
    }

    wchar_t extensionKey[MAX_PATH];
    FormatClassKey(extensionKey, extension);
    wchar_t text[MAX_PATH];
    CopyToBufferW(text, description ? description : L"", MAX_PATH);
    if (!text[0]) {
        wchar_t className[MAX_PATH];
        ReadText(root, extensionKey, L"", className);
        if (!className[0])
            FormatToBuffer(className, L"%sfile", extension[0] == L'.' ? extension + 1 : extension);
        ReadText(HKEY_CLASSES_ROOT, className, L"", text);
    }

    wchar_t progIdKey[MAX_PATH];
    FormatClassKey(progIdKey, progId);
    WriteText(root, progIdKey, L"", text);
    WriteOpenCommand(root, progIdKey, programPath, icon);
    WriteOpenCommand(root, kApplicationKey, programPath, icon);
    WriteText(root, kApplicationKey, L"", kProjectTypeDescription);

    wchar_t openWith[MAX_PATH];
    FormatToBuffer(openWith, L"%s\\OpenWithProgIds", extensionKey);
    WriteValue(root, openWith, progId, REG_NONE, nullptr, 0);
}

void SetUserDefaultForExtension(const wchar_t* extension)
{
    wchar_t progId[MAX_PATH];
    FormatProgId(progId, extension);
    wchar_t fileExts[MAX_PATH];
    FormatFileExtsKey(fileExts, extension);
    wchar_t backup[MAX_PATH];
    ReadText(HKEY_CURRENT_USER, fileExts, kBackupValue, backup);
    if (IsWindowsVistaOrLater()) {
        wchar_t previous[MAX_PATH];
        if (SetAppAsDefaultFor(kApplicationName, extension, previous)) {
            if (previous[0] && _wcsicmp(previous, progId) != 0 && _wcsicmp(previous, backup) != 0)
                WriteText(HKEY_CURRENT_USER, fileExts, kBackupValue, previous);
            return;
        }
    }
    wchar_t current[MAX_PATH];
    ReadText(HKEY_CURRENT_USER, fileExts, L"Progid", current);
    if (_wcsicmp(current, progId) == 0)
        return;
    if (current[0] && !backup[0])
        WriteText(HKEY_CURRENT_USER, fileExts, kBackupValue, current);
    WriteText(HKEY_CURRENT_USER, fileExts, L"Progid", progId);
}

void RegisterFileTypeAndDefault(const wchar_t* extension, const wchar_t* description, const wchar_t* programPath,
                                int icon)
{
    RegisterFileType(extension, description, programPath, icon);
    SetUserDefaultForExtension(extension);
    const HKEY root = GetRegistrationRoot();
    wchar_t progId[MAX_PATH];
    FormatProgId(progId, extension);
    wchar_t extensionKey[MAX_PATH];
    FormatClassKey(extensionKey, extension);
    wchar_t current[MAX_PATH];
    ReadText(root, extensionKey, L"", current);
    if (_wcsicmp(current, progId) != 0) {
        if (current[0])
            WriteText(root, extensionKey, kBackupValue, current);
        WriteText(root, extensionKey, L"", progId);
    }
    NotifyAssociationsChanged();
}

void RestoreUserDefaultForExtension(const wchar_t* extension)
{
    wchar_t progId[MAX_PATH];
    FormatProgId(progId, extension);
    wchar_t fileExts[MAX_PATH];
    FormatFileExtsKey(fileExts, extension);
    wchar_t backup[MAX_PATH];
    ReadText(HKEY_CURRENT_USER, fileExts, kBackupValue, backup);
    DeleteValue(HKEY_CURRENT_USER, fileExts, kBackupValue);
    if (_wcsicmp(backup, progId) == 0)
        backup[0] = 0;
    if (IsWindowsVistaOrLater()) {
        wchar_t application[MAX_PATH];
        if (backup[0] && FindRegisteredAppForProgId(extension, backup, application) &&
            SetAppAsDefaultFor(application, extension, nullptr))
            return;
        wchar_t userChoice[MAX_PATH];
        FormatToBuffer(userChoice, L"%s\\UserChoice", fileExts);
        wchar_t chosen[MAX_PATH];
        ReadText(HKEY_CURRENT_USER, userChoice, L"Progid", chosen);
        if (chosen[0] && _wcsicmp(chosen, progId) == 0)
            DeleteTree(HKEY_CURRENT_USER, userChoice);
    }
    wchar_t current[MAX_PATH];
    ReadText(HKEY_CURRENT_USER, fileExts, L"Progid", current);
    if (_wcsicmp(current, progId) != 0)
        return;
    if (backup[0])
        WriteText(HKEY_CURRENT_USER, fileExts, L"Progid", backup);
    else
        DeleteValue(HKEY_CURRENT_USER, fileExts, L"Progid");
}

void UnregisterFileType(const wchar_t* extension)
{
    RestoreUserDefaultForExtension(extension);
    const HKEY root = GetRegistrationRoot();
    wchar_t progId[MAX_PATH];
    FormatProgId(progId, extension);
    wchar_t extensionKey[MAX_PATH];
    FormatClassKey(extensionKey, extension);
    wchar_t current[MAX_PATH];
    ReadText(root, extensionKey, L"", current);
    if (_wcsicmp(current, progId) == 0) {
        wchar_t backup[MAX_PATH];
        ReadText(root, extensionKey, kBackupValue, backup);
        WriteText(root, extensionKey, L"", backup);
        DeleteValue(root, extensionKey, kBackupValue);
    }
    wchar_t path[MAX_PATH];
    FormatToBuffer(path, L"%s\\%s", extensionKey, progId);
    DeleteTree(root, path);
    FormatClassKey(path, progId);
    DeleteTree(root, path);
    NotifyAssociationsChanged();
}

bool FindRegisteredAppForProgId(const wchar_t* extension, const wchar_t* progId, wchar_t* appName)
{
    appName[0] = 0;
    if (_wcsnicmp(progId, L"Applications\\", 13) == 0)
        return ReadText(HKEY_CLASSES_ROOT, progId, L"", appName) && appName[0];
    std::vector<std::wstring> names;
    std::vector<std::wstring> paths;
    ListValues(HKEY_LOCAL_MACHINE, kRegisteredApplicationsKey, names, &paths);
    for (size_t i = 0; i < names.size(); ++i) {
        if (paths[i].empty())
            continue;
        wchar_t associations[MAX_PATH];
        FormatToBuffer(associations, L"%s\\FileAssociations", paths[i].c_str());
        wchar_t owner[MAX_PATH];
        if (ReadText(HKEY_LOCAL_MACHINE, associations, extension, owner) && _wcsicmp(owner, progId) == 0) {
            CopyToBufferW(appName, names[i].c_str(), MAX_PATH);
            return true;
        }
    }
    return false;
}

void UnregisterAllFileTypes()
{
    const HKEY root = GetRegistrationRoot();
    wchar_t section[MAX_PATH];
    FormatSectionKeyPath(section, L"Capabilities\\FileTypes");
    std::vector<std::wstring> extensions;
    ListValues(root, section, extensions, nullptr);
    for (const std::wstring& extension : extensions) {
        if (!IsExtensionName(extension.c_str()))
            continue;
        wchar_t progId[MAX_PATH];
        FormatProgId(progId, extension.c_str());
        wchar_t openWith[MAX_PATH];
        FormatToBuffer(openWith, L"Software\\Classes\\%s\\OpenWithProgIds", extension.c_str());
        DeleteValue(root, openWith, progId);
        DWORD subkeys = 0;
        DWORD values = 0;
        if (CountKeyEntries(root, openWith, subkeys, values) && subkeys == 0 && values == 0)
            RegDeleteKeyExW(root, openWith, kView, 0);
        UnregisterFileType(extension.c_str());
    }

    std::vector<std::wstring> classes;
    ListSubkeys(root, L"Software\\Classes", classes);
    for (const std::wstring& name : classes) {
        if (name.empty() || name[0] != L'.')
            continue;
        wchar_t progId[MAX_PATH];
        FormatProgId(progId, name.c_str());
        wchar_t extensionKey[MAX_PATH];
        FormatClassKey(extensionKey, name.c_str());
        wchar_t openWith[MAX_PATH];
        FormatToBuffer(openWith, L"%s\\OpenWithProgIds", extensionKey);
        if (!DeleteValue(root, openWith, progId))
            continue;
        DWORD subkeys = 0;
        DWORD values = 0;
        if (!CountKeyEntries(root, openWith, subkeys, values) || subkeys != 0 || values != 0)
            continue;
        RegDeleteKeyExW(root, openWith, kView, 0);
        // The extension key goes only when nothing else is left in it: a default naming another
        // program's class keeps it.
        wchar_t defaultClass[MAX_PATH];
        ReadText(root, extensionKey, L"", defaultClass);
        if (CountKeyEntries(root, extensionKey, subkeys, values) && subkeys == 0 &&
            (values == 0 || (values == 1 && !defaultClass[0])))
            RegDeleteKeyExW(root, extensionKey, kView, 0);
    }

    DeleteValue(root, kRegisteredApplicationsKey, kApplicationName);
    DeleteTree(root, kApplicationKey);

    FormatSectionKeyPath(section, L"Capabilities\\FileAssociations");
    std::vector<std::wstring> names;
    std::vector<std::wstring> progIds;
    ListValues(root, section, names, &progIds);
    for (const std::wstring& progId : progIds) {
        // The capabilities live in a key every user may write: only the program's own ProgIDs are deleted.
        if (!IsOwnProgId(progId.c_str()))
            continue;
        wchar_t path[MAX_PATH];
        FormatClassKey(path, progId.c_str());
        DeleteTree(root, path);
    }
}

void AddRemoveFileTypes(const wchar_t* addExtensions, const wchar_t* removeExtensions, const wchar_t* descriptions,
                        const wchar_t* programPath, int icon)
{
    if (NeedsElevatedChild()) {
        LString parameters;
        BuildAddRemoveFileTypesParameters(parameters, addExtensions, removeExtensions, descriptions, programPath, icon);
        wchar_t self[MAX_PATH];
        ModulePath(self);
        RunShellVerbAndWait(true, self, parameters.Text());
        return;
    }
    std::vector<std::wstring> texts;
    ForEachItem(descriptions, L";", [&](const wchar_t* text) { texts.push_back(text); });
    size_t index = 0;
    ForEachItem(addExtensions, L" ", [&](const wchar_t* extension) {
        const wchar_t* text = index < texts.size() ? texts[index].c_str() : L"";
        RegisterFileTypeAndDefault(extension, text, programPath, icon);
        ++index;
    });
    ForEachItem(removeExtensions, L" ", [&](const wchar_t* extension) { UnregisterFileType(extension); });
}

void AddEditWithEntries(const wchar_t* programPath)
{
    if (NeedsElevatedChild()) {
        LString parameters;
        BuildAddEditWithParameters(parameters, programPath);
        wchar_t self[MAX_PATH];
        ModulePath(self);
        RunShellVerbAndWait(!IsRunFromInstaller(), self, parameters.Text());
        return;
    }
    AddVerbForExtensions(kEditWithVerb, kEditWithExtensions, programPath, 0);
}

void RemoveEditWithEntries()
{
    if (NeedsElevatedChild()) {
        LString parameters;
        BuildRemoveEditWithParameters(parameters);
        wchar_t self[MAX_PATH];
        ModulePath(self);
        RunShellVerbAndWait(true, self, parameters.Text());
        return;
    }
    RemoveVerbForExtensions(kEditWithVerb, kEditWithExtensions);
}

void AddVerbForExtensions(const wchar_t* verbList, const wchar_t* extensionList, const wchar_t* programPath, int icon)
{
    ForEachItem(verbList, L";", [&](const wchar_t* entry) {
        wchar_t verb[MAX_PATH];
        CopyToBufferW(verb, entry, MAX_PATH);
        const wchar_t* extra = L"";
        if (wchar_t* equals = wcschr(verb, L'=')) {
            *equals = 0;
            extra = equals + 1;
        }
        ForEachItem(extensionList, L",",
                    [&](const wchar_t* extension) { AddVerbForExtension(extension, verb, programPath, extra, icon); });
    });
    NotifyAssociationsChanged();
}

void RemoveVerbForExtensions(const wchar_t* verbList, const wchar_t* extensionList)
{
    ForEachItem(verbList, L";", [&](const wchar_t* entry) {
        wchar_t verb[MAX_PATH];
        CopyToBufferW(verb, entry, MAX_PATH);
        if (wchar_t* equals = wcschr(verb, L'='))
            *equals = 0;
        ForEachItem(extensionList, L",", [&](const wchar_t* extension) { RemoveVerbForExtension(extension, verb); });
    });
    NotifyAssociationsChanged();
}

void EnsureExtensionProgId(const wchar_t* extension, wchar_t* progId)
{
    ReadText(HKEY_CLASSES_ROOT, extension, L"", progId);
    if (!progId[0]) {
        wchar_t openWith[MAX_PATH];
        FormatToBuffer(openWith, L"%s\\OpenWithProgIds", extension);
        std::vector<std::wstring> names;
        ListValues(HKEY_CLASSES_ROOT, openWith, names, nullptr);
        for (const std::wstring& name : names) {
            if (!name.empty()) {
                CopyToBufferW(progId, name.c_str(), MAX_PATH);
                break;
            }
        }
    }
    wchar_t userKey[MAX_PATH];
    FormatClassKey(userKey, extension);
    if (!progId[0])
        ReadText(HKEY_CURRENT_USER, userKey, L"", progId);
    if (!progId[0]) {
        FormatProgId(progId, extension);
        WriteText(HKEY_CURRENT_USER, userKey, L"", progId);
    }
    WriteText(HKEY_CLASSES_ROOT, extension, L"", progId);
}

void AddVerbForExtension(const wchar_t* extensionText, const wchar_t* verbText, const wchar_t* programPath,
                         const wchar_t* extraText, int icon)
{
    wchar_t extension[MAX_PATH];
    wchar_t verb[MAX_PATH];
    wchar_t extra[MAX_PATH];
    CopyToBufferW(extension, extensionText, MAX_PATH);
    CopyToBufferW(verb, verbText, MAX_PATH);
    CopyToBufferW(extra, extraText ? extraText : L"", MAX_PATH);
    TrimSpacesW(extension);
    TrimSpacesW(verb);
    TrimSpacesW(extra);
    if (!extension[0] || !verb[0])
        return;
    wchar_t progId[MAX_PATH];
    EnsureExtensionProgId(extension, progId);
    wchar_t command[2 * MAX_PATH];
    FormatToSizedBuffer(command, 2 * MAX_PATH, L"\"%s\" %s \"%%L\"", programPath, extra);

    wchar_t path[MAX_PATH];
    wchar_t systemPath[MAX_PATH];
    FormatToBuffer(path, L"%s\\Shell\\%s\\command", progId, verb);
    FormatToBuffer(systemPath, L"SystemFileAssociations\\%s\\Shell\\%s\\command", extension, verb);
    const bool classesRoot =
            WriteText(HKEY_CLASSES_ROOT, path, L"", command) && WriteText(HKEY_CLASSES_ROOT, systemPath, L"", command);
    if (!classesRoot) {
        FormatToBuffer(path, L"Software\\Classes\\%s\\Shell\\%s\\command", progId, verb);
        FormatToBuffer(systemPath, L"Software\\Classes\\SystemFileAssociations\\%s\\Shell\\%s\\command", extension,
                       verb);
        WriteText(HKEY_CURRENT_USER, path, L"", command);
        WriteText(HKEY_CURRENT_USER, systemPath, L"", command);
    }
    WriteCapability(L"Capabilities\\FileTypes", extension, progId, classesRoot);
    RegisterFileType(extension, L"", programPath, icon);
    WriteSuiteExtension(extension, verb, programPath, extra);
}

void RemoveVerbForExtension(const wchar_t* extension, const wchar_t* verb)
{
    wchar_t candidates[4][MAX_PATH] = {};
    ReadText(HKEY_CLASSES_ROOT, extension, L"", candidates[0]);
    wchar_t userKey[MAX_PATH];
    FormatToBuffer(userKey, L"software\\classes\\%s", extension);
    ReadText(HKEY_CURRENT_USER, userKey, L"", candidates[1]);
    ReadMachineSettingString(L"Capabilities\\FileTypes", extension, L"", candidates[2]);
    ReadSettingString(L"Capabilities\\FileTypes", extension, L"", candidates[3]);
    for (const auto& progId : candidates) {
        if (!progId[0] || wcschr(progId, L'\\'))
            continue;
        DeleteVerbKeys(HKEY_CLASSES_ROOT, L"", progId, extension, verb);
        DeleteVerbKeys(HKEY_CURRENT_USER, L"Software\\Classes\\", progId, extension, verb);
    }
    RemoveSuiteExtension(extension, verb);
}

bool RunShellVerbAndWait(bool elevate, const wchar_t* file, const wchar_t* parameters)
{
    SHELLEXECUTEINFOW info = {};
    info.cbSize = sizeof(info);
    info.fMask = SEE_MASK_NOCLOSEPROCESS;
    info.lpVerb = elevate ? L"runas" : L"open";
    info.lpFile = file;
    info.lpParameters = parameters;
    info.nShow = SW_SHOWNORMAL;
    if (LaunchInstallerProcess(info) != 0)
        return false;
    if (info.hProcess) {
        WaitForInputIdle(info.hProcess, 20000);
        CloseHandle(info.hProcess);
    }
    return true;
}

bool IsRunFromInstaller()
{
    wchar_t value[MAX_PATH];
    GetCommandLineValue(L"-installer", value);
    return value[0] != 0;
}

void BuildAddRemoveFileTypesParameters(LString& out, const wchar_t* addExtensions, const wchar_t* removeExtensions,
                                       const wchar_t* descriptions, const wchar_t* programPath, int icon)
{
    out.Assign(L"-addremfiletyperun");
    AppendQuotedArgument(out, addExtensions);
    AppendQuotedArgument(out, removeExtensions);
    AppendQuotedArgument(out, descriptions);
    AppendQuotedArgument(out, programPath);
    wchar_t number[32];
    FormatToBuffer(number, L" %d", icon);
    out.Append(number);
}

void BuildAddEditWithParameters(LString& out, const wchar_t* programPath)
{
    out.Assign(L"-addfiletyperunspecial");
    AppendQuotedArgument(out, kEditWithExtensions);
    AppendQuotedArgument(out, programPath);
    AppendQuotedArgument(out, kEditWithVerb);
    out.Append(L" 0");
}

void BuildRemoveEditWithParameters(LString& out)
{
    out.Assign(L"-remfiletyperunspecial");
    AppendQuotedArgument(out, kEditWithExtensions);
    AppendQuotedArgument(out, kEditWithVerb);
}

void SetUserIsAdminForTesting(bool (*isAdmin)())
{
    g_isAdmin = isAdmin;
}
