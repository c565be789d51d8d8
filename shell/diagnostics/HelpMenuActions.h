// The actions of the Help menu (commands 9000 to 9099 of the frame): pages of the product and the
// maker, the problem report, the update check, the newsletter, the release notice and About.
#pragma once

#include <windows.h>

// True when the command is one of the Help menu's and was carried out.
bool HandleHelpMenuCommand(int id, HWND owner);

// The problem-report page, with the installation id, the diagnostic record and the recorded fault:
// the user asked to report, which is consent for this one report.
void OpenProblemReportPage();
// The notice of a recent release: report a problem, check for updates, or go back to the previous
// installer when one exists.
void ShowReleaseNotice(HWND parent);

// The launcher of the maker's other programs, counted as opened from inside ("SuiteUsage" "oi") when
// a parent is given, else from outside ("oe").
void OpenSuiteLauncher(HWND parent, const wchar_t* category);
void CountSuiteUsageInside();
void CountSuiteUsageOutside();
