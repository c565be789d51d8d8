#include "setup/ComponentLookupHook.h"

#include "codecs/libraries/ComponentLookup.h"
#include "setup/ComponentInstall.h"
#include "setup/InstalledComponent.h"

namespace {

void UpdateComponentQuietly(LTaskContext* task, const wchar_t* componentName)
{
    UpdateComponentToLatest(task, componentName);
}

bool FindOnly(LTaskContext*, const wchar_t* componentName, wchar_t* outPath)
{
    if (!outPath)
        return false;
    outPath[0] = 0;
    if (FindInstalledComponent(componentName, outPath))
        return true;
    outPath[0] = 0;
    return false;
}

bool FindOnlyOnDemand(const wchar_t* componentName, const wchar_t*, wchar_t* outPath, LTaskContext* task)
{
    return FindOnly(task, componentName, outPath);
}

void UpdateNothing(LTaskContext*, const wchar_t*)
{}

const ComponentLookup kSetupLookup = {FindInstalledComponent, EnsureComponentInstalled, InstallComponentOnDemand,
                                      UpdateComponentQuietly};
const ComponentLookup kFindOnlyLookup = {FindInstalledComponent, FindOnly, FindOnlyOnDemand, UpdateNothing};

} // namespace

const ComponentLookup* InstallSetupComponentLookup()
{
    return InstallComponentLookup(&kSetupLookup);
}

const ComponentLookup* InstallSetupComponentLookupWithoutDownloads()
{
    return InstallComponentLookup(&kFindOnlyLookup);
}
