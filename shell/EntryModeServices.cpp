#include "shell/EntryModeServices.h"

bool RunChildCommandHost(const wchar_t*)
{
    return false;
}

void ScheduleInstalledReminder()
{}

bool RunStartupUpdateCheck()
{
    return false;
}
