// The zip package tests find the Info-ZIP component they register as the program does: through setup's
// look-up, installed here for the whole test program. Without downloads: a test must never wait on the
// network or on another process installing a component, so a missing component stays missing.
#include "setup/ComponentLookupHook.h"

namespace {

const bool kPackageLookupInstalled = (InstallSetupComponentLookupWithoutDownloads(), true);

} // namespace
