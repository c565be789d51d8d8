// A settings tree of the test's own: every settings call of a test that uses this fixture goes to
// "Software\Qib Software\QuorvelTest-<process id>" (per user and machine-wide), which is removed before
// and after each test, so tests neither see each other's values nor touch the program's own.
#pragma once

#include "foundation/settings/LSettings.h"

#include <gtest/gtest.h>
#include <windows.h>
#include <shlwapi.h>
#include <stdio.h>
#include <string>

class SettingsTestRoot : public ::testing::Test {
protected:
    void SetUp() override
    {
        _snwprintf(root, MAX_PATH, L"Software\\Qib Software\\QuorvelTest-%lu", GetCurrentProcessId());
        root[MAX_PATH - 1] = 0;
        SetSettingsRootForTesting(root);
        RemoveTrees();
    }

    void TearDown() override
    {
        RemoveTrees();
        SetSettingsRootForTesting(nullptr);
    }

    std::wstring SectionPath(const wchar_t* section) const { return std::wstring(root) + L"\\" + section; }

    // Writes a raw value of any type and size, bypassing the settings functions.
    void WriteRaw(HKEY hive, const wchar_t* section, const wchar_t* name, DWORD type, const void* data, DWORD bytes)
    {
        HKEY key;
        ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyExW(hive, SectionPath(section).c_str(), 0, nullptr, 0, KEY_SET_VALUE,
                                                 nullptr, &key, nullptr));
        ASSERT_EQ(ERROR_SUCCESS, RegSetValueExW(key, name, 0, type, static_cast<const BYTE*>(data), bytes));
        RegCloseKey(key);
    }

    void WriteRawText(const wchar_t* section, const wchar_t* name, const std::wstring& text)
    {
        WriteRaw(HKEY_CURRENT_USER, section, name, REG_SZ, text.c_str(),
                 static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t)));
    }

    // The raw value: false when missing. type and size are filled when given.
    bool ReadRaw(HKEY hive, const wchar_t* section, const wchar_t* name, std::wstring* text = nullptr,
                 DWORD* type = nullptr, DWORD* bytes = nullptr)
    {
        HKEY key;
        if (RegOpenKeyExW(hive, SectionPath(section).c_str(), 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS)
            return false;
        wchar_t buffer[2048] = {};
        DWORD size = sizeof(buffer) - sizeof(wchar_t);
        DWORD valueType = 0;
        LONG result = RegQueryValueExW(key, name, nullptr, &valueType, reinterpret_cast<BYTE*>(buffer), &size);
        RegCloseKey(key);
        if (result != ERROR_SUCCESS)
            return false;
        if (text)
            *text = buffer;
        if (type)
            *type = valueType;
        if (bytes)
            *bytes = size;
        return true;
    }

    wchar_t root[MAX_PATH] = {};

private:
    void RemoveTrees()
    {
        SHDeleteKeyW(HKEY_CURRENT_USER, root);
        SHDeleteKeyW(HKEY_LOCAL_MACHINE, root);
    }
};
