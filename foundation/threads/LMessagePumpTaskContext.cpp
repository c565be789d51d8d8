#include "foundation/threads/LMessagePumpTaskContext.h"

bool LMessagePumpTaskContext::IsStopRequested()
{
    while (IsWindowAlive()) {
        MSG msg;
        if (!PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
            return m_stopRequested;
        if (msg.message == WM_QUIT) {
            // The quit belongs to the outer message loop: hand it back and end the work.
            PostQuitMessage(static_cast<int>(msg.wParam));
            m_stopRequested = true;
            return true;
        }
        if (!PreTranslateMessage(msg)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
        AfterMessage();
    }
    return true;
}

LWaitResult LMessagePumpTaskContext::WaitPumping(DWORD count, const HANDLE* handles, DWORD milliseconds,
                                                 LWaitResult onTimeout)
{
    // A stop already requested ends the wait at once; pumping first also leaves no message waiting
    // that the wait below would not wake for.
    if (IsStopRequested())
        return LWaitStopped;
    DWORD remaining = milliseconds;
    for (;;) {
        DWORD start = GetTickCount();
        DWORD result = MsgWaitForMultipleObjects(count, handles, FALSE, remaining, QS_ALLINPUT);
        if (result < WAIT_OBJECT_0 + count)
            return LWaitDone;
        if (result >= WAIT_ABANDONED_0 && result < WAIT_ABANDONED_0 + count)
            return LWaitDone;
        if (result == WAIT_TIMEOUT)
            return onTimeout;
        if (result != WAIT_OBJECT_0 + count)
            return LWaitTimedOut; // the wait failed: never spin on it
        if (IsStopRequested())
            return LWaitStopped;
        if (remaining != INFINITE) {
            DWORD spent = GetTickCount() - start;
            remaining -= spent < remaining ? spent : remaining;
        }
    }
}

LWaitResult LMessagePumpTaskContext::Sleep(DWORD milliseconds)
{
    return WaitPumping(0, nullptr, milliseconds, LWaitDone);
}

LWaitResult LMessagePumpTaskContext::Wait(HANDLE handle, DWORD milliseconds)
{
    return WaitPumping(1, &handle, milliseconds, LWaitTimedOut);
}

LWaitResult LMessagePumpTaskContext::WaitAny(LHandleSet& set, DWORD milliseconds)
{
    DWORD count = set.count > 63 ? 63 : set.count;
    return WaitPumping(count, set.handles, milliseconds, LWaitTimedOut);
}
