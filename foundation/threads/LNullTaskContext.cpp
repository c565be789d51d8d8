#include "foundation/threads/LNullTaskContext.h"

bool LNullTaskContext::IsStopRequested()
{
    return false;
}

LWaitResult LNullTaskContext::Sleep(DWORD milliseconds)
{
    ::Sleep(milliseconds);
    return LWaitDone;
}

LWaitResult LNullTaskContext::Wait(HANDLE handle, DWORD milliseconds)
{
    return WaitForSingleObject(handle, milliseconds) == WAIT_TIMEOUT ? LWaitTimedOut : LWaitDone;
}

LWaitResult LNullTaskContext::WaitAny(LHandleSet& set, DWORD milliseconds)
{
    // The message wait takes at most 63 handles.
    DWORD count = set.count > 63 ? 63 : set.count;
    DWORD result = MsgWaitForMultipleObjects(count, set.handles, FALSE, milliseconds, QS_ALLINPUT);
    if (result < WAIT_OBJECT_0 + count)
        return LWaitDone;
    if (result >= WAIT_ABANDONED_0 && result < WAIT_ABANDONED_0 + count)
        return LWaitDone; // an abandoned mutex is now the caller's
    return LWaitTimedOut;
}
