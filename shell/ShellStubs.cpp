#include "shell/ShellStubs.h"

void StartNotificationThread(AppMainWindow&)
{}
void StopNotificationThread(AppMainWindow&)
{}
bool HandleNotificationCommand(int)
{
    return false;
}

bool HandleShareCommand(int)
{
    return false;
}

void ShowLauncher(const wchar_t*)
{}
