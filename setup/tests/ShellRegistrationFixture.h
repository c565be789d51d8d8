// What the shell-registration tests share: Windows versions other than Wine's own answer, registry
// read-back, and a fixture that puts back every class key and per-user choice the program's
// registration may touch, so that each test starts from the prefix's own associations.
#pragma once

#include "foundation/system/WindowsVersion.h"
#include "setup/FileTypes.h"
#include "testsupport/SettingsTestRoot.h"

#include <gtest/gtest.h>
#include <windows.h>
#include <shlwapi.h>

#include <string>
#include <vector>

namespace shellreg {

inline DWORD& FakeBuild()
{
    static DWORD build = 19045;
    return build;
}

inline bool GetTenVersion(OSVERSIONINFOEXW& info)
{
    info.dwMajorVersion = 10;
    info.dwMinorVersion = 0;
    info.dwBuildNumber = FakeBuild();
    return true;
}

inline bool VerifyTen(uint32_t major, uint32_t minor, uint16_t, uint16_t)
{
    return major < 10 || (major == 10 && minor == 0);
}

inline bool NoText(const wchar_t*, wchar_t*, uint32_t)
{
    return false;
}

inline bool NotWine()
{
    return false;
}

// Windows 10 (build 19045) or Windows 11 (build 22631) while the scope lives.
class WindowsVersionScope {
public:
    explicit WindowsVersionScope(bool windows11)
    {
        FakeBuild() = windows11 ? 22631 : 19045;
        SetOsVersionSourceForTesting(&m_source);
    }
    ~WindowsVersionScope() { SetOsVersionSourceForTesting(nullptr); }
    WindowsVersionScope(const WindowsVersionScope&) = delete;
    WindowsVersionScope& operator=(const WindowsVersionScope&) = delete;

private:
    OsVersionSource m_source = {GetTenVersion, VerifyTen, NoText, NotWine};
};

// A value as text ("" for REG_NONE); false when the key or value is missing.
inline bool ReadValue(HKEY root, const std::wstring& path, const wchar_t* name, std::wstring* text = nullptr,
                      DWORD* type = nullptr)
{
    HKEY key;
    if (RegOpenKeyExW(root, path.c_str(), 0, KEY_QUERY_VALUE | KEY_WOW64_64KEY, &key) != ERROR_SUCCESS)
        return false;
    wchar_t buffer[1024] = {};
    DWORD bytes = sizeof(buffer) - sizeof(wchar_t);
    DWORD valueType = 0;
    const LONG result = RegQueryValueExW(key, name, nullptr, &valueType, reinterpret_cast<BYTE*>(buffer), &bytes);
    RegCloseKey(key);
    if (result != ERROR_SUCCESS)
        return false;
    if (text)
        *text = valueType == REG_SZ ? buffer : L"";
    if (type)
        *type = valueType;
    return true;
}

inline std::wstring Text(HKEY root, const std::wstring& path, const wchar_t* name = L"")
{
    std::wstring text;
    ReadValue(root, path, name, &text);
    return text;
}

inline bool KeyExists(HKEY root, const std::wstring& path)
{
    HKEY key;
    if (RegOpenKeyExW(root, path.c_str(), 0, KEY_QUERY_VALUE | KEY_WOW64_64KEY, &key) != ERROR_SUCCESS)
        return false;
    RegCloseKey(key);
    return true;
}

inline void SetText(HKEY root, const std::wstring& path, const wchar_t* name, const std::wstring& text)
{
    SHSetValueW(root, path.c_str(), name, REG_SZ, text.c_str(), static_cast<DWORD>((text.size() + 1) * 2));
}

inline const wchar_t* FileExtsPath()
{
    return L"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\FileExts\\";
}

// The extensions of the "Edit with" list, ".qvl" first.
inline std::vector<std::wstring> EditWithExtensionList()
{
    std::vector<std::wstring> list;
    std::wstring item;
    for (const wchar_t* c = kEditWithExtensions;; ++c) {
        if (*c == L',' || *c == 0) {
            if (!item.empty())
                list.push_back(item);
            item.clear();
            if (!*c)
                break;
        } else if (*c != L' ') {
            item += *c;
        }
    }
    return list;
}

// A key with its values and subkeys, read into memory and written back whole.
struct KeySnapshot {
    struct Value {
        std::wstring name;
        DWORD type;
        std::vector<BYTE> data;
    };
    std::vector<Value> values;
    std::vector<std::pair<std::wstring, KeySnapshot>> children;

