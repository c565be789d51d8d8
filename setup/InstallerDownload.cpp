#include "setup/InstallerDownload.h"

#include <atomic>

#include "setup/InstallerRun.h"

namespace {

int DownloadProgram(LTaskContext& task, const wchar_t* baseName, const wchar_t* productName, const wchar_t* tag,
                    bool quiet)
{
    return DownloadAndRunProgramInstaller(task, L"", baseName, productName, false, tag, quiet);
}

int FetchNothing(const char*, LByteString&, int& status)
{
    status = 0;
    return 2;
}

std::atomic<InstallerDownloadFunction> g_download{&DownloadProgram};
std::atomic<ReferralFetchFunction> g_referral{&FetchNothing};

} // namespace

int DownloadAndRunInstaller(LTaskContext& task, const wchar_t* baseName, const wchar_t* productName, const wchar_t* tag,
                            bool quiet)
{
    return g_download.load()(task, baseName, productName, tag, quiet);
}

InstallerDownloadFunction SetInstallerDownloadFunction(InstallerDownloadFunction download)
{
    return g_download.exchange(download ? download : &DownloadProgram);
}

int FetchReferralReply(const char* query, LByteString& body, int& status)
{
    return g_referral.load()(query, body, status);
}

ReferralFetchFunction SetReferralFetchFunction(ReferralFetchFunction fetch)
{
    return g_referral.exchange(fetch ? fetch : &FetchNothing);
}
