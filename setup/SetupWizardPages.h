// The interactive installer's wizard: the language page that offers a localized installer, the
// agreement page whose Next starts the "Install" thread, the extras page of the maker's related
// programs, and the progress page that keeps the wizard (and Windows' shutdown) waiting until the
// thread has ended.
#pragma once

#include <windows.h>

#include <cstddef>

class InstallThread;

// A localized installer: language code, version, primary and fallback download paths (the hosts are
// the maker's web site and component server).
struct InstallLanguageRow {
    const wchar_t* code;
    const wchar_t* version;
    const wchar_t* primaryPath;
    const wchar_t* fallbackPath;
};
constexpr size_t kInstallLanguageCount = 12;
extern const InstallLanguageRow kInstallLanguageTable[kInstallLanguageCount];

// The texts a language page shows in its language: the question, the button ("%s" the version), the
// short and the long download status.
struct InstallLanguageTexts {
    const wchar_t* language;
    const wchar_t* question;
    const wchar_t* button;
    const wchar_t* shortStatus;
    const wchar_t* longStatus;
};
// The record of a lower-case code ("cn", "de", "en", ...); null when the language has none.
const InstallLanguageTexts* GetInstallLanguageTexts(const wchar_t* code);
// True for "ru", "pt" and "zh" (exact comparison).
bool IsLanguageWithoutOffer(const wchar_t* code);
// The table row offered to a user whose language is code (two-letter ISO 639): none (-1) for "en" and
// the languages without offer; "ja" is looked up as "jp"; the first row whose code matches (case
// ignored) counts only when its language has a text record.
int FindOfferedInstallLanguage(const wchar_t* code);

// The user's language: the two-letter ISO 639 name of the user's default locale ("en" when it cannot
// be read). Tests replace it (null restores the system's answer).
void GetSetupUserLanguage(wchar_t* out, int size);
void SetSetupUserLanguageForTesting(const wchar_t* code);

// What the wizard left behind: whether the agreement page was refused its start of the installation,
// and whether related programs were selected on the extras page.
struct SetupWizardResult {
    bool refused = false;
    bool relatedSelected = false;
};
// Builds the pages in order and runs the wizard "Installing Quorvel v 12.00"; the first page stores the
// wizard's window as instanceWindow's user data.
SetupWizardResult RunSetupWizard(HWND instanceWindow, InstallThread& thread);

// The texts the pages show, for the tests that drive them.
constexpr const wchar_t* kAgreementAcceptText = L"I &accept the license terms";
constexpr const wchar_t* kAgreementDeclineText = L"I do not accept the license terms";
constexpr const wchar_t* kAgreementExitQuestion =
        L"This will cancel your Quorvel installation. Go back to accept the terms and try Quorvel.";
constexpr int kAgreementAcceptItem = 202;
constexpr int kAgreementDeclineItem = 203;
constexpr int kProgressBarItem = 303;
// The progress page ends the wizard no earlier than this after it became active.
constexpr UINT kProgressFirstTickMs = 2000;
