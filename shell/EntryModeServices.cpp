#include "shell/EntryModeServices.h"

bool RunChildCommandHost(const wchar_t*)
{
    return false;
}

void OpenSuiteLauncherFromOutside(const wchar_t*, const wchar_t*)
{}

void ScheduleInstalledReminder()
{}

bool RunStartupUpdateCheck()
{
    return false;
}

void OpenSuiteLauncher()
{}
