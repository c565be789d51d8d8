// Install-on-demand components as the codecs and tools ask for them. Components are only looked up
// (FindInstalledComponent): this build downloads nothing, so "installing" a component that is not
// registered finds nothing, and there is no newer version on offer to update to.
#pragma once

class LTaskContext;

// The component's path (260 characters) when it is registered with an existing file, else
// InstallComponentOnDemand with the component's name as its title; false when it cannot be had
// (outPath is then empty).
bool EnsureComponentInstalled(LTaskContext* task, const wchar_t* componentName, wchar_t* outPath);

// Makes the component available and gives its path: false when the task asks to stop or when the
// component is not registered afterwards (outPath is then empty). No installer is fetched here, so
// only a component registered by other means is found; displayTitle names it in status texts.
bool InstallComponentOnDemand(const wchar_t* componentName, const wchar_t* displayTitle, wchar_t* outPath,
                              LTaskContext* task);

// Brings an installed component up to date. No newer version is ever offered in this build, so an
// installed component stays as it is and a missing one stays missing.
void UpdateComponentToLatest(LTaskContext* task, const wchar_t* componentName);
