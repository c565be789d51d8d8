#include "shell/ShellStubs.h"

#include "shell/MenuSearchEntries.h"

void ScheduleInstalledReminder()
{}
bool RunStartupUpdateCheck()
{
    return false;
}

void StartNotificationThread(AppMainWindow&)
{}
void StopNotificationThread(AppMainWindow&)
{}
bool HandleNotificationCommand(int)
{
    return false;
}

bool HandleHelpMenuCommand(int id)
{
    switch (id) {
    case 9002:
    case 9003:
    case 9006:
    case 9007:
    case 9008:
    case 9009:
    case 9010:
    case 9011:
    case 9012:
    case 9014:
    case 9030:
    case 9031:
    case 9090:
        return true;
    default:
        return false;
    }
}

bool HandleShareCommand(int)
{
    return false;
}

void ShowLauncher(const wchar_t*)
{}

void RegisterFeatureSearchEntries(FeatureSearchEntry* entries)
{
    FreeSearchEntries(entries);
}
