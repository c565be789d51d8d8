// The installation subsystem's steps that the shell's installation bookkeeping runs in its order
// (shortcuts, registrations, the uninstall entry, scheduled tasks...): RunSetupInstallStep
// (setup/UninstallEntry.h) by default. Tests install a function that records them.
#pragma once

// One step by name ("notification-shortcut", "app-path", "file-type", "uninstall-entry",
// "register-task"...) with its argument (may be null); true when it was done.
using InstallStepFunction = bool (*)(const wchar_t* step, const wchar_t* argument);
bool RunInstallStep(const wchar_t* step, const wchar_t* argument);
// Installs the steps; null puts the built ones back. Returns the one installed before.
InstallStepFunction SetInstallStepFunction(InstallStepFunction function);

// The steps of the shell registration, by the bookkeeping's names:
//   "launcher-shortcut"      the suite launcher's desktop shortcut;
//   "notification-shortcut"  program path: the notification activator's local server, then the desktop
//                            and Start-menu shortcuts that carry its identity;
//   "program-list"           the program's record in the maker's suite registry;
//   "file-type"              extension: the type registered for the installed program, made the default;
//   "shell-registration"     the "Edit with" verb, and the shell menu extension on Windows 11;
//   "register-task"          "suffix|program path|arguments|seconds from now": a scheduled task;
//   "suite-extensions"       program path: the hand-overs to the maker's other programs and the suite's
//                            Start-menu shortcuts (setup/SuiteExtensions.h);
//   "remove-hand-over"       program path (null: the installed one): before installing, the older
//                            hand-over registrations;
// and their removals "remove-file-types", "remove-shortcuts", "remove-suite-extensions" (program
// folder), "remove-suite-entries", "remove-toast-activator", "remove-tasks-and-shell-registration",
// "remove-capabilities".
// False for any other step.
bool RunShellRegistrationStep(const wchar_t* step, const wchar_t* argument);
