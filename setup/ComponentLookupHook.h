// The component look-up that the codecs call through (codecs/libraries/ComponentLookup.h), filled with
// this subsystem's look-up and install-on-demand. The shell installs it at start-up; tests that register
// components install it too.
#pragma once

struct ComponentLookup;

// Installs setup's table into the codecs; returns the table installed before.
const ComponentLookup* InstallSetupComponentLookup();
