#include "net/DefaultBrowser.h"

#include "foundation/settings/LSettings.h"

#include <cwchar>
#include <cwctype>

namespace {

constexpr wchar_t kHttpCommand[] = L"http\\shell\\open\\command";

// The default value of a key of HKEY_CLASSES_ROOT; empty when it is missing.
void ReadClassesDefault(const wchar_t* path, wchar_t* out)
{
    ReadRegistryString(out, HKEY_CLASSES_ROOT, path, L"", L"");
}

} // namespace

bool IsInternetExplorerVersionAtLeast(int major)
{
    constexpr wchar_t kKey[] = L"Software\\Microsoft\\Internet Explorer";
    wchar_t version[260] = {};
    ReadRegistryString(version, HKEY_LOCAL_MACHINE, kKey, L"svcVersion", L"");
    if (!version[0])
        ReadRegistryString(version, HKEY_LOCAL_MACHINE, kKey, L"Version", L"");
    if (!version[0])
        return false;
    // The major version is the decimal number before the first ".".
    long installed = 0;
    for (const wchar_t* at = version; *at >= L'0' && *at <= L'9' && installed < 100000; ++at)
        installed = installed * 10 + (*at - L'0');
    return installed >= major;
}

DefaultBrowserKind GetDefaultBrowserKind()
{
    wchar_t progId[260] = {};
    ReadRegistryString(progId, HKEY_CURRENT_USER,
                       L"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\FileExts\\.html\\UserChoice",
                       L"Progid", L"");
    wchar_t command[260] = {};
    if (progId[0]) {
        wchar_t path[300];
        swprintf(path, 300, L"%ls\\shell\\open", progId);
        wchar_t package[260] = {};
        ReadRegistryString(package, HKEY_CLASSES_ROOT, path, L"PackageId", L"");
        if (wcsstr(package, L"MicrosoftEdge"))
            return kBrowserEdge;
        swprintf(path, 300, L"%ls\\shell\\open\\command", progId);
        ReadClassesDefault(path, command);
    }
    if (!command[0])
        ReadClassesDefault(kHttpCommand, command);
    if (!command[0])
        return kBrowserUnknown;
    for (wchar_t* at = command; *at; ++at)
        *at = static_cast<wchar_t>(towlower(*at));
    if (wcsstr(command, L"iexplore.exe") || wcsstr(command, L"iexplorer.exe"))
        return kBrowserInternetExplorer;
    if (wcsstr(command, L"firefox.exe"))
        return kBrowserFirefox;
    if (wcsstr(command, L"chrome.exe"))
        return kBrowserChrome;
    return kBrowserOther;
}
