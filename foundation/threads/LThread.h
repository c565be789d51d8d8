// The program's worker thread. An object owns one Windows thread at a time, a manual-reset stop event
// and a lock, and is itself the task context of the body it runs: the body's stop checks, sleeps and
// waits end on the stop event, so the owner stops the thread by setting the event and joining it.
//
// The object must outlive its thread. Destructors of derived classes call Stop before they free their
// own fields, so a body never runs on a half-destroyed object.
#pragma once

#include "foundation/threads/LTaskContext.h"

#include <atomic>

class LThreadList;

// The waits of a task context whose stop requests set a manual-reset event, as LThread's are: the
// stop event wins over a signalled handle, and WaitAny puts it after the set's last handle.
LWaitResult SleepUnlessStopped(HANDLE stopEvent, DWORD milliseconds);
LWaitResult WaitUnlessStopped(HANDLE stopEvent, HANDLE handle, DWORD milliseconds);
LWaitResult WaitAnyUnlessStopped(HANDLE stopEvent, LHandleSet& set, DWORD milliseconds);

class LThread : public LTaskContext {
public:
    LThread();
    // name (not copied, may be null) is the thread's name in crash reports.
    explicit LThread(const char* name);
    ~LThread() override;
    LThread(const LThread&) = delete;
    LThread& operator=(const LThread&) = delete;

    using LTaskContext::Wait;
    using LTaskContext::WaitAny;

    // The stop event is set.
    bool IsStopRequested() override;
    // 1 when the stop event was set during the sleep, else 0.
    LWaitResult Sleep(DWORD milliseconds) override;
    // 1 on a stop request (it wins when the handle is also signalled), 0 when the handle was signalled,
    // 2 on time-out or failure.
    LWaitResult Wait(HANDLE handle, DWORD milliseconds) override;
    // Puts the stop event into the slot after the set's last handle (at most 63 caller handles count).
    // 1 on a stop request, 2 on time-out, else 0; a signalled caller handle wins over the stop event.
    LWaitResult WaitAny(LHandleSet& set, DWORD milliseconds) override;

    // The thread body.
    virtual void Run() = 0;

    // Starts the body on a new thread with a Windows thread priority (0 normal, -1 below normal,
    // -2 lowest, -15 idle). Does nothing while the body runs; a thread whose body has returned is
    // joined (up to 1,000 ms) first. True when the body runs or was already running.
    bool Start(int priority);
    // Sets the stop event and joins the thread, lending it the caller's priority meanwhile. The stop
    // request stays until the next Start. Called by the owner only.
    void Stop();
    bool IsRunning() const { return m_running.load(); }
    const char* Name() const { return m_name; }
    HANDLE StopEvent() const { return m_stopEvent; }

protected:
    // Runs on a stop event lent by the maker (manual reset, not set), which the object never closes: for
    // objects made and destroyed in quick succession, where making and closing an event each time would
    // cost two server calls under Wine.
    LThread(const char* name, HANDLE lentStopEvent);

    HANDLE m_thread = nullptr;
    std::atomic<bool> m_running{false};
    HANDLE m_stopEvent;
    CRITICAL_SECTION m_lock;
    const char* m_name;
    bool m_ownsStopEvent = true;

private:
    static DWORD WINAPI ThreadProc(void* parameter);

    friend class LThreadList;
};

// A thread that is deleted through a base pointer, as the thread list does with the threads it runs.
class LDeletableThread : public LThread {
public:
    using LThread::LThread;

private:
    friend class LThreadList;
    LDeletableThread* m_nextInList = nullptr;
    LThreadList* m_list = nullptr;
};
