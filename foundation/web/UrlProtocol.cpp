#include "foundation/web/UrlProtocol.h"

#include "foundation/settings/LSettings.h"
#include "foundation/text/LString.h"

bool RegisterUrlProtocol(HKEY root, const wchar_t* executablePath)
{
    const wchar_t* exe = executablePath ? executablePath : L"";
    LString icon;
    icon.SetFormatted(L"\"%s,1\"", exe);
    LString command;
    command.SetFormatted(L"\"%s\" \"%%1\"", exe);
    return WriteRegistryString(root, L"Software\\Classes\\qib.quorvel", nullptr, L"URL:Quorvel Protocol") &&
           WriteRegistryString(root, L"Software\\Classes\\qib.quorvel", L"URL Protocol", L"") &&
           WriteRegistryString(root, L"Software\\Classes\\qib.quorvel\\DefaultIcon", nullptr, icon.Text()) &&
           WriteRegistryString(root, L"Software\\Classes\\qib.quorvel\\shell\\open\\command", nullptr, command.Text());
}
