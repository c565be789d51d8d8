#include "foundation/LNullTaskContext.h"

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
    DWORD count = set.count > 64 ? 64 : set.count;
    DWORD result = MsgWaitForMultipleObjects(count, set.handles, FALSE, milliseconds, QS_ALLINPUT);
    return result < WAIT_OBJECT_0 + count ? LWaitDone : LWaitTimedOut;
}
