// Shell services that the program entry's modes hand over to and that are not built yet: the
// child-process command host, the installed reminder and the start-up update check. Each returns at
// once. (The launcher of the maker's other programs is the frame's ShowLauncher, ShellStubs.h.)
#pragma once

// Runs the child command of that name on the pipes its parent gave; true when it reported success.
// False until the child host is built.
bool RunChildCommandHost(const wchar_t* command);
// Schedules the reminder that follows an installation.
void ScheduleInstalledReminder();
// The update check at start; true when the program must end (the user chose to install an update).
bool RunStartupUpdateCheck();
