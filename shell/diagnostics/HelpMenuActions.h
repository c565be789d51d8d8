// The actions of the Help menu (commands 9000 to 9099 of the frame): pages of the product and the
// maker, the problem report, the update check, the newsletter, the optional programs, the release
// notice and About.
#pragma once

#include <windows.h>

// True when the command is one of the Help menu's and was carried out.
bool HandleHelpMenuCommand(int id, HWND owner);

// The problem-report page, with the installation id, the diagnostic record and the recorded fault:
// the user asked to report, which is consent for this one report.
void OpenProblemReportPage();
// The same page as the editor's second frame window opens it: the installation id as stored (possibly
// empty) and no "appbits".
void OpenProblemReportPageAsStored();

// The Help-menu commands of the editor's second frame window: 98 the launcher on "Graphics", 801
// close, 9002 the optional programs, 9005 and 9006 the product's home and support pages, 9007 the
// suggestions page, 9008 the problem report, 9009 the maker's home page, 9011 the release notice, 9014
// the forum, 9090 About. True when the command is one of these; any other is left alone.
bool HandleMainFrameCommand(int id, HWND frame);
// The notice of a recent release: report a problem, check for updates, or go back to the previous
// installer when one exists.
void ShowReleaseNotice(HWND parent);

// The launcher of the maker's other programs, counted as opened from inside ("SuiteUsage" "oi") when
// a parent is given, else from outside ("oe").
void OpenSuiteLauncher(HWND parent, const wchar_t* category);
void CountSuiteUsageInside();
void CountSuiteUsageOutside();
