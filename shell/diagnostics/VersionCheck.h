// The check for a newer release on the maker's version server: on request from the Help menu, and
// at start-up under fixed conditions. The reply is read through the HTTP seam of net/WebTransfers.h.
#pragma once

#include "ui/dialogs/ProgressTaskDialog.h"

#include <windows.h>

#include <cstdint>

// What one online check read.
struct VersionCheckRequest {
    double version = 0;
    wchar_t info[260] = {}; // the information address, only when it is an HTTPS page of the maker
};

// The built-in version, "12.00" read as a number.
double BuiltInVersion();

// Reads "version=", "info=" and "download=" (in this order, each up to the next "&", at most 259
// bytes kept) from a reply of at most 2,048 bytes. 0 when all three came and the download value is
// not empty, else 2.
int ParseVersionReply(const char* reply, uint32_t length, VersionCheckRequest& out);
// The task body of "Checking for Updates": the request and its reply; 0 done, 1 stopped, 2 failed.
int FetchVersionInfo(LTaskContext& task, VersionCheckRequest* request, uint32_t value);

// The Help menu's check: "No Version Information", "Version Current" (with the newsletter and the
// follow choices) or "Updated Version Available".
void CheckForUpdatesInteractive(HWND owner);

// The newest version seen: "Settings" "NewerVersion" / 100 when that is above the built-in version,
// else an online request (stored). result: the request's result (0 without one).
double GetNewerVersion(int& result);
// Downloads and starts the installer of the new release in the window "Downloading Update".
int DownloadAndRunUpdate();

// What the start-up check reads of the system and the clock.
struct StartupCheckFacts {
    int windowsVersion;   // major x 100 + minor
    int windowsRelease;   // the Windows 10 release number, 0 before
    uint32_t now;         // seconds since 1970
    uint32_t buildTime;   // the program's build date
    uint32_t releaseTime; // release date of the running Windows (0xFFFFFFFF: no limit)
};
StartupCheckFacts ReadStartupCheckFacts();
// The start-up check; false when the program should end (an update installer was started or the
// check was cancelled), true to go on.
bool StartupVersionCheck(bool mayUpdateWithoutAsking, const StartupCheckFacts& facts);
// The entry's step: true when the program must end.
bool RunStartupUpdateCheck();

// Installs FetchVersionInfo as the update-check window's task (at start-up).
void InstallVersionCheck();
