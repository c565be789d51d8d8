// Downloading, checking and running the maker's installers. An installer ("<name>.exe") comes over
// HTTPS from the version server, else from the web site (setup/ComponentHosts.h), into a fresh
// temporary folder; it runs only when its signature passes VerifyInstallerSignature, with the switches
// "[-LQUIET ]-instby <tag>Quorvel"; afterwards the call waits until the component or program shows up
// in the registry. The temporary folder and the file are deleted before every return. Results are
// NetResult codes: 0 done, 1 stopped (or an elevation prompt refused), 2 failed.
#pragma once

#include <windows.h>
#include <shellapi.h>

#include <cstdint>

#include "ui/dialogs/ProgressTaskDialog.h"

class LString;
class LTaskContext;

// Downloads "https://<host>/components/<file name>" to path (no redirect followed).
int DownloadComponentFile(LTaskContext& task, const char* host, const wchar_t* fileName, const wchar_t* path);
// Downloads a wide https URL to path (no redirect followed); any other scheme fails (2).
int DownloadUrlToFileW(LTaskContext& task, const wchar_t* url, const wchar_t* path);

// Variant for components: downloads "<component>.exe", checks it, runs it with tag and quiet flag and
// waits for the component's registration (WaitForComponentRegistration). A file that fails the check on
// the version server is dropped silently and fetched from the web site; failing there too, the task
// reports "Cannot verify the install-on-demand component signature. Please contact Qib support.".
int DownloadAndRunComponentInstaller(LTaskContext& task, const wchar_t* displayName, const wchar_t* componentName,
                                     const wchar_t* tag, bool quiet);
// Variant for programs: the same download and check of "<installer>.exe" on the first half of the
// progress, the run, then up to 30 s (in 1 s sleeps through the task) for the program's settings key
// (IsProductInstalled with newRootOnly).
int DownloadAndRunProgramInstaller(LTaskContext& task, const wchar_t* displayName, const wchar_t* installerName,
                                   const wchar_t* programName, bool newRootOnly, const wchar_t* tag, bool quiet);

// The installer's parameters: "-LQUIET " when quiet, "-instby <tag>Quorvel", then " -instsvar \"..\"" and
// " -instrefdata \"..\"" with the stored feature-flag draws ("SVar") and referral data ("RefData") of
// section "Software" when they are set and consist only of letters, digits and "=&%._-" (anything else
// is left out).
void BuildInstallerParameters(LString& out, const wchar_t* tag, bool quiet);
// Starts the installer ("open" verb, SW_SHOWNOACTIVATE when quiet) with LQUIET=1 set around the start
// when quiet, waits until it is idle (at most 120 s) and restores LQUIET as it was. 0 started,
// 1 the start was cancelled (ERROR_CANCELLED: an elevation prompt refused), 2 other failures.
int RunInstallerFile(const wchar_t* path, const wchar_t* tag, bool quiet);
// True when the environment variable LQUIET is set.
bool IsQuietInstallSet();

// True as soon as the component is registered: checks at once, then after each 300 ms sleep through
// the task while the sleeps stay within 10,000 ms (a stop request shortens the sleeps, not the count).
bool WaitForComponentRegistration(LTaskContext& task, const wchar_t* componentName);

// How installers (and the program's own background modes) are started: ShellExecuteExW by default. Returns 0 when the process started (its
// handle in info.hProcess), else the system's error code. Tests install a double that refuses
// ("runas") or records; null puts ShellExecuteExW back. Returns the launcher used before.
using InstallerLaunchFunction = DWORD (*)(SHELLEXECUTEINFOW& info);
InstallerLaunchFunction SetInstallerLaunchForTesting(InstallerLaunchFunction launch);
// Starts through the launcher in use; 0 or the system's error code.
DWORD LaunchInstallerProcess(SHELLEXECUTEINFOW& info);

// One program installation in the window "Install Program": the program variant with no display name,
// the tag "su" and quiet on.
struct ProgramInstallRecord {
    wchar_t installerName[260];
    wchar_t programName[260];
    bool newRootOnly;
};
class InstallProgressDialog : public ProgressTaskDialog {
public:
    explicit InstallProgressDialog(const ProgramInstallRecord& record);
    bool RunTask() override;
    int Result() const { return m_result; }

private:
    ProgramInstallRecord m_record;
    int m_result = 2;
};
// Runs the window over owner; its result (2 when the task never ran).
int RunInstallProgressDialog(HWND owner, const ProgramInstallRecord& record);
