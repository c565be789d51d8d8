#include "shell/launcher/SuiteUsage.h"

#include "foundation/settings/LSettings.h"
#include "foundation/text/LString.h"
#include "foundation/web/UrlEncoding.h"
#include "shell/launcher/SuiteCatalogue.h"

#include <cstdio>
#include <cstdlib>
#include <cwchar>
#include <string>

namespace {

constexpr const wchar_t* kLinksSection = L"SuiteUsage\\Links";

std::wstring LinkSection(const wchar_t* name)
{
    return std::wstring(kLinksSection) + L"\\" + name;
}

// The names of the sub-keys of "SuiteUsage\Links".
std::vector<std::wstring> LinkNames()
{
    std::vector<std::wstring> names;
    wchar_t path[600];
    FormatSectionKeyPath(path, kLinksSection);
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, path, 0, KEY_READ, &key) != ERROR_SUCCESS)
        return names;
    wchar_t name[256];
    for (DWORD index = 0;; ++index) {
        DWORD length = 256;
        if (RegEnumKeyExW(key, index, name, &length, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS)
            break;
        names.push_back(name);
    }
    RegCloseKey(key);
    return names;
}

void AppendUtf8(std::string& out, const wchar_t* text)
{
    char bytes[1024];
    const int written = WideCharToMultiByte(CP_UTF8, 0, text, -1, bytes, sizeof(bytes), nullptr, nullptr);
    if (written > 1)
        out.append(bytes, static_cast<size_t>(written - 1));
}

void AppendEncoded(std::string& out, const std::wstring& text)
{
    LString encoded;
    UrlEncodeToString(encoded, text.c_str());
    AppendUtf8(out, encoded.Text());
}

} // namespace

void RecordSuiteTaskUse(const wchar_t* programKey, const wchar_t* category, const wchar_t* taskText, bool installed)
{
    const wchar_t* counter = installed ? L"ar" : L"ai";
    WriteSettingInt(L"SuiteUsage", counter, ReadSettingInt(L"SuiteUsage", counter, 0) + 1);
    const std::vector<std::wstring> names = LinkNames();
    for (const std::wstring& name : names) {
        const std::wstring section = LinkSection(name.c_str());
        wchar_t key[260] = {};
        wchar_t type[260] = {};
        wchar_t task[260] = {};
        ReadSettingString(section.c_str(), L"lk", L"", key);
        ReadSettingString(section.c_str(), L"lt", L"", type);
        ReadSettingString(section.c_str(), L"lf", L"", task);
        if (wcscmp(key, programKey) == 0 && wcscmp(type, category) == 0 && wcscmp(task, taskText) == 0) {
            WriteSettingInt(section.c_str(), L"lc", ReadSettingInt(section.c_str(), L"lc", 0) + 1);
            return;
        }
    }
    for (int number = 1;; ++number) {
        const std::wstring name = std::to_wstring(number);
        bool taken = false;
        for (const std::wstring& existing : names)
            taken = taken || existing == name;
        if (taken)
            continue;
        const std::wstring section = LinkSection(name.c_str());
        WriteSettingString(section.c_str(), L"lk", programKey);
        WriteSettingString(section.c_str(), L"lt", category);
        WriteSettingString(section.c_str(), L"lf", taskText);
        WriteSettingInt(section.c_str(), L"lc", 1);
        return;
    }
}

int AppendSuiteUsageFields(char* buffer)
{
    std::string out;
    const std::vector<std::wstring> names = LinkNames();
    if (!names.empty()) {
        const std::wstring section = LinkSection(names[static_cast<size_t>(rand()) % names.size()].c_str());
        wchar_t key[260] = {};
        wchar_t type[260] = {};
        wchar_t task[260] = {};
        ReadSettingString(section.c_str(), L"lk", L"", key);
        ReadSettingString(section.c_str(), L"lt", L"", type);
        ReadSettingString(section.c_str(), L"lf", L"", task);
        std::wstring compact;
        for (const wchar_t* p = task; *p; ++p)
            if (*p != L' ')
                compact.push_back(*p);
        out += "lk=";
        AppendUtf8(out, key);
        out += "&lt=";
        AppendEncoded(out, std::wstring(type).substr(0, 2));
        out += "&lf=";
        AppendEncoded(out, compact.substr(0, 12));
        out += "&lc=" + std::to_string(ReadSettingInt(section.c_str(), L"lc", 0)) + "&";
    }
    out += "dt=";
    AppendEncoded(out, std::wstring(kOwnSuiteCategory).substr(0, 2));
    const wchar_t* const counters[] = {L"oi", L"oe", L"os", L"ai", L"ar"};
    for (const wchar_t* counter : counters) {
        out += "&";
        AppendUtf8(out, counter);
        out += "=" + std::to_string(ReadSettingInt(L"SuiteUsage", counter, 0));
    }
    if (out.size() > static_cast<size_t>(kSuiteUsageFieldsCapacity - 1))
        out.resize(static_cast<size_t>(kSuiteUsageFieldsCapacity - 1));
    memcpy(buffer, out.data(), out.size());
    buffer[out.size()] = 0;
    return static_cast<int>(out.size());
}

void AddSuiteOpenSeconds(int seconds)
{
    WriteSettingInt(L"SuiteUsage", L"os", ReadSettingInt(L"SuiteUsage", L"os", 0) + seconds);
}
