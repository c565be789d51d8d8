// The zip package tests find the Info-ZIP component they register as the program does: through setup's
// look-up, installed here for the whole test program as the shell installs it at start-up.
#include "setup/ComponentLookupHook.h"

namespace {

const bool kPackageLookupInstalled = (InstallSetupComponentLookup(), true);

} // namespace
