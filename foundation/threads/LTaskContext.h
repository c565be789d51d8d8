// The interface through which every long operation talks to whoever runs it.
//
// Work asks whether it should stop, sleeps and waits so that a stop request cuts the wait short, and
// reports errors, status lines and progress. The same work runs unchanged under a progress window on
// the user-interface thread, on a worker thread (LThread) or with no user interface (LNullTaskContext).
#pragma once

#include <windows.h>

#include <cstdint>

// Result of every sleep and wait. Long operations map it onto their own results the same way:
// 0 done, 1 cancelled, 2 failed.
enum LWaitResult : int {
    LWaitDone = 0,     // the time passed or the awaited object was signalled
    LWaitStopped = 1,  // a stop request ended the wait
    LWaitTimedOut = 2, // the time-out ran out, or the wait failed
};

// Up to 64 wait handles. Waits through a task context may put their own stop event into the slot after
// the caller's last handle, so a caller puts at most 63 handles into a set.
struct LHandleSet {
    HANDLE handles[64];
    uint32_t count;
};

// Longest text, terminator included, that ReportErrorF and SetStatusTextF format.
constexpr int kTaskContextTextSize = 8192;

class LTaskContext {
public:
    virtual bool IsStopRequested() = 0;
    // Returns 0 after the whole time, 1 when a stop request ended the sleep.
    virtual LWaitResult Sleep(DWORD milliseconds) = 0;
    virtual LWaitResult Wait(HANDLE handle, DWORD milliseconds) = 0;
    virtual LWaitResult WaitAny(LHandleSet& set, DWORD milliseconds) = 0;
    // Returns only once a stop is requested.
    virtual void WaitForStop();
    virtual LWaitResult Wait(HANDLE handle);
    virtual LWaitResult WaitAny(LHandleSet& set);
    virtual void ReportError(const wchar_t* text);
    // Level 0 is the main status line, 1 the line below it, and so on.
    virtual void SetStatusText(const wchar_t* text, int level);
    // fraction runs from 0 to 1.
    virtual void SetProgress(double fraction);
    // Progress of unknown length.
    virtual void BeginMarquee();
    virtual void EndMarquee();
    virtual ~LTaskContext() = default;

    // Format with the wide printf conversions (%s takes a wide text) into 8,192 characters; longer
    // output is cut.
    void ReportErrorF(const wchar_t* format, ...);
    void SetStatusTextF(int level, const wchar_t* format, ...);
};

// Destroys and frees an owned task context; null is ignored.
void DeleteTaskContext(LTaskContext* context);

// The progress callback handed to the image codecs with the task context as its data: reports the
// fraction and returns true when the codec should stop.
bool TaskContextProgressCallback(double fraction, void* context);
