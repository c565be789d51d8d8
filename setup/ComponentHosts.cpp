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

bool IsHostNameText(const wchar_t* text)
{
    if (!text || !text[0])
        return false;
    for (const wchar_t* c = text; *c; ++c)
        if (!IsHostCharacter(*c))
            return false;
    return true;
}

void ReadComponentHost(ComponentHost which, char* host)
{
    const wchar_t* builtIn = L"www.qibsoftware.com";
    const wchar_t* setting = L"ComponentWebHost";
    if (which == ComponentHost::Versions) {
        builtIn = L"versions.qibsoftware.com";
        setting = L"ComponentVersionHost";
    } else if (which == ComponentHost::Second) {
        builtIn = L"www.quorvel.com";
        setting = L"SecondWebHost";
    }
    wchar_t stored[260] = {};
    ReadSettingString(L"Services", setting, L"", stored);
    WideToUtf8(IsHostNameText(stored) ? stored : builtIn, host, 260);
}

namespace {

void ReadWideHost(ComponentHost which, wchar_t* out)
{
    char host[260];
    ReadComponentHost(which, host);
    Utf8ToWide(host, out, 260);
}

} // namespace

void FormatInstallerWebAddress(wchar_t* out, const wchar_t* installerName)
{
    wchar_t host[260];
    ReadWideHost(ComponentHost::Web, host);
    FormatToBuffer(out, L"https://%s/components/%s.exe", host, installerName);
}

void FormatMakerPageAddress(wchar_t* out, const wchar_t* pagePath)
{
    const bool web = pagePath && pagePath[0] == L'+';
    wchar_t host[260];
    ReadWideHost(web ? ComponentHost::Web : ComponentHost::Second, host);
    FormatToBuffer(out, L"https://%s/%s.html", host, pagePath ? pagePath + (web ? 1 : 0) : L"");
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
