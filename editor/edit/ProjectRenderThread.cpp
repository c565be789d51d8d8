#include "editor/edit/ProjectRenderThread.h"

#include "editor/edit/FlattenRequest.h"
#include "editor/edit/RenderJob.h"
#include "foundation/threads/LQueuedNotifyDataHandler.h"
#include "foundation/threads/TaskResult.h"

ProjectRenderThread::ProjectRenderThread() : LThread("Render")
{}

ProjectRenderThread::~ProjectRenderThread()
{
    m_closing = true;
    Stop();
}

RenderJob* ProjectRenderThread::CurrentJob()
{
    EnterCriticalSection(&m_lock);
    RenderJob* job = m_current;
    LeaveCriticalSection(&m_lock);
    return job;
}

bool ProjectRenderThread::StopIfRendering(const void* document)
{
    bool stopped = false;
    EnterCriticalSection(&m_lock);
    if (m_current && m_current->document == document && IsRunning()) {
        SetEvent(m_stopEvent);
        stopped = true;
    }
    LeaveCriticalSection(&m_lock);
    return stopped;
}

bool ProjectRenderThread::ForgetJob(const RenderJob* job)
{
    if (!job || CurrentJob() != job)
        return false;
    Stop();
    EnterCriticalSection(&m_lock);
    if (m_current == job)
        m_current = nullptr;
    LeaveCriticalSection(&m_lock);
    return true;
}

void ProjectRenderThread::StartCurrent()
{
    EnterCriticalSection(&m_lock);
    RenderJob* job = m_current;
    if (job)
        job->started = true;
    LeaveCriticalSection(&m_lock);
    if (job)
        Start(THREAD_PRIORITY_BELOW_NORMAL);
}

void ProjectRenderThread::StartJob(RenderJob* job)
{
    if (!job || !job->lowerTarget || m_closing)
        return;
    if (IsRunning() || m_thread) {
        // A render that already noticed its stop finishes on its own; any other is stopped. Either
        // way the thread is joined before the new job is handed over.
        Stop();
    }
    EnterCriticalSection(&m_lock);
    m_current = job;
    LeaveCriticalSection(&m_lock);
    if (m_holdCount == 0)
        StartCurrent();
}

bool ProjectRenderThread::IsStopRequested()
{
    EnterCriticalSection(&m_lock);
    FlattenRequest* request = m_current ? m_current->flattenRequest : nullptr;
    LeaveCriticalSection(&m_lock);
    if (request && request->IsStopRequested())
        return true;
    return LThread::IsStopRequested();
}

void ProjectRenderThread::Run()
{
    RenderJob* job = CurrentJob();
    if (!job)
        return;
    SetProgress(0.0);
    int result = job->RenderPass(this);
    if (result == kTaskDone && job->upperTarget) {
        job->lowerPass = false;
        result = job->RenderPass(this);
    }
    const WPARAM code = result == kTaskDone     ? kRenderResultDone
                        : result == kTaskFailed ? kRenderResultFailed
                                                : kRenderResultCancelled;
    if (m_notify)
        m_notify->PostValue(code, reinterpret_cast<LPARAM>(job));
    // The next job may already have been handed over (after this thread was joined): only this job
    // is cleared.
    EnterCriticalSection(&m_lock);
    if (m_current == job)
        m_current = nullptr;
    LeaveCriticalSection(&m_lock);
}

void ProjectRenderThread::Hold()
{
    ++m_holdCount;
    Stop();
}

void ProjectRenderThread::Release()
{
    if (m_holdCount > 0)
        --m_holdCount;
    if (m_holdCount == 0 && !m_closing && CurrentJob())
        StartCurrent();
}

EditGuard::EditGuard(ProjectRenderThread* thread) : m_thread(thread)
{
    if (m_thread)
        m_thread->Hold();
}

EditGuard::~EditGuard()
{
    if (m_thread)
        m_thread->Release();
}
