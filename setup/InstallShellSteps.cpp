#include "setup/InstallShellSteps.h"

#include <atomic>

namespace {

std::atomic<const InstallShellSteps*> g_steps{nullptr};

} // namespace

const InstallShellSteps* InstallInstallShellSteps(const InstallShellSteps* steps)
{
    return g_steps.exchange(steps);
}

bool RunPreInstallStep()
{
    const InstallShellSteps* steps = g_steps.load();
    return !steps || !steps->preInstall || steps->preInstall();
}

void RunPostInstallStep(const wchar_t* installFolder, bool perUser)
{
    const InstallShellSteps* steps = g_steps.load();
    if (steps && steps->postInstall)
        steps->postInstall(installFolder, perUser);
}

bool RunUninstallStep(const wchar_t* installFolder)
{
    const InstallShellSteps* steps = g_steps.load();
    return !steps || !steps->uninstall || steps->uninstall(installFolder);
}

void AppendReportUsageParameters(LString& text)
{
    const InstallShellSteps* steps = g_steps.load();
    if (steps && steps->appendUsageParameters)
        steps->appendUsageParameters(text);
}
