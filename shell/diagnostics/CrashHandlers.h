// The program's handlers of fatal faults: the top-level exception filter (any thread), the pure
// virtual call and the C runtime's invalid-parameter report, and the two child commands the crash
// paths run in a second copy of the program ("DebugSaveDumpFile", "DebugCrashReport").
#pragma once

#include "shell/diagnostics/CrashRecord.h"

// At start, before the entry runs: records the user-interface thread, sets the application state to
// 1 and the last command to 5, and installs the handlers.
void InstallCrashHandlers();

// The user-interface thread recorded by InstallCrashHandlers.
DWORD UserInterfaceThreadId();
// Set once the exception filter has begun (the hang callback then leaves at once).
bool IsCrashing();

// Fills a crash record for an exception of the calling thread.
void FillCrashRecord(CrashRecord& record, const EXCEPTION_POINTERS& pointers);
