// Named results of the program's two numeric conventions. The numbers are what callers compare and
// what earlier releases returned, so they never change.
#pragma once

// A long operation run under a task context: it finished, was stopped by a stop request, or failed.
enum LTaskResult : int {
    kTaskDone = 0,
    kTaskStopped = 1,
    kTaskFailed = 2,
};

// A drawing call of a drawing target: it drew, or the target cannot draw this.
enum LDrawResult : int {
    kDrawn = 0,
    kDrawNotSupported = 2,
};
