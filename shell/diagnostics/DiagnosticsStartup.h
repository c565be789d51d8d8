// What the shell's diagnostics put in place at start-up, before the entry runs: the crash handlers,
// the help openers of the toolkit, the online version check and the run-time components' notices.
#pragma once

void InstallDiagnostics();
