// The uninstaller: "-uninstall" copies the executable to the temporary folder and starts the copy with
// "-uninstall2", which asks the user (unless quiet), collects an optional reason, lets the shell's
// uninstall step remove the installation and schedules its own deletion at the next restart.
#pragma once

#include <windows.h>

class LString;

constexpr wchar_t kUninstallerInstanceClass[] = L"QibSoftware_InstanceUninst";

// The reasons of the feedback page: the key sent, the text, the question, the comment prompt and the
// information text (null where the reason has none).
struct UninstallReason {
    const wchar_t* key;
    const wchar_t* text;
    const wchar_t* question;
    const wchar_t* prompt;
    const wchar_t* information;
};
constexpr int kUninstallReasonCount = 5;
extern const UninstallReason kUninstallReasons[kUninstallReasonCount];
constexpr int kMostCommentCharacters = 300;

// The "-uninstall" mode.
void StartUninstaller(bool quiet);
// The "-uninstall2" mode.
void RunUninstaller(bool quiet);
// The two-page wizard; true when the user chose to uninstall and finished it.
bool ConfirmUninstall();

// The report text (UTF-8 form) for a reason key and comment (the last recorded failure added as the
// report rules say); SendUninstallReport posts it to the report endpoint.
void BuildUninstallReport(const wchar_t* reasonKey, const wchar_t* comment, LString& form);
void SendUninstallReport(const wchar_t* reasonKey, const wchar_t* comment);
// The report endpoint "https://<maker's web host>/cgi-bin/report.exe"; the post's NetResult.
int PostToReportEndpoint(const char* form);

// The folder the first stage copies the program into: "qibuninst" in the user's temporary folder, or,
// for a copy that runs elevated, below the Windows folder's "Temp" with rights only administrators and
// the system have to write (so no user can replace the copy before it runs elevated).
void GetUninstallerCopyFolder(bool elevated, wchar_t* out);
