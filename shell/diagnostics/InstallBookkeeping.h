// What the self-installer records about the program's own settings and identity after the files are
// in place, and the reminder scheduled one day after an installation. The installation subsystem's
// steps run through setup/InstallSteps.h in the order fixed here.
#pragma once

#include <cstdint>

// The calling thread's token is in the built-in Administrators group.
bool IsUserAdministrator();

// "UsageStatsChoice" "llinad", the data folders, the launcher shortcut and the removal of older
// hand-over registrations; true.
bool PrepareInstallFolders();

// The bookkeeping after installing into programFolder: installerPath is the path after "-installer"
// (null without), installedBy the text after "-instby" (null without); now is seconds since 1970.
void RecordInstallationAt(const wchar_t* programFolder, const wchar_t* installerPath, const wchar_t* installedBy,
                          bool perUser, uint32_t now);
// The same from the command line and the clock.
void RecordInstallation(const wchar_t* programFolder);

// Starts "quorvel.exe" of programFolder with the user's normal rights (not elevated) and the show state
// of this process's own start-up information (SW_SHOWNORMAL when it gives none); true when it started.
bool StartInstalledProgram(const wchar_t* programFolder);

// The guard and clean-up before the uninstaller removes the files of programFolder. False, with
// nothing removed, when "quorvel.exe" there is still held by another user's copy after 3 s (the
// user is told, and may open the knowledge-base article about it); otherwise removes the program's
// registrations, settings and uninstall entry, runs the final removal step and answers true.
bool PrepareUninstall(const wchar_t* programFolder);

// Registers the task "NotifyInstalledReminder" that starts the program with "-notifyinstalled" a day
// from now (Windows 10 and later, with a known program folder); the registration's result.
bool ScheduleInstalledReminder();

// Installs the steps above as the installer's and uninstaller's shell steps (setup/InstallShellSteps.h):
// the folder preparation before unpacking, RecordInstallationAt with the command line's installer path
// and tag after it, PrepareUninstall for the uninstaller.
void InstallInstallerShellSteps();

// Windows Error Reporting leaves "quorvel.exe" out (installer) or takes it back in (uninstaller).
void ExcludeFromErrorReporting();
void IncludeInErrorReporting();
