// The settings store: every persistent setting is a text value (REG_SZ) in one registry key per
// section under HKEY_CURRENT_USER "Software\Qib Software\Quorvel\<section>"; a few values live under
// the same path in HKEY_LOCAL_MACHINE. Nothing is cached: each call opens, reads or writes and closes.
#pragma once

#include <windows.h>

class LString;

// Per-user settings. Texts are read into 260-character buffers (259 characters and the terminator).
bool ReadSettingString(const wchar_t* section, const wchar_t* name, const wchar_t* defaultText, wchar_t* out);
bool ReadSettingLString(const wchar_t* section, const wchar_t* name, LString& out);
bool WriteSettingString(const wchar_t* section, const wchar_t* name, const wchar_t* text);
int ReadSettingInt(const wchar_t* section, const wchar_t* name, int defaultValue);
bool WriteSettingInt(const wchar_t* section, const wchar_t* name, int value);
bool ReadSettingBool(const wchar_t* section, const wchar_t* name, bool defaultValue);
bool WriteSettingBool(const wchar_t* section, const wchar_t* name, bool value);
bool DeleteSettingValue(const wchar_t* section, const wchar_t* name);
bool SettingExists(const wchar_t* section, const wchar_t* name);
bool DeleteSettingsSection(const wchar_t* section);

// Machine-wide settings: the same section paths under HKEY_LOCAL_MACHINE.
bool ReadMachineSettingString(const wchar_t* section, const wchar_t* name, const wchar_t* defaultText, wchar_t* out);
bool WriteMachineSettingString(const wchar_t* section, const wchar_t* name, const wchar_t* text);
bool DeleteMachineSettingValue(const wchar_t* section, const wchar_t* name);
bool SchedulerValueExists(const wchar_t* name);
bool WriteRelatedRuns(int count);
int ReadRelatedRuns();
// Lets every user of the machine write the machine-wide settings: the built-in Users group gets
// read and write rights on the program's HKEY_LOCAL_MACHINE key and its subkeys. Failures are ignored.
void SetMachineSettingsKeyAccess();

// The section key path "Software\Qib Software\Quorvel\<section>" into 260 characters.
void FormatSectionKeyPath(wchar_t* out, const wchar_t* section);
// The key path of the whole settings tree ("Software\Qib Software\Quorvel", or the tests' root) into
// 260 characters.
void FormatSettingsRootPath(wchar_t* out);
// Tests move the whole settings tree to a root of their own (a key path below HKEY_CURRENT_USER and
// HKEY_LOCAL_MACHINE); null puts back "Software\Qib Software\Quorvel".
void SetSettingsRootForTesting(const wchar_t* rootPath);

// Plain registry operations on any root and key path.
bool ReadRegistryString(wchar_t* out, HKEY root, const wchar_t* path, const wchar_t* name, const wchar_t* defaultText);
// True only when the key was created or opened and the value was set.
bool WriteRegistryString(HKEY root, const wchar_t* path, const wchar_t* name, const wchar_t* text);
bool DeleteRegistryValue(HKEY root, const wchar_t* path, const wchar_t* name);
bool RegistryKeyExists(HKEY root, const wchar_t* path);
bool RegistryKeyHasSubkeys(HKEY key); // closes the key it is given
bool DeleteRegistryTree(HKEY root, const wchar_t* path);
// The uninstall entry's "EstimatedSize" (kilobytes); true only when the key was created or opened and
// the value was set.
bool WriteUninstallEstimatedSize(HKEY root, DWORD sizeInKb);

// A registry key for code that walks its own subkeys: root, display name and the path below the root.
struct RegistryLocation {
    HKEY root = nullptr;
    wchar_t name[MAX_PATH] = {};
    wchar_t path[MAX_PATH] = {};

    void Copy(const RegistryLocation& other);
    RegistryLocation MakeChild(const wchar_t* childName) const;
    bool ChildExists(const wchar_t* childName) const;
    bool ReadString(const wchar_t* valueName, wchar_t* out) const;
    int ReadInt(const wchar_t* valueName) const;
    bool WriteInt(const wchar_t* valueName, int value) const;
    // Creates the first child "1", "2", ... that does not exist yet and returns it.
    bool CreateNumberedChild(RegistryLocation& out) const;
};

RegistryLocation MakeMachineSettingsLocation(const wchar_t* section);
RegistryLocation MakeCloudDriveCacheLocation();

// Steps through the direct subkeys of a location:
//   for (RegistrySubkeyEnumerator it(location); it.IsValid(); it.Next()) use(it.Current());
class RegistrySubkeyEnumerator {
public:
    explicit RegistrySubkeyEnumerator(const RegistryLocation& parent);
    ~RegistrySubkeyEnumerator();
    RegistrySubkeyEnumerator(const RegistrySubkeyEnumerator&) = delete;
    RegistrySubkeyEnumerator& operator=(const RegistrySubkeyEnumerator&) = delete;

    bool IsValid() const { return m_valid; }
    const RegistryLocation& Current() const { return m_current; }
    void Next();

private:
    void Step();

    RegistryLocation m_parent;
    RegistryLocation m_current;
    HKEY m_key = nullptr;
    DWORD m_index = 0;
    bool m_valid = false;
};

// Whether another program of the maker is installed ("Software\Qib Software\<product>\Settings");
// unless currentRootOnly, the root of older releases is tried as well.
bool IsProductInstalled(const wchar_t* productName, bool currentRootOnly);
