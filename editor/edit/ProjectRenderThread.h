// ProjectRenderThread: the editor's background render thread ("Render"). It renders one RenderJob per
// start at below-normal priority and posts the result to the editor's queued-notification window:
// code 4 done, 5 failed, 6 cancelled, with the job as the value. It is stopped, never locked against,
// while a project changes: every EditGuard raises its hold count and the thread starts again only when
// the last guard is released. The current-job pointer is the one value shared with the
// user-interface thread, read and written under the thread's lock.
#pragma once

#include "foundation/threads/LThread.h"

#include <cstdint>

class LQueuedNotifyDataHandler;
class RenderJob;

// Codes the render thread posts (and the progress code of workers).
constexpr WPARAM kRenderResultDone = 4;
constexpr WPARAM kRenderResultFailed = 5;
constexpr WPARAM kRenderResultCancelled = 6;
constexpr WPARAM kWorkerProgress = 28;

class ProjectRenderThread : public LThread {
public:
    ProjectRenderThread();
    ~ProjectRenderThread() override;

    // The window that receives the results (set once, at the editor's construction).
    void SetNotifyHandler(LQueuedNotifyDataHandler* handler) { m_notify = handler; }

    // Makes the job current and starts the thread for it unless a guard holds it (the last guard's
    // release starts it then). Nothing for a job without a lower target or while closing.
    void StartJob(RenderJob* job);
    // True when the current job's flatten request asks to stop or the stop event is set.
    bool IsStopRequested() override;
    void Run() override;

    // The current job, under the lock (the user-interface thread compares it, never dereferences).
    RenderJob* CurrentJob();
    // When the job is the current one: a running render is stopped and joined, and the job is no
    // longer current. True when it was current.
    bool ForgetJob(const RenderJob* job);
    // Sets the stop event while the current job belongs to the document (compared under the lock).
    bool StopIfRendering(const void* document);

    // Guards. Raise: the count goes up and a running render is stopped. Lower: at zero, with a current
    // job and not closing, the job is marked started and the thread starts.
    void Hold();
    void Release();
    int32_t HoldCount() const { return m_holdCount; }

    // Set by the editor's destructor: no job is taken or restarted afterwards.
    void SetClosing() { m_closing = true; }
    bool IsClosing() const { return m_closing; }

private:
    void StartCurrent();

    LQueuedNotifyDataHandler* m_notify = nullptr;
    RenderJob* m_current = nullptr;
    int32_t m_holdCount = 0;
    bool m_closing = false;
};

// Holds the render thread stopped while a change is made; the thread may start again once the last
// guard is gone. A guard without a thread holds nothing.
class EditGuard {
public:
    explicit EditGuard(ProjectRenderThread* thread);
    ~EditGuard();
    EditGuard(const EditGuard&) = delete;
    EditGuard& operator=(const EditGuard&) = delete;

private:
    ProjectRenderThread* m_thread;
};
