// The task context of work that runs without a user interface: it never asks the work to stop, and its
// sleeps and waits are the plain system ones. Made on the stack wherever work needs a context.
#pragma once

#include "foundation/threads/LTaskContext.h"

class LNullTaskContext : public LTaskContext {
public:
    using LTaskContext::Wait;
    using LTaskContext::WaitAny;

    bool IsStopRequested() override;
    // Always 0. WaitForStop therefore never returns: work that may run here must not call it.
    LWaitResult Sleep(DWORD milliseconds) override;
    // 2 on time-out; a failed wait counts as signalled (0).
    LWaitResult Wait(HANDLE handle, DWORD milliseconds) override;
    // 0 when one of the set's handles (at most 63 count) was signalled or abandoned, else 2: the wait
    // also ends as soon as input or a message arrives for the calling thread.
    LWaitResult WaitAny(LHandleSet& set, DWORD milliseconds) override;
};
