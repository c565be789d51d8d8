// The component look-up that the codecs call through (codecs/libraries/ComponentLookup.h), filled with
// this subsystem's look-up and install-on-demand. The shell installs it at start-up; tests that register
// components install it too.
#pragma once

struct ComponentLookup;

// Installs setup's table into the codecs; returns the table installed before.
const ComponentLookup* InstallSetupComponentLookup();

// Installs setup's look-up without installing on demand: registered components are found as the
// program finds them, a missing one stays missing, and nothing is downloaded or asked. For test
// programs, benchmarks and the mutation run, which must never reach the maker's servers or wait for
// a question nobody answers. Returns the table installed before.
const ComponentLookup* InstallSetupComponentLookupWithoutDownloads();
