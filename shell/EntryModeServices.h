// Shell services that the program entry's modes hand over to and that are not built yet: the
// child-process command host, the launcher of the maker's other programs, the installed reminder
// and the start-up update check. Each returns at once.
#pragma once

// Runs the child command of that name on the pipes its parent gave; true when it reported success.
// False until the child host is built.
bool RunChildCommandHost(const wchar_t* command);
// Opens the launcher of the maker's other programs from outside the editor, with a category (may be
// empty) and the usage counter it counts.
void OpenSuiteLauncherFromOutside(const wchar_t* category, const wchar_t* counter);
// Schedules the reminder that follows an installation.
void ScheduleInstalledReminder();
// The update check at start; true when the program must end (the user chose to install an update).
bool RunStartupUpdateCheck();
// Opens the launcher of the maker's other programs.
void OpenSuiteLauncher();
