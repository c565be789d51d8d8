// Starting other programs and waiting for them through a task context, so that a stop request
// (Cancel, a stopping worker) ends the wait.
#pragma once

#include "foundation/text/LString.h"
#include "foundation/threads/LTaskContext.h"
#include "foundation/threads/TaskResult.h"

#include <cstdint>

struct ProcessRequest {
    LString commandLine;
    uint16_t showWindow = SW_SHOWNORMAL;
    // Written when the wait ends: the process's exit code, or 259 (still active) when the wait was
    // cut short.
    uint32_t exitCode = 0;
};

// 0 when the process was started and waited for (a stop request ends the wait early, which the result
// does not show), 2 when it could not be created. No handles are inherited.
int RunProcessAndWait(LTaskContext& task, ProcessRequest& request);
// Hidden, in a console of its own; the command line is cut to 4,095 characters. The wait's result:
// 0 ended, 1 stopped, 2 an hour passed (or the process could not be created). The process is not
// ended when the wait is.
LWaitResult RunHiddenAndWait(LTaskContext& task, const wchar_t* commandLine);
// The same, also giving the exit code; exitCode is written only when the result is 0.
LWaitResult RunHiddenAndWait(LTaskContext& task, const wchar_t* commandLine, uint32_t& exitCode);
// The same with a wait of 5 seconds; exitCode is written only when the result is 0.
LWaitResult RunHiddenAndGetExitCode(LTaskContext& task, const wchar_t* commandLine, uint32_t& exitCode);
