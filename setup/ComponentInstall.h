// Install-on-demand components as the image codecs ask for them. For now these only look an
// installed component up (FindInstalledComponent); downloading and updating come with the installer.
#pragma once

class LTaskContext;

// The component's path (260 characters) when it is installed; false when it cannot be had.
bool EnsureComponentInstalled(LTaskContext* task, const wchar_t* componentName, wchar_t* outPath);
// Brings an installed component up to date: nothing to do until the installer exists.
void UpdateComponentToLatest(LTaskContext* task, const wchar_t* componentName);
