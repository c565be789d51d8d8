#include "setup/InstallSteps.h"

#include <atomic>

namespace {

bool StepNotBuilt(const wchar_t*, const wchar_t*)
{
    return false;
}

std::atomic<InstallStepFunction> g_step{&StepNotBuilt};

} // namespace

bool RunInstallStep(const wchar_t* step, const wchar_t* argument)
{
    return g_step.load()(step, argument);
}

InstallStepFunction SetInstallStepFunction(InstallStepFunction function)
{
    return g_step.exchange(function ? function : &StepNotBuilt);
}
