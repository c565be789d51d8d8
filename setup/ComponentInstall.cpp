#include "setup/ComponentInstall.h"

#include "setup/InstalledComponent.h"

bool EnsureComponentInstalled(LTaskContext*, const wchar_t* componentName, wchar_t* outPath)
{
    return FindInstalledComponent(componentName, outPath);
}

void UpdateComponentToLatest(LTaskContext*, const wchar_t*)
{}
