#include "setup/InstallModes.h"

#include "setup/RelatedInstallTray.h"

void RunRelatedProgramInstaller(uint32_t mask)
{
    RunRelatedInstallTray(mask);
}