    // False when the key does not exist.
    bool Take(HKEY root, const std::wstring& path)
    {
        HKEY key;
        if (RegOpenKeyExW(root, path.c_str(), 0, KEY_READ | KEY_WOW64_64KEY, &key) != ERROR_SUCCESS)
            return false;
        for (DWORD index = 0;; ++index) {
            wchar_t name[16384];
            DWORD nameChars = 16384;
            DWORD type = 0;
            DWORD bytes = 0;
            if (RegEnumValueW(key, index, name, &nameChars, nullptr, &type, nullptr, &bytes) != ERROR_SUCCESS)
                break;
            Value value{name, type, std::vector<BYTE>(bytes)};
            nameChars = 16384;
            RegEnumValueW(key, index, name, &nameChars, nullptr, &type, value.data.data(), &bytes);
            values.push_back(value);
        }
        wchar_t child[MAX_PATH];
        for (DWORD index = 0; RegEnumKeyW(key, index, child, MAX_PATH) == ERROR_SUCCESS; ++index) {
            KeySnapshot snapshot;
            if (snapshot.Take(root, path + L"\\" + child))
                children.emplace_back(child, snapshot);
        }
        RegCloseKey(key);
        return true;
    }

    void Put(HKEY root, const std::wstring& path) const
    {
        HKEY key;
        if (RegCreateKeyExW(root, path.c_str(), 0, nullptr, 0, KEY_WRITE | KEY_WOW64_64KEY, nullptr, &key, nullptr) !=
            ERROR_SUCCESS)
            return;
        for (const Value& value : values)
            RegSetValueExW(key, value.name.c_str(), 0, value.type, value.data.data(),
                           static_cast<DWORD>(value.data.size()));
        RegCloseKey(key);
        for (const auto& child : children)
            child.second.Put(root, path + L"\\" + child.first);
    }
};

struct SavedKey {
    HKEY root;
    std::wstring path;
    bool existed;
    KeySnapshot snapshot;
};

class ShellRegistrationFixture : public SettingsTestRoot {
protected:
    void SetUp() override
    {
        SettingsTestRoot::SetUp();
        for (const std::wstring& extension : EditWithExtensionList()) {
            for (HKEY root : {HKEY_LOCAL_MACHINE, HKEY_CURRENT_USER}) {
                Save(root, L"Software\\Classes\\" + extension);
                Save(root, L"Software\\Classes\\Qib.Quorvel" + extension);
                Save(root, L"Software\\Classes\\SystemFileAssociations\\" + extension);
            }
            Save(HKEY_CURRENT_USER, std::wstring(FileExtsPath()) + extension);
        }
        for (const wchar_t* name :
             {L"pngfile", L"jpegfile", L"giffile", L"x3ffile", L"Other.Viewer.qvl", L"Later.Viewer.qvl"})
            for (HKEY root : {HKEY_LOCAL_MACHINE, HKEY_CURRENT_USER})
                Save(root, std::wstring(L"Software\\Classes\\") + name);
        for (HKEY root : {HKEY_LOCAL_MACHINE, HKEY_CURRENT_USER}) {
            Save(root, L"Software\\Classes\\Applications\\quorvel.exe");
            Save(root, L"Software\\RegisteredApplications");
        }
        SetUserIsAdminForTesting([] { return true; });
    }

    void TearDown() override
    {
        SetUserIsAdminForTesting(nullptr);
        for (auto it = m_saved.rbegin(); it != m_saved.rend(); ++it) {
            SHDeleteKeyW(it->root, it->path.c_str());
            if (it->existed)
                it->snapshot.Put(it->root, it->path);
        }
        SettingsTestRoot::TearDown();
    }

    // A machine-wide installation.
    void InstallMachineWide() { WriteSettingString(L"Settings", L"InstalledByAdmin", L"1"); }

private:
    void Save(HKEY root, const std::wstring& path)
    {
        SavedKey saved{root, path, false, {}};
        saved.existed = saved.snapshot.Take(root, path);
        m_saved.push_back(saved);
    }

    std::vector<SavedKey> m_saved;
};

} // namespace shellreg
