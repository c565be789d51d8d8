#include "setup/InstallSteps.h"

#include "setup/UninstallEntry.h"

#include <atomic>

namespace {

std::atomic<InstallStepFunction> g_step{&RunSetupInstallStep};

} // namespace

bool RunInstallStep(const wchar_t* step, const wchar_t* argument)
{
    return g_step.load()(step, argument);
}

InstallStepFunction SetInstallStepFunction(InstallStepFunction function)
{
    return g_step.exchange(function ? function : &RunSetupInstallStep);
}
