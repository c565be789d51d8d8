#include "shell/ShellStubs.h"

#include "shell/MenuSearchEntries.h"

void StartNotificationThread(AppMainWindow&)
{}
void StopNotificationThread(AppMainWindow&)
{}
bool HandleNotificationCommand(int)
{
    return false;
}

void ShowLauncher(const wchar_t*)
{}

void RegisterFeatureSearchEntries(FeatureSearchEntry* entries)
{
    FreeSearchEntries(entries);
}
