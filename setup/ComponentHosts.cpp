#include "setup/ComponentHosts.h"

#include <cwchar>

#include "foundation/settings/LSettings.h"
#include "foundation/text/LFormat.h"
#include "foundation/text/StringConvert.h"
#include "foundation/text/TextHelpers.h"

namespace {

bool IsHostCharacter(wchar_t c)
{
    return (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z') || (c >= L'0' && c <= L'9') || c == L'.' || c == L'-' ||
           c == L':';
}

} // namespace

void ReadComponentHost(ComponentHost which, char* host)
{
    const bool versions = which == ComponentHost::Versions;
    const wchar_t* builtIn = versions ? L"versions.qibsoftware.com" : L"www.qibsoftware.com";
    wchar_t stored[260] = {};
    ReadSettingString(L"Services", versions ? L"ComponentVersionHost" : L"ComponentWebHost", L"", stored);
    bool usable = stored[0] != 0;
    for (const wchar_t* c = stored; *c && usable; ++c)
        usable = IsHostCharacter(*c);
    WideToUtf8(usable ? stored : builtIn, host, 260);
}

void FormatInstallerWebAddress(wchar_t* out, const wchar_t* installerName)
{
    char host[260];
    ReadComponentHost(ComponentHost::Web, host);
    wchar_t wideHost[260];
    Utf8ToWide(host, wideHost, 260);
    FormatToBuffer(out, L"https://%s/components/%s.exe", wideHost, installerName);
}

bool IsSafeInstallerName(const wchar_t* name)
{
    if (!name || !name[0] || name[0] == L'.')
        return false;
    size_t length = 0;
    for (const wchar_t* c = name; *c; ++c, ++length) {
        const bool ok = (*c >= L'a' && *c <= L'z') || (*c >= L'A' && *c <= L'Z') || (*c >= L'0' && *c <= L'9') ||
                        *c == L'_' || *c == L'-' || *c == L'.';
        if (!ok || length >= 100)
            return false;
    }
    return true;
}
