#include "shell/diagnostics/NetworkStartup.h"

#include "shell/diagnostics/WebPages.h"

#include "foundation/text/LByteString.h"
#include "foundation/threads/LNullTaskContext.h"
#include "net/NetTransport.h"
#include "setup/InstallerDownload.h"

#include <windows.h>

namespace {

// The referral answer is a short list of values.
constexpr uint32_t kReferralReplyBytes = 16384;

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
}
