#include "setup/InstallModes.h"

#include "setup/RelatedInstallTray.h"

void RunRelatedProgramInstaller(uint32_t mask)
{
    RunRelatedInstallTray(mask);
}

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
