// The task context of work that runs on the user-interface thread under a window (a progress window):
// every stop check, sleep and wait keeps pumping the thread's window messages, so the window repaints
// and its Cancel button works while the work runs. The stop request is a flag that the window sets
// (RequestStop) when the user cancels.
//
// A window built on this supplies the hooks: whether its window still exists, its dialog-message
// handling and its work after each message. Status, progress, marquee and error display stay its own.
#pragma once

#include "foundation/threads/LTaskContext.h"

class LMessagePumpTaskContext : public LTaskContext {
public:
    using LTaskContext::Wait;
    using LTaskContext::WaitAny;

    // Pumps every queued message, then answers the stop flag. True once the window has gone, and when
    // the application's quit message is met (it is posted again for the outer message loop).
    bool IsStopRequested() override;
    // 0 after the whole time, 1 when pumping the messages that arrived meanwhile brought a stop request.
    LWaitResult Sleep(DWORD milliseconds) override;
    // 0 signalled (or abandoned), 1 stopped, 2 timed out.
    LWaitResult Wait(HANDLE handle, DWORD milliseconds) override;
    // As Wait, over at most 63 of the set's handles.
    LWaitResult WaitAny(LHandleSet& set, DWORD milliseconds) override;

    void RequestStop() { m_stopRequested = true; }
    void ClearStopRequest() { m_stopRequested = false; }

protected:
    // False once the window that runs the work no longer exists.
    virtual bool IsWindowAlive() { return true; }
    // Gives the window the first look at a message (IsDialogMessage); true when it took the message.
    virtual bool PreTranslateMessage(MSG&) { return false; }
    // Runs after each message handled by the pump.
    virtual void AfterMessage() {}

private:
    LWaitResult WaitPumping(DWORD count, const HANDLE* handles, DWORD milliseconds, LWaitResult onTimeout);

    bool m_stopRequested = false;
};
