// Named results of long operations. The numbers are what callers compare and what earlier releases
// returned, so they never change. Drawing calls have their own, DrawResult (DrawTarget.h).
#pragma once

// A long operation run under a task context: it finished, was stopped by a stop request, or failed.
enum LTaskResult : int {
    kTaskDone = 0,
    kTaskStopped = 1,
    kTaskFailed = 2,
};
