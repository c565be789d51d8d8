// A task context whose every wait ends as if the user had cancelled.
#pragma once

#include "foundation/threads/LNullTaskContext.h"

class StoppedContext : public LNullTaskContext {
public:
    using LNullTaskContext::Wait;
    bool IsStopRequested() override { return true; }
    LWaitResult Wait(HANDLE, DWORD) override { return LWaitStopped; }
};
