// The codecs' tests find the components they register as the program does: through setup's look-up,
// installed here for the whole test program as the shell installs it at start-up.
#include "setup/ComponentLookupHook.h"

namespace {

const bool kComponentLookupInstalled = (InstallSetupComponentLookupWithoutDownloads(), true);

} // namespace
