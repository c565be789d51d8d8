#include "setup/InstallModes.h"

#include "setup/RelatedInstallTray.h"

int RunSelfInstaller(bool)
{
    return 1;
}

void Uninstall(bool)
{}

void UninstallStage2(bool)
{}

void AddFileTypeRunSpecial(const wchar_t*, const wchar_t*, const wchar_t*, int)
{}

void RemoveFileTypeRunSpecial(const wchar_t*, const wchar_t*)
{}

void AddRemoveFileTypeRun(const wchar_t*, const wchar_t*, const wchar_t*, const wchar_t*, int)
{}

bool RemoveScheduledTask(const wchar_t*)
{
    return false;
}

void RegisterToastActivator()
{}

bool LoadWindowsRuntime()
{
    return false;
}

void ShowInstalledToast()
{}

void RunToastActivatorServer()
{}

void RunRelatedProgramInstaller(uint32_t mask)
{
    RunRelatedInstallTray(mask);
}

void SuiteExtensionLookup()
{}

bool RunRatingPromptDialog()
{
    return true;
}

void ShowRatingPrompt()
{}

void ShowThanksPage()
{}

void WeeklyThanksCheck()
{}

void RecordCommandUsage(int)
{}

void EndOfRunBookkeeping(bool, bool)
{}
