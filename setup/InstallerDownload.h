// Downloading and starting the installer of a new release of one of the maker's programs. The
// download is installable; until the component server's client is built the installed one downloads
// nothing and fails (2). Tests install fakes.
#pragma once

class LTaskContext;

// Downloads the installer baseName (such as "quorvelsetup") of productName, checks its signature and
// starts it. 0 done, 1 stopped, 2 failed.
using InstallerDownloadFunction = int (*)(LTaskContext& task, const wchar_t* baseName, const wchar_t* productName);
int DownloadAndRunInstaller(LTaskContext& task, const wchar_t* baseName, const wchar_t* productName);
// Installs the download; null puts the stand-in back. Returns the one installed before.
InstallerDownloadFunction SetInstallerDownloadFunction(InstallerDownloadFunction download);

// The referral look-up of an installation: asks the maker's referral service for path and query (8-bit text)
// and hands back the reply's body and HTTP status. 0 when a reply came, else the transport's error.
// The stand-in sends nothing (2).
class LByteString;
using ReferralFetchFunction = int (*)(const char* query, LByteString& body, int& status);
int FetchReferralReply(const char* query, LByteString& body, int& status);
ReferralFetchFunction SetReferralFetchFunction(ReferralFetchFunction fetch);
