#include "setup/InstallerDownload.h"

#include <atomic>

namespace {

int DownloadNothing(LTaskContext&, const wchar_t*, const wchar_t*)
{
    return 2;
}

int FetchNothing(const char*, LByteString&, int& status)
{
    status = 0;
    return 2;
}

std::atomic<InstallerDownloadFunction> g_download{&DownloadNothing};
std::atomic<ReferralFetchFunction> g_referral{&FetchNothing};

} // namespace

int DownloadAndRunInstaller(LTaskContext& task, const wchar_t* baseName, const wchar_t* productName)
{
    return g_download.load()(task, baseName, productName);
}

InstallerDownloadFunction SetInstallerDownloadFunction(InstallerDownloadFunction download)
{
    return g_download.exchange(download ? download : &DownloadNothing);
}

int FetchReferralReply(const char* query, LByteString& body, int& status)
{
    return g_referral.load()(query, body, status);
}

ReferralFetchFunction SetReferralFetchFunction(ReferralFetchFunction fetch)
{
    return g_referral.exchange(fetch ? fetch : &FetchNothing);
}
