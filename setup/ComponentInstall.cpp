#include "setup/ComponentInstall.h"

#include "foundation/threads/LTaskContext.h"
#include "setup/InstalledComponent.h"

bool EnsureComponentInstalled(LTaskContext* task, const wchar_t* componentName, wchar_t* outPath)
{
    if (!outPath)
        return false;
    outPath[0] = L'\0';
    if (FindInstalledComponent(componentName, outPath))
        return true;
    return InstallComponentOnDemand(componentName, componentName, outPath, task);
}

bool InstallComponentOnDemand(const wchar_t* componentName, const wchar_t*, wchar_t* outPath, LTaskContext* task)
{
    if (!outPath)
        return false;
    outPath[0] = L'\0';
    if (task && task->IsStopRequested())
        return false;
    if (FindInstalledComponent(componentName, outPath))
        return true;
    outPath[0] = L'\0';
    return false;
}

void UpdateComponentToLatest(LTaskContext*, const wchar_t*)
{}
