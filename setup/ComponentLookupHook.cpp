#include "setup/ComponentLookupHook.h"

#include "codecs/libraries/ComponentLookup.h"
#include "setup/ComponentInstall.h"
#include "setup/InstalledComponent.h"

namespace {

const ComponentLookup kSetupLookup = {FindInstalledComponent, EnsureComponentInstalled, InstallComponentOnDemand,
                                      UpdateComponentToLatest};

} // namespace

const ComponentLookup* InstallSetupComponentLookup()
{
    return InstallComponentLookup(&kSetupLookup);
}
