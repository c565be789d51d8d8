// Downloading and starting the installer of one of the maker's programs (a new release of this one
// included). The download is installable so that the shell's tests can record it; the default is
// DownloadAndRunProgramInstaller (setup/InstallerRun.h).
#pragma once

class LTaskContext;

// Downloads the installer baseName (such as "quorvelsetup") of productName, checks its signature,
// starts it with the installer tag ("vc" the program's update, "pn" a program a notification offers)
// and the quiet flag, and waits for the product's settings key. 0 done, 1 stopped, 2 failed.
using InstallerDownloadFunction = int (*)(LTaskContext& task, const wchar_t* baseName, const wchar_t* productName,
                                          const wchar_t* tag, bool quiet);
int DownloadAndRunInstaller(LTaskContext& task, const wchar_t* baseName, const wchar_t* productName, const wchar_t* tag,
                            bool quiet);
// Installs the download; null puts the real one back. Returns the one installed before.
InstallerDownloadFunction SetInstallerDownloadFunction(InstallerDownloadFunction download);

// The referral look-up of an installation: asks the maker's referral service for path and query (8-bit text)
// and hands back the reply's body and HTTP status. 0 when a reply came, else the transport's error.
// The stand-in sends nothing (2).
class LByteString;
using ReferralFetchFunction = int (*)(const char* query, LByteString& body, int& status);
int FetchReferralReply(const char* query, LByteString& body, int& status);
ReferralFetchFunction SetReferralFetchFunction(ReferralFetchFunction fetch);
