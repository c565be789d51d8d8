#include "net/MailAccounts.h"

#include "foundation/files/TextFile.h"
#include "foundation/markup/LXmlNode.h"
#include "foundation/settings/LSettings.h"
#include "foundation/text/LByteString.h"
#include "foundation/text/TextHelpers.h"

#include <windows.h>
#include <shlobj.h>

#include <cstdio>
#include <cstring>
#include <cwchar>
#include <string>
#include <vector>

namespace {

constexpr const wchar_t* kDefaultsSection = L"Email";
constexpr const wchar_t* kOutlookSubKey = L"9375CFF0413111d3B88A00104B2A6676";
constexpr const wchar_t* kOutlookAccountList = L"{ED475418-B0D6-11D2-8C3B-00104B2A6676}";

// A registry text (REG_SZ, or the UTF-16 bytes Outlook stores as REG_BINARY) into 260 characters.
bool ReadRegistryText(HKEY root, const std::wstring& path, const wchar_t* name, wchar_t* out)
{
    out[0] = 0;
    BYTE data[520 + 2] = {};
    DWORD size = 520;
    DWORD type = 0;
    if (RegGetValueW(root, path.c_str(), name, RRF_RT_REG_SZ | RRF_RT_REG_BINARY | RRF_NOEXPAND, &type, data, &size) !=
        ERROR_SUCCESS)
        return false;
    data[size < 520 ? size : 520] = 0;
    data[(size < 520 ? size : 520) + 1] = 0;
    CopyToBufferW(out, reinterpret_cast<const wchar_t*>(data), 260);
    return out[0] != 0;
}

std::vector<std::wstring> SubKeys(HKEY root, const std::wstring& path)
{
    std::vector<std::wstring> names;
    HKEY key = nullptr;
    if (RegOpenKeyExW(root, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS)
        return names;
    wchar_t name[256];
    for (DWORD i = 0;; ++i) {
        DWORD length = 256;
        if (RegEnumKeyExW(key, i, name, &length, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS)
            break;
        names.push_back(name);
    }
    RegCloseKey(key);
    return names;
}

// The first account of a profile's list that has both a server and an address.
bool FirstCompleteOutlookAccount(const std::wstring& profileKey, wchar_t* server, wchar_t* address)
{
    const std::wstring listKey = profileKey + L"\\" + kOutlookSubKey;
    BYTE list[4096];
    DWORD size = sizeof(list);
    if (RegGetValueW(HKEY_CURRENT_USER, listKey.c_str(), kOutlookAccountList, RRF_RT_REG_BINARY, nullptr, list,
                     &size) != ERROR_SUCCESS)
        return false;
    for (DWORD at = 0; at + 4 <= size; at += 4) {
        uint32_t number = 0;
        std::memcpy(&number, list + at, 4);
        wchar_t account[16];
        swprintf(account, 16, L"%08x", number);
        const std::wstring accountKey = listKey + L"\\" + account;
        if (ReadRegistryText(HKEY_CURRENT_USER, accountKey, L"SMTP Server", server) &&
            ReadRegistryText(HKEY_CURRENT_USER, accountKey, L"Email", address))
            return true;
    }
    server[0] = 0;
    address[0] = 0;
    return false;
}

bool FindWindowsMailAccount(wchar_t* server, wchar_t* address)
{
    wchar_t account[260];
    if (!ReadRegistryText(HKEY_CURRENT_USER, L"software\\microsoft\\iam", L"Default Mail Account", account))
        return false;
    wchar_t local[MAX_PATH] = {};
    if (FAILED(SHGetFolderPathW(nullptr, CSIDL_LOCAL_APPDATA, nullptr, 0, local)))
        return false;
    const std::wstring path = std::wstring(local) + L"/microsoft/windows mail/local folders/" + account;
    LXmlNode document;
    wchar_t error[260];
    return document.LoadFromFile(path.c_str(), error) == 0 && ReadWindowsMailAccount(document, server, address);
}

bool FindOutlookExpressAccount(wchar_t* server, wchar_t* address)
{
    const std::wstring manager = L"Software\\Microsoft\\Internet Account Manager";
    wchar_t account[260];
    if (!ReadRegistryText(HKEY_CURRENT_USER, manager, L"Default Mail Account", account))
        CopyToBufferW(account, L"00000001", 260);
    const std::wstring key = manager + L"\\Accounts\\" + account;
    return ReadRegistryText(HKEY_CURRENT_USER, key, L"SMTP Email Address", address) &&
           ReadRegistryText(HKEY_CURRENT_USER, key, L"SMTP Server", server);
}

bool FindThunderbirdAccount(wchar_t* server, wchar_t* address)
{
    wchar_t roaming[MAX_PATH] = {};
    if (FAILED(SHGetFolderPathW(nullptr, CSIDL_APPDATA, nullptr, 0, roaming)))
        return false;
    const std::wstring folder = std::wstring(roaming) + L"\\Thunderbird";
    LByteString profiles;
    wchar_t profile[260];
    if (!ReadFileToByteString((folder + L"\\profiles.ini").c_str(), profiles) ||
        !ReadThunderbirdProfilePath(profiles.Text(), profile))
        return false;
    LByteString prefs;
    return ReadFileToByteString((folder + L"\\" + profile + L"\\prefs.js").c_str(), prefs) &&
           ReadThunderbirdAccount(prefs.Text(), server, address);
}

bool FindEudoraAccount(wchar_t* server, wchar_t* address)
{
    wchar_t program[260];
    if (!ReadRegistryText(HKEY_LOCAL_MACHINE, L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths\\Eudora.exe",
                          L"Path", program))
        return false;
    const std::wstring deudora = std::wstring(program) + L"\\deudora.ini";
    std::wstring ini;
    wchar_t text[260] = {};
    if (GetPrivateProfileIntW(L"Settings", L"UseAppData", 0, deudora.c_str()) != 0) {
        wchar_t roaming[MAX_PATH] = {};
        if (FAILED(SHGetFolderPathW(nullptr, CSIDL_APPDATA, nullptr, 0, roaming)))
            return false;
        ini = std::wstring(roaming) + L"\\Qualcomm\\Eudora\\eudora.ini";
    } else if (GetPrivateProfileStringW(L"Settings", L"DataFolder", L"", text, 260, deudora.c_str()) && text[0]) {
        ini = std::wstring(text) + L"\\eudora.ini";
    } else {
        return false;
    }
    GetPrivateProfileStringW(L"Settings", L"ReturnAddress", L"", address, 260, ini.c_str());
    GetPrivateProfileStringW(L"Settings", L"SMTPServer", L"", server, 260, ini.c_str());
    return server[0] != 0;
}

// The value of a preference of prefs.js into 260 bytes: the line whose text after its first quote is
// the key and a closing quote; the value follows after blanks, quotes and commas, up to the next quote.
bool FindPreference(const char* prefs, const std::string& key, std::string& value)
{
    value.clear();
    for (const char* line = prefs; line && *line;) {
        const char* end = std::strchr(line, '\n');
        const char* lineEnd = end ? end : line + std::strlen(line);
        const char* quote = static_cast<const char*>(std::memchr(line, '"', static_cast<size_t>(lineEnd - line)));
        if (quote && static_cast<size_t>(lineEnd - quote - 1) > key.size() &&
            std::strncmp(quote + 1, key.c_str(), key.size()) == 0 && quote[1 + key.size()] == '"') {
            const char* c = quote + 1 + key.size();
            while (c < lineEnd && (*c == ' ' || *c == '"' || *c == ',' || *c == '\t'))
                ++c;
            while (c < lineEnd && *c != '"' && value.size() < 259)
                value += *c++;
            return !value.empty();
        }
        line = end ? end + 1 : nullptr;
    }
    return false;
}

std::vector<std::string> SplitList(const std::string& list)
{
    std::vector<std::string> items;
    size_t start = 0;
    while (start <= list.size()) {
        size_t comma = list.find(',', start);
        if (comma == std::string::npos)
            comma = list.size();
        std::string item = list.substr(start, comma - start);
        while (!item.empty() && item.front() == ' ')
            item.erase(item.begin());
        while (!item.empty() && item.back() == ' ')
            item.pop_back();
        if (!item.empty())
            items.push_back(item);
        start = comma + 1;
    }
    return items;
}

void Utf8ToBuffer(const std::string& text, wchar_t* out)
{
    out[0] = 0;
    if (MultiByteToWideChar(CP_UTF8, 0, text.c_str(), -1, out, 260) <= 0)
        out[0] = 0;
    out[259] = 0;
}

} // namespace

bool ReadThunderbirdProfilePath(const char* profilesIni, wchar_t* path)
{
    path[0] = 0;
    if (!profilesIni)
        return false;
    std::string firstPath;
    std::string sectionPath;
    bool sectionDefault = false;
    bool inProfile = false;
    auto closeSection = [&]() {
        if (inProfile && !sectionPath.empty()) {
            if (sectionDefault) {
                firstPath = sectionPath;
                return true;
            }
            if (firstPath.empty())
                firstPath = sectionPath;
        }
        return false;
    };
    bool foundDefault = false;
    for (const char* line = profilesIni; line && *line && !foundDefault;) {
        const char* end = std::strchr(line, '\n');
        std::string text(line, end ? static_cast<size_t>(end - line) : std::strlen(line));
        line = end ? end + 1 : nullptr;
        while (!text.empty() && (text.back() == '\r' || text.back() == ' '))
            text.pop_back();
        if (!text.empty() && text[0] == '[') {
            foundDefault = closeSection();
            inProfile = text.rfind("[Profile", 0) == 0;
            sectionPath.clear();
            sectionDefault = false;
        } else if (text.rfind("Path=", 0) == 0) {
            sectionPath = text.substr(5);
        } else if (text.rfind("Default=", 0) == 0) {
            sectionDefault = std::atoi(text.c_str() + 8) != 0;
        }
    }
    if (!foundDefault)
        closeSection();
    if (firstPath.empty() || firstPath.size() > 259)
        return false;
    Utf8ToBuffer(firstPath, path);
    return path[0] != 0;
}

bool ReadThunderbirdAccount(const char* prefs, wchar_t* server, wchar_t* address)
{
    server[0] = 0;
    address[0] = 0;
    if (!prefs)
        return false;
    std::string accounts;
    if (!FindPreference(prefs, "mail.accountmanager.defaultaccount", accounts))
        return false;
    for (const std::string& account : SplitList(accounts)) {
        std::string identities;
        if (!FindPreference(prefs, "mail.account." + account + ".identities", identities))
            continue;
        for (const std::string& identity : SplitList(identities)) {
            std::string mail;
            if (!FindPreference(prefs, "mail.identity." + identity + ".useremail", mail))
                continue;
            std::string serverKey;
            if (!FindPreference(prefs, "mail.smtp.defaultserver", serverKey))
                FindPreference(prefs, "mail.identity." + identity + ".smtpServer", serverKey);
            std::string host;
            if (serverKey.empty() || !FindPreference(prefs, "mail.smtpserver." + serverKey + ".hostname", host))
                return false;
            Utf8ToBuffer(mail, address);
            Utf8ToBuffer(host, server);
            return address[0] && server[0];
        }
    }
    return false;
}

bool ReadWindowsMailAccount(const LXmlNode& document, wchar_t* server, wchar_t* address)
{
    server[0] = 0;
    address[0] = 0;
    const LXmlNode* account = document.FindChild(L"MessageAccount");
    if (!account)
        return false;
    const LXmlNode* host = account->FindChild(L"SMTP_Server");
    const LXmlNode* mail = account->FindChild(L"SMTP_Email_Address");
    if (!host || !mail)
        return false;
    CopyToBufferW(server, host->GetText(), 260);
    CopyToBufferW(address, mail->GetText(), 260);
    return server[0] && address[0];
}

bool FindOutlookAccount(wchar_t* server, wchar_t* address)
{
    server[0] = 0;
    address[0] = 0;
    // Office 15 and later keep their profiles under their version key: the newest with an account wins.
    int best = 0;
    for (const std::wstring& version : SubKeys(HKEY_CURRENT_USER, L"Software\\Microsoft\\Office")) {
        int number = 0;
        wchar_t tail[8] = {};
        if (swscanf(version.c_str(), L"%d.%1ls", &number, tail) != 2 || std::wcscmp(tail, L"0") != 0 ||
            version != std::to_wstring(number) + L".0" || number <= 14 || number <= best)
            continue;
        wchar_t foundServer[260];
        wchar_t foundAddress[260];
        if (FirstCompleteOutlookAccount(L"Software\\Microsoft\\Office\\" + version + L"\\Outlook\\Profiles\\Outlook",
                                        foundServer, foundAddress)) {
            best = number;
            CopyToBufferW(server, foundServer, 260);
            CopyToBufferW(address, foundAddress, 260);
        }
    }
    if (best)
        return true;
    const std::wstring profiles = L"Software\\Microsoft\\Windows NT\\CurrentVersion\\Windows Messaging Subsystem\\"
                                  L"Profiles";
    wchar_t profile[260];
    if (!ReadRegistryText(HKEY_CURRENT_USER, profiles, L"DefaultProfile", profile))
        CopyToBufferW(profile, L"Outlook", 260);
    return FirstCompleteOutlookAccount(profiles + L"\\" + profile, server, address);
}

bool IsOfficeIdentitySignedIn(wchar_t* address)
{
    address[0] = 0;
    const std::wstring office = L"Software\\Microsoft\\Office\\";
    for (const std::wstring& version : SubKeys(HKEY_CURRENT_USER, L"Software\\Microsoft\\Office")) {
        if (version.size() < 3 || version.compare(version.size() - 2, 2, L".0") != 0)
            continue;
        for (const std::wstring& profile :
             SubKeys(HKEY_CURRENT_USER, office + version + L"\\Common\\Identity\\Profiles")) {
            const std::wstring identity = office + version + L"\\Common\\Identity\\Identities\\" + profile;
            wchar_t text[260];
            if (ReadRegistryText(HKEY_CURRENT_USER, identity, L"ProfileUrl", text) &&
                ReadRegistryText(HKEY_CURRENT_USER, identity, L"ProviderId", text) &&
                ReadRegistryText(HKEY_CURRENT_USER, identity, L"SigninName", text)) {
                ReadRegistryText(HKEY_CURRENT_USER, identity, L"EmailAddress", address);
                return true;
            }
        }
    }
    return false;
}

bool FindDefaultMailAccount(wchar_t* server, wchar_t* address)
{
    server[0] = 0;
    address[0] = 0;
    wchar_t client[260];
    if (!ReadRegistryText(HKEY_CURRENT_USER, L"software\\clients\\mail", L"", client) &&
        !ReadRegistryText(HKEY_LOCAL_MACHINE, L"software\\clients\\mail", L"", client))
        return false;
    if (_wcsicmp(client, L"Windows Mail") == 0)
        return FindWindowsMailAccount(server, address);
    if (_wcsicmp(client, L"Outlook Express") == 0)
        return FindOutlookExpressAccount(server, address);
    if (_wcsicmp(client, L"Microsoft Outlook") == 0)
        return FindOutlookAccount(server, address);
    if (_wcsicmp(client, L"Mozilla Thunderbird") == 0)
        return FindThunderbirdAccount(server, address);
    if (_wcsicmp(client, L"Eudora") == 0)
        return FindEudoraAccount(server, address);
    return false;
}

void EnsureEmailDefaults()
{
    if (ReadSettingBool(kDefaultsSection, L"DefaultsSet", false))
        return;
    WriteSettingBool(kDefaultsSection, L"DefaultsSet", true);
    wchar_t server[260];
    wchar_t address[260];
    if (FindDefaultMailAccount(server, address)) {
        WriteSettingString(kDefaultsSection, L"MailSMTPHost", server);
        WriteSettingString(kDefaultsSection, L"ReplyToEmail", address);
    }
}
