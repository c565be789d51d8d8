// The folder of an install-on-demand component that is a folder of files (the denoiser model).
#pragma once

class LTaskContext;

// Through the component look-up (installing on demand where the look-up can): true with the registered
// folder in outPath (260 characters); a registered file gives the folder that holds it. False, outPath
// empty, when the component cannot be had.
bool EnsureComponentFolder(LTaskContext* task, const wchar_t* componentName, wchar_t* outPath);
