// The installation subsystem's steps that the shell's installation bookkeeping runs in its order
// (shortcuts, registrations, the uninstall entry, scheduled tasks...). They are not built yet: the
// installed function does nothing and answers false. Tests install a function that records them.
#pragma once

// One step by name ("notification-shortcut", "app-path", "file-type", "uninstall-entry",
// "register-task"...) with its argument (may be null); true when it was done.
using InstallStepFunction = bool (*)(const wchar_t* step, const wchar_t* argument);
bool RunInstallStep(const wchar_t* step, const wchar_t* argument);
// Installs the steps; null puts the stand-in back. Returns the one installed before.
InstallStepFunction SetInstallStepFunction(InstallStepFunction function);
