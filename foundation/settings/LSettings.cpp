#include "foundation/settings/LSettings.h"

#include "foundation/text/LString.h"
#include "foundation/text/TextHelpers.h"

#include <aclapi.h>
#include <shlwapi.h>
#include <stdlib.h>
#include <wchar.h>

namespace {

const wchar_t kDefaultSettingsRoot[] = L"Software\\Qib Software\\Quorvel";
const wchar_t kUninstallKeyPath[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Quorvel";

// Replaced only by tests, before any settings call of theirs.
wchar_t settingsRoot[MAX_PATH] = L"Software\\Qib Software\\Quorvel";

// Values are read through fixed buffers of 260 characters (520 bytes).
const DWORD kFixedValueBytes = MAX_PATH * sizeof(wchar_t);

// "<first>\<second>" into 260 characters, cut silently; out may be first.
void JoinKeyPath(wchar_t* out, const wchar_t* first, const wchar_t* second)
{
    uint32_t length = CopyToBufferW(out, first, MAX_PATH);
    length += CopyToBufferW(out + length, L"\\", MAX_PATH - length);
    CopyToBufferW(out + length, second, MAX_PATH - length);
}

void FormatDecimal(wchar_t* out, size_t size, int value)
{
    _snwprintf(out, size, L"%d", value);
    out[size - 1] = 0;
}

const wchar_t* OrEmpty(const wchar_t* text)
{
    return text ? text : L"";
}

bool DeleteValueOrTwin(HKEY root, const wchar_t* path, const wchar_t* name)
{
    HKEY key;
    if (RegOpenKeyExW(root, path, 0, KEY_SET_VALUE, &key) != ERROR_SUCCESS)
        return false;
    LONG result = RegDeleteValueW(key, OrEmpty(name));
    if (result == ERROR_FILE_NOT_FOUND) {
        // The encrypted form of a value is stored beside it as "_" + name.
        wchar_t twin[MAX_PATH] = L"_";
        CopyToBufferW(twin + 1, name, MAX_PATH - 1);
        result = RegDeleteValueW(key, twin);
    }
    RegCloseKey(key);
    return result == ERROR_SUCCESS;
}

bool ValueExists(HKEY root, const wchar_t* path, const wchar_t* name)
{
    HKEY key;
    if (RegOpenKeyExW(root, path, 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS)
        return false;
    wchar_t buffer[MAX_PATH];
    DWORD size = kFixedValueBytes;
    LONG result = RegQueryValueExW(key, OrEmpty(name), nullptr, nullptr, reinterpret_cast<BYTE*>(buffer), &size);
    RegCloseKey(key);
    return result == ERROR_SUCCESS || result == ERROR_MORE_DATA;
}

// Integers read from text: the decimal value of the leading digits; empty or missing gives the default.
int ReadIntValue(HKEY root, const wchar_t* path, const wchar_t* name, int defaultValue)
{
    wchar_t text[MAX_PATH];
    if (!ReadRegistryString(text, root, path, name, L"") || text[0] == 0)
        return defaultValue;
    return _wtoi(text);
}

} // namespace

void SetSettingsRootForTesting(const wchar_t* rootPath)
{
    CopyToBufferW(settingsRoot, rootPath && rootPath[0] ? rootPath : kDefaultSettingsRoot, MAX_PATH);
}

void FormatSectionKeyPath(wchar_t* out, const wchar_t* section)
{
    JoinKeyPath(out, settingsRoot, section);
}

void FormatSettingsRootPath(wchar_t* out)
{
    CopyToBufferW(out, settingsRoot, MAX_PATH);
}

// ---- Plain registry operations ----

bool ReadRegistryString(wchar_t* out, HKEY root, const wchar_t* path, const wchar_t* name, const wchar_t* defaultText)
{
    HKEY key;
    if (RegOpenKeyExW(root, OrEmpty(path), 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS) {
        CopyToBufferW(out, defaultText, MAX_PATH);
        return false;
    }
    // Read into a buffer of our own so that a failed query leaves only the default in the output.
    wchar_t value[MAX_PATH];
    DWORD size = kFixedValueBytes;
    LONG result = RegQueryValueExW(key, OrEmpty(name), nullptr, nullptr, reinterpret_cast<BYTE*>(value), &size);
    RegCloseKey(key);
    if (result != ERROR_SUCCESS) {
        CopyToBufferW(out, defaultText, MAX_PATH);
        return false;
    }
    value[size < kFixedValueBytes ? size / sizeof(wchar_t) : MAX_PATH - 1] = 0;
    CopyToBufferW(out, value, MAX_PATH);
    return true;
}

bool WriteRegistryString(HKEY root, const wchar_t* path, const wchar_t* name, const wchar_t* text)
{
    HKEY key;
    if (RegCreateKeyExW(root, OrEmpty(path), 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_SET_VALUE, nullptr, &key,
                        nullptr) != ERROR_SUCCESS)
        return false;
    const wchar_t* value = OrEmpty(text);
    DWORD bytes = static_cast<DWORD>((wcslen(value) + 1) * sizeof(wchar_t));
    LONG result = RegSetValueExW(key, OrEmpty(name), 0, REG_SZ, reinterpret_cast<const BYTE*>(value), bytes);
    RegCloseKey(key);
    return result == ERROR_SUCCESS;
}

bool DeleteRegistryValue(HKEY root, const wchar_t* path, const wchar_t* name)
{
    return DeleteValueOrTwin(root, OrEmpty(path), name);
}

bool RegistryKeyExists(HKEY root, const wchar_t* path)
{
    HKEY key;
    if (RegOpenKeyExW(root, OrEmpty(path), 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS)
        return false;
    RegCloseKey(key);
    return true;
}

bool RegistryKeyHasSubkeys(HKEY key)
{
    if (!key)
        return false;
    DWORD subkeys = 0;
    LONG result = RegQueryInfoKeyW(key, nullptr, nullptr, nullptr, &subkeys, nullptr, nullptr, nullptr, nullptr,
                                   nullptr, nullptr, nullptr);
    RegCloseKey(key);
    return result == ERROR_SUCCESS && subkeys > 0;
}

bool DeleteRegistryTree(HKEY root, const wchar_t* path)
{
    if (!path || !path[0])
        return false;
    return SHDeleteKeyW(root, path) == ERROR_SUCCESS;
}

bool WriteUninstallEstimatedSize(HKEY root, DWORD sizeInKb)
{
    HKEY key;
    if (RegCreateKeyExW(root, kUninstallKeyPath, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_SET_VALUE, nullptr, &key,
                        nullptr) != ERROR_SUCCESS)
        return false;
    LONG result = RegSetValueExW(key, L"EstimatedSize", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&sizeInKb),
                                 sizeof(sizeInKb));
    RegCloseKey(key);
    return result == ERROR_SUCCESS;
}

// ---- Per-user settings ----

bool ReadSettingString(const wchar_t* section, const wchar_t* name, const wchar_t* defaultText, wchar_t* out)
{
    wchar_t path[MAX_PATH];
    FormatSectionKeyPath(path, section);
    return ReadRegistryString(out, HKEY_CURRENT_USER, path, name, defaultText);
}

bool ReadSettingLString(const wchar_t* section, const wchar_t* name, LString& out)
{
    out.SetText(L"");
    wchar_t path[MAX_PATH];
    FormatSectionKeyPath(path, section);
    HKEY key;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, path, 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS)
        return false;
    bool ok = false;
    DWORD size = 0;
    if (RegQueryValueExW(key, OrEmpty(name), nullptr, nullptr, nullptr, &size) == ERROR_SUCCESS &&
        out.Reserve(size / sizeof(wchar_t) + 1)) {
        // The value may have grown since its size was asked: then the query fails and the text stays empty.
        DWORD room = size;
        wchar_t* characters = out.characters;
        if (RegQueryValueExW(key, OrEmpty(name), nullptr, nullptr, reinterpret_cast<BYTE*>(characters), &room) ==
            ERROR_SUCCESS) {
            characters[room / sizeof(wchar_t)] = 0;
            out.SyncLength();
            ok = true;
        } else {
            characters[0] = 0;
            out.SyncLength();
        }
    }
    RegCloseKey(key);
    return ok;
}

bool WriteSettingString(const wchar_t* section, const wchar_t* name, const wchar_t* text)
{
    wchar_t path[MAX_PATH];
    FormatSectionKeyPath(path, section);
    return WriteRegistryString(HKEY_CURRENT_USER, path, name, text);
}

int ReadSettingInt(const wchar_t* section, const wchar_t* name, int defaultValue)
{
    wchar_t path[MAX_PATH];
    FormatSectionKeyPath(path, section);
    return ReadIntValue(HKEY_CURRENT_USER, path, name, defaultValue);
}

bool WriteSettingInt(const wchar_t* section, const wchar_t* name, int value)
{
    wchar_t text[16];
    FormatDecimal(text, 16, value);
    return WriteSettingString(section, name, text);
}

bool ReadSettingBool(const wchar_t* section, const wchar_t* name, bool defaultValue)
{
    wchar_t text[MAX_PATH];
    if (!ReadSettingString(section, name, L"", text) || text[0] == 0)
        return defaultValue;
    return text[0] != L'0';
}

bool WriteSettingBool(const wchar_t* section, const wchar_t* name, bool value)
{
    return WriteSettingString(section, name, value ? L"1" : L"0");
}

bool DeleteSettingValue(const wchar_t* section, const wchar_t* name)
{
    wchar_t path[MAX_PATH];
    FormatSectionKeyPath(path, section);
    return DeleteValueOrTwin(HKEY_CURRENT_USER, path, name);
}

bool SettingExists(const wchar_t* section, const wchar_t* name)
{
    wchar_t path[MAX_PATH];
    FormatSectionKeyPath(path, section);
    return ValueExists(HKEY_CURRENT_USER, path, name);
}

bool DeleteSettingsSection(const wchar_t* section)
{
    // An empty section name would name the whole settings tree: that is never one section.
    if (!section || !section[0])
        return false;
    wchar_t path[MAX_PATH];
    FormatSectionKeyPath(path, section);
    return DeleteRegistryTree(HKEY_CURRENT_USER, path);
}

// ---- Machine-wide settings ----

bool ReadMachineSettingString(const wchar_t* section, const wchar_t* name, const wchar_t* defaultText, wchar_t* out)
{
    wchar_t path[MAX_PATH];
    FormatSectionKeyPath(path, section);
    return ReadRegistryString(out, HKEY_LOCAL_MACHINE, path, name, defaultText);
}

bool WriteMachineSettingString(const wchar_t* section, const wchar_t* name, const wchar_t* text)
{
    wchar_t path[MAX_PATH];
    FormatSectionKeyPath(path, section);
    return WriteRegistryString(HKEY_LOCAL_MACHINE, path, name, text);
}

bool DeleteMachineSettingValue(const wchar_t* section, const wchar_t* name)
{
    wchar_t path[MAX_PATH];
    FormatSectionKeyPath(path, section);
    return DeleteValueOrTwin(HKEY_LOCAL_MACHINE, path, name);
}

bool SchedulerValueExists(const wchar_t* name)
{
    wchar_t path[MAX_PATH];
    FormatSectionKeyPath(path, L"Scheduler");
    return ValueExists(HKEY_LOCAL_MACHINE, path, name);
}

bool WriteRelatedRuns(int count)
{
    wchar_t text[16];
    FormatDecimal(text, 16, count);
    return WriteMachineSettingString(L"Settings", L"RelatedRuns", text);
}

int ReadRelatedRuns()
{
    wchar_t path[MAX_PATH];
    FormatSectionKeyPath(path, L"Settings");
    return ReadIntValue(HKEY_LOCAL_MACHINE, path, L"RelatedRuns", 0);
}

void SetMachineSettingsKeyAccess()
{
    HKEY key;
    if (RegCreateKeyExW(HKEY_LOCAL_MACHINE, settingsRoot, 0, nullptr, REG_OPTION_NON_VOLATILE, READ_CONTROL | WRITE_DAC,
                        nullptr, &key, nullptr) != ERROR_SUCCESS)
        return;
    // Keep the key's own entries (administrators, the system) and add one that lets the built-in
    // Users group read and write values and subkeys; nobody gains the right to change owner or
    // permissions through it.
    PACL oldDacl = nullptr;
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    if (GetSecurityInfo(key, SE_REGISTRY_KEY, DACL_SECURITY_INFORMATION, nullptr, nullptr, &oldDacl, nullptr,
                        &descriptor) == ERROR_SUCCESS) {
        SID_IDENTIFIER_AUTHORITY ntAuthority = SECURITY_NT_AUTHORITY;
        PSID users = nullptr;
        if (AllocateAndInitializeSid(&ntAuthority, 2, SECURITY_BUILTIN_DOMAIN_RID, DOMAIN_ALIAS_RID_USERS, 0, 0, 0, 0,
                                     0, 0, &users)) {
            EXPLICIT_ACCESSW access = {};
            access.grfAccessPermissions = KEY_READ | KEY_SET_VALUE | KEY_CREATE_SUB_KEY | DELETE;
            access.grfAccessMode = GRANT_ACCESS;
            access.grfInheritance = OBJECT_INHERIT_ACE | CONTAINER_INHERIT_ACE;
            access.Trustee.TrusteeForm = TRUSTEE_IS_SID;
            access.Trustee.TrusteeType = TRUSTEE_IS_GROUP;
            access.Trustee.ptstrName = static_cast<LPWSTR>(users);
            PACL newDacl = nullptr;
            if (SetEntriesInAclW(1, &access, oldDacl, &newDacl) == ERROR_SUCCESS) {
                SECURITY_DESCRIPTOR updated;
                if (InitializeSecurityDescriptor(&updated, SECURITY_DESCRIPTOR_REVISION) &&
                    SetSecurityDescriptorDacl(&updated, TRUE, newDacl, FALSE))
                    RegSetKeySecurity(key, DACL_SECURITY_INFORMATION, &updated);
                LocalFree(newDacl);
            }
            FreeSid(users);
        }
        LocalFree(descriptor);
    }
    RegCloseKey(key);
}

// ---- Registry locations ----

void RegistryLocation::Copy(const RegistryLocation& other)
{
    root = other.root;
    CopyToBufferW(name, other.name, MAX_PATH);
    CopyToBufferW(path, other.path, MAX_PATH);
}

RegistryLocation RegistryLocation::MakeChild(const wchar_t* childName) const
{
    RegistryLocation child;
    child.root = root;
    CopyToBufferW(child.name, childName, MAX_PATH);
    JoinKeyPath(child.path, path, childName);
    return child;
}

bool RegistryLocation::ChildExists(const wchar_t* childName) const
{
    wchar_t childPath[MAX_PATH];
    JoinKeyPath(childPath, path, childName);
    return RegistryKeyExists(root, childPath);
}

bool RegistryLocation::ReadString(const wchar_t* valueName, wchar_t* out) const
{
    return ReadRegistryString(out, root, path, valueName, L"");
}

int RegistryLocation::ReadInt(const wchar_t* valueName) const
{
    return ReadIntValue(root, path, valueName, 0);
}

bool RegistryLocation::WriteInt(const wchar_t* valueName, int value) const
{
    wchar_t text[16];
    FormatDecimal(text, 16, value);
    return WriteRegistryString(root, path, valueName, text);
}

bool RegistryLocation::CreateNumberedChild(RegistryLocation& out) const
{
    for (int n = 1; n > 0; ++n) {
        wchar_t childName[16];
        FormatDecimal(childName, 16, n);
        RegistryLocation child = MakeChild(childName);
        HKEY key;
        DWORD disposition = 0;
        // A key that cannot be created ends the search instead of trying the next number for ever.
        if (RegCreateKeyExW(root, child.path, 0, const_cast<wchar_t*>(L""), REG_OPTION_NON_VOLATILE, KEY_SET_VALUE,
                            nullptr, &key, &disposition) != ERROR_SUCCESS)
            return false;
        RegCloseKey(key);
        if (disposition == REG_CREATED_NEW_KEY) {
            out.Copy(child);
            return true;
        }
    }
    return false;
}

RegistryLocation MakeMachineSettingsLocation(const wchar_t* section)
{
    RegistryLocation location;
    location.root = HKEY_LOCAL_MACHINE;
    CopyToBufferW(location.name, section, MAX_PATH);
    FormatSectionKeyPath(location.path, section);
    return location;
}

RegistryLocation MakeCloudDriveCacheLocation()
{
    RegistryLocation location;
    location.root = HKEY_CURRENT_USER;
    CopyToBufferW(location.name, L"GoogleDriveAuthCache", MAX_PATH);
    FormatSectionKeyPath(location.path, L"GoogleDriveAuthCache");
    return location;
}

RegistrySubkeyEnumerator::RegistrySubkeyEnumerator(const RegistryLocation& parentLocation)
{
    m_parent.Copy(parentLocation);
    if (RegOpenKeyExW(m_parent.root, m_parent.path, 0, KEY_ENUMERATE_SUB_KEYS, &m_key) != ERROR_SUCCESS) {
        m_key = nullptr;
        return;
    }
    Step();
}

RegistrySubkeyEnumerator::~RegistrySubkeyEnumerator()
{
    if (m_key)
        RegCloseKey(m_key);
}

void RegistrySubkeyEnumerator::Next()
{
    if (m_valid)
        Step();
}

void RegistrySubkeyEnumerator::Step()
{
    wchar_t childName[MAX_PATH];
    m_valid = m_key && RegEnumKeyW(m_key, m_index, childName, MAX_PATH) == ERROR_SUCCESS;
    if (!m_valid)
        return;
    ++m_index;
    m_current = m_parent.MakeChild(childName);
}

// ---- Other programs of the maker ----

bool IsProductInstalled(const wchar_t* productName, bool currentRootOnly)
{
    const wchar_t* makerRoots[2] = {L"Software\\Qib Software", L"Software\\Qib Ferro Audio"};
    int rootCount = currentRootOnly ? 1 : 2;
    for (int i = 0; i < rootCount; ++i) {
        wchar_t path[MAX_PATH];
        CopyToBufferW(path, makerRoots[i], MAX_PATH);
        JoinKeyPath(path, path, productName);
        JoinKeyPath(path, path, L"Settings");
        if (RegistryKeyExists(HKEY_LOCAL_MACHINE, path) || RegistryKeyExists(HKEY_CURRENT_USER, path))
            return true;
    }
    return false;
}
