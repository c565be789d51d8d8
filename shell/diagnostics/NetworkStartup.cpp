#include "shell/diagnostics/NetworkStartup.h"

#include "shell/diagnostics/WebPages.h"

#include "foundation/text/LByteString.h"
#include "foundation/threads/LNullTaskContext.h"
#include "foundation/text/TextHelpers.h"
#include "net/EmailSettingsDialog.h"
#include "net/MailAccounts.h"
#include "net/NetTransport.h"
#include "panels/EmailImageDialog.h"
#include "shell/launcher/SuiteLauncher.h"
#include "setup/InstallerDownload.h"

#include <windows.h>

namespace {

// The referral answer is a short list of values.
constexpr uint32_t kReferralReplyBytes = 16384;

// The address of the default mail program's account, for the suite launcher's search.
void DefaultMailAddress(wchar_t* out, int capacity)
{
    wchar_t server[260];
    wchar_t address[260];
    out[0] = 0;
    if (capacity > 0 && FindDefaultMailAccount(server, address))
        CopyToBufferW(out, address, static_cast<uint32_t>(capacity));
}

} // namespace

int FetchReferralOverHttps(const char* query, LByteString& body, int& status)
{
    char host[260] = {};
    WideCharToMultiByte(CP_UTF8, 0, MakerSiteHost(MakerSite::Referral), -1, host, 259, nullptr, nullptr);
    LByteString url;
    url.SetFormatted("https://%s%s", host, query ? query : "/");
    LNullTaskContext quiet;
    return FetchUrlText(quiet, url.Text(), kReferralReplyBytes, 20000, body, status);
}

void InstallNetworkTransport()
{
    InstallNetTransport();
    SetReferralFetchFunction(&FetchReferralOverHttps);
    // "Email Settings..." opens the mail settings; the suite's search knows the mail program's address.
    SetEmailSettingsOpener(EmailSettingsDialog);
    SuiteLaunchFunctions launch = {};
    launch.mailAddress = DefaultMailAddress;
    SetSuiteLaunchFunctions(&launch);
}
