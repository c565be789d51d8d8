#include "document/render/RenderQueueWorker.h"

#include "document/drawing/DrawTarget.h"
#include "document/drawing/DrawingRecords.h"
#include "document/render/RenderCacheHandle.h"
#include "document/bases/Element.h"
#include "document/bases/RasterTargetMaker.h"
#include "document/project/Layer.h"
#include "foundation/geometry/LNumeric.h"
#include "foundation/system/SystemInfo.h"
#include "foundation/threads/LQueuedNotifyDataHandler.h"
#include "imaging/LImage.h"

#include <cmath>
#include <new>

namespace {

// The store's own threads: a request made on one of them (a layer render asking for its elements'
// caches) never waits for the gate, which only the thread stopping these very workers closes.
thread_local bool t_onStoreWorker = false;

constexpr int kQueuePriority = THREAD_PRIORITY_LOWEST;
constexpr int kRenderPriority = THREAD_PRIORITY_NORMAL;
// Progress is passed on in steps of more than this share of the queue.
constexpr double kReportShare = 0.05;

bool IsSignalled(HANDLE event)
{
    return WaitForSingleObject(event, 0) == WAIT_OBJECT_0;
}

bool Names(const RenderRequest* request, const Element* element, const Layer* layer)
{
    return element ? request->element == element : request->layer == layer;
}

// Unlinks the request from the list; false when it is not in it.
bool Unlink(RenderRequest*& head, const RenderRequest* request)
{
    for (RenderRequest** link = &head; *link; link = &(*link)->next) {
        if (*link == request) {
            *link = request->next;
            return true;
        }
    }
    return false;
}

uint32_t Count(const RenderRequest* list)
{
    uint32_t count = 0;
    for (; list; list = list->next)
        ++count;
    return count;
}

// Frees requests taken out of the queue; a handle still marked requested or rendering goes back to
// not ready, so that its owner asks again later.
void Release(RenderRequest* list)
{
    while (RenderRequest* request = list) {
        list = request->next;
        RenderCacheHandle* handle = request->handle;
        if (handle && handle->Lock()) {
            if (handle->state == kRenderCacheRequested || handle->state == kRenderCacheRendering)
                handle->state = kRenderCacheNotReady;
            handle->Unlock();
        }
        delete request;
    }
}

// A size from a rectangle's extent, or -1 when it is not a usable number of pixels.
int32_t Extent(double value)
{
    if (!(value > 0.0) || value > 2147483647.0)
        return value == 0.0 ? 0 : -1;
    return static_cast<int32_t>(value);
}

} // namespace

ElementRenderWorker::ElementRenderWorker(RenderQueueWorker& queue)
        : LThread("RasterRender"), doneEvent(CreateEventW(nullptr, TRUE, FALSE, nullptr)), m_queue(queue)
{}

ElementRenderWorker::~ElementRenderWorker()
{
    Stop();
    if (doneEvent)
        CloseHandle(doneEvent);
}

void ElementRenderWorker::SetProgress(double fraction)
{
    progress.store(fraction);
    // The queue worker passes progress on in steps; waking it for less would only cost.
    if (fraction - m_lastWake > kReportShare) {
        m_lastWake = fraction;
        SetEvent(m_queue.wakeEvent);
    }
}

void ElementRenderWorker::EndWithoutResult()
{
    RenderCacheHandle* handle = job->handle;
    // A request that came during the render stays: the queue worker renders it again.
    if (handle->Lock()) {
        if (handle->state == kRenderCacheRendering)
            handle->state = kRenderCacheNotReady;
        handle->Unlock();
    }
    SetEvent(doneEvent);
    SetEvent(m_queue.wakeEvent);
}

void ElementRenderWorker::Run()
{
    t_onStoreWorker = true;
    ResetEvent(doneEvent);
    RenderRequest* request = job;
    if (!request || !request->handle || (!request->element && !request->layer)) {
        SetEvent(doneEvent);
        SetEvent(m_queue.wakeEvent);
        return;
    }
    progress.store(0.0);
    m_lastWake = 0.0;
    RenderCacheHandle* handle = request->handle;
    if (!handle->Lock()) {
        SetEvent(doneEvent);
        SetEvent(m_queue.wakeEvent);
        return;
    }
    handle->state = kRenderCacheRendering;
    handle->Unlock();
    // From here a stop request ends the run without the done event: the queue worker starts the
    // worker again on the same job unless it is being stopped itself.
    if (IsStopRequested())
        return;

    const LRectF& rect = request->rect;
    StyledPath* styled = nullptr;
    LImage image;
    int status = kDrawNotDrawn;
    if (request->layer) {
        const int32_t width = Extent(double(rect.right) - rect.left);
        const int32_t height = Extent(double(rect.bottom) - rect.top);
        DrawTarget* target = width > 0 && height > 0 ? CreateRasterTarget(width, height) : nullptr;
        if (target) {
            int cleared = kDrawDone;
            target->DrawBackground(&cleared, 0);
            request->layer->Draw(&status, this, target, rect.left, rect.top, rect.right, rect.bottom, false, true,
                                 false, nullptr, false);
            LImage* drawn = target->GetImage();
            if (status == kDrawDone && drawn && drawn->IsValid())
                image.TakeFrom(*drawn);
            DestroyDrawTarget(target);
        }
    } else {
        Element* element = request->element;
        if (element->IsPlain() && !element->HasEraseStrokes() && !bitmapsOnly) {
            styled = new (std::nothrow) StyledPath();
            if (styled) {
                element->FillStyledPath(styled);
                status = kDrawDone;
            }
        } else {
            int32_t width = Extent(RoundFloat(rect.right - rect.left));
            int32_t height = Extent(RoundFloat(rect.bottom - rect.top));
            LRectF bounds{};
            element->GetBounds(bounds);
            const int32_t boundsWidth = Extent(RoundFloat(bounds.right - bounds.left));
            const int32_t boundsHeight = Extent(RoundFloat(bounds.bottom - bounds.top));
            // The whole element is rendered, however small the rectangle asked for.
            if (boundsWidth > width || boundsHeight > height) {
                width = boundsWidth;
                height = boundsHeight;
            }
            DrawTarget* target = width > 0 && height > 0 ? CreateRasterTarget(width, height) : nullptr;
            if (target) {
                int cleared = kDrawDone;
                target->DrawBackground(&cleared, 0);
                if (element->DrawVector(&status, this, target) == kDrawDone)
                    element->DrawEraseMask(&status, this, target);
                LImage* drawn = target->GetImage();
                if (status == kDrawDone && drawn && drawn->IsValid())
                    image.TakeFrom(*drawn);
                DestroyDrawTarget(target);
            }
        }
    }
    if (IsStopRequested()) {
        delete styled;
        return;
    }
    if (!styled && !image.IsValid()) {
        EndWithoutResult();
        return;
    }

    if (handle->Lock()) {
        // Invalidated or requested again meanwhile: this result is out of date.
        if (handle->state != kRenderCacheRendering) {
            delete styled;
        } else if (styled) {
            handle->StoreStyledPath(styled);
        } else {
            handle->SaveToSwapFile(image);
        }
        handle->Unlock();
    } else {
        delete styled;
    }
    SetEvent(doneEvent);
    SetEvent(m_queue.wakeEvent);
}

RenderQueueWorker::RenderQueueWorker()
        : LThread("RasterQueue"), wakeEvent(CreateEventW(nullptr, FALSE, FALSE, nullptr)),
          m_gate(CreateEventW(nullptr, TRUE, TRUE, nullptr))
{
    InitializeCriticalSection(&m_queueLock);
    InitializeCriticalSection(&m_startLock);
    InitializeCriticalSection(&m_notifyLock);
    const uint32_t processors = GetProcessorCount();
    const uint32_t wanted = processors > 2 ? processors - 1 : 1;
    m_workers = new (std::nothrow) ElementRenderWorker*[wanted]();
    if (!m_workers)
        return;
    for (uint32_t i = 0; i < wanted; ++i) {
        m_workers[m_workerCount] = new (std::nothrow) ElementRenderWorker(*this);
        if (m_workers[m_workerCount])
            ++m_workerCount;
    }
}

RenderQueueWorker::~RenderQueueWorker()
{
    StopAll();
    for (uint32_t i = 0; i < m_workerCount; ++i)
        delete m_workers[i];
    delete[] m_workers;
    RenderRequest* pending = m_pending;
    m_pending = nullptr;
    Release(pending);
    DeleteCriticalSection(&m_notifyLock);
    DeleteCriticalSection(&m_startLock);
    DeleteCriticalSection(&m_queueLock);
    if (m_gate)
        CloseHandle(m_gate);
    if (wakeEvent)
        CloseHandle(wakeEvent);
}

void RenderQueueWorker::SetProgress(double fraction)
{
    const double perMille = RoundDouble(fraction * 1000.0);
    Post(kRenderQueueProgress, static_cast<LPARAM>(perMille));
}

void RenderQueueWorker::Post(WPARAM code, LPARAM value)
{
    EnterCriticalSection(&m_notifyLock);
    if (m_notifyHandler)
        m_notifyHandler->PostValue(code, value);
    else if (HWND window = notifyWindow.load())
        PostMessageW(window, kRenderQueueMessage, code, value);
    LeaveCriticalSection(&m_notifyLock);
}

void RenderQueueWorker::SetNotifyHandler(LQueuedNotifyDataHandler* handler)
{
    EnterCriticalSection(&m_notifyLock);
    m_notifyHandler = handler;
    LeaveCriticalSection(&m_notifyLock);
}

void RenderQueueWorker::ReleaseNotifyHandler(const LQueuedNotifyDataHandler* handler)
{
    EnterCriticalSection(&m_notifyLock);
    if (m_notifyHandler == handler)
        m_notifyHandler = nullptr;
    LeaveCriticalSection(&m_notifyLock);
}

bool RenderQueueWorker::Enqueue(RenderRequest* request)
{
    EnterCriticalSection(&m_queueLock);
    request->next = m_pending;
    m_pending = request;
    const bool start = !m_active && !m_held;
    if (start)
        m_active = true;
    LeaveCriticalSection(&m_queueLock);
    SetEvent(wakeEvent);
    return start;
}

void RenderQueueWorker::StartQueue()
{
    if (!t_onStoreWorker)
        WaitForSingleObject(m_gate, INFINITE);
    Launch();
}

void RenderQueueWorker::Launch()
{
    EnterCriticalSection(&m_startLock);
    // A body that gave up its run a moment ago may still be returning.
    if (m_thread && IsRunning())
        WaitForSingleObject(m_thread, INFINITE);
    if (!Start(kQueuePriority)) {
        EnterCriticalSection(&m_queueLock);
        m_active = false;
        LeaveCriticalSection(&m_queueLock);
    }
    LeaveCriticalSection(&m_startLock);
}

void RenderQueueWorker::StopAll()
{
    ResetEvent(m_gate);
    Stop();
    for (uint32_t i = 0; i < m_workerCount; ++i)
        m_workers[i]->Stop();
    EnterCriticalSection(&m_queueLock);
    for (uint32_t i = 0; i < m_workerCount; ++i) {
        m_workers[i]->job = nullptr;
        ResetEvent(m_workers[i]->doneEvent);
    }
    // What the stopped body had taken goes back behind the requests that came since.
    RenderRequest** tail = &m_pending;
    while (*tail)
        tail = &(*tail)->next;
    *tail = m_taken;
    m_taken = nullptr;
    m_active = false;
    LeaveCriticalSection(&m_queueLock);
}

void RenderQueueWorker::Reopen()
{
    SetEvent(m_gate);
    EnterCriticalSection(&m_queueLock);
    const bool start = m_pending && !m_active && !m_held;
    if (start)
        m_active = true;
    LeaveCriticalSection(&m_queueLock);
    if (start)
        Launch();
}

void RenderQueueWorker::Hold(bool hold)
{
    EnterCriticalSection(&m_queueLock);
    m_held = hold;
    const bool start = !hold && m_pending && !m_active;
    if (start)
        m_active = true;
    LeaveCriticalSection(&m_queueLock);
    if (start)
        StartQueue();
}

uint32_t RenderQueueWorker::RemovePending(const Element* element, const Layer* layer, bool all)
{
    RenderRequest* removed = nullptr;
    uint32_t count = 0;
    EnterCriticalSection(&m_queueLock);
    for (RenderRequest** link = &m_pending; *link;) {
        RenderRequest* request = *link;
        if (all || Names(request, element, layer)) {
            *link = request->next;
            request->next = removed;
            removed = request;
            ++count;
            if (!all)
                break;
        } else {
            link = &request->next;
        }
    }
    LeaveCriticalSection(&m_queueLock);
    Release(removed);
    return count;
}

void RenderQueueWorker::DropRequestsFor(const Element* element, const Layer* layer)
{
    RenderRequest* removed = nullptr;
    bool busy = false;
    auto takeOut = [&](RenderRequest*& list, bool keepJobs) {
        for (RenderRequest** link = &list; *link;) {
            RenderRequest* request = *link;
            if (Names(request, element, layer) && !(keepJobs && IsJob(request))) {
                *link = request->next;
                request->next = removed;
                removed = request;
            } else {
                link = &request->next;
            }
        }
    };
    EnterCriticalSection(&m_queueLock);
    takeOut(m_pending, false);
    takeOut(m_taken, true);
    for (uint32_t i = 0; i < m_workerCount && !busy; ++i) {
        const RenderRequest* job = m_workers[i]->job;
        // A layer render reads the layer's elements, so it is stopped before any element goes.
        busy = job && (Names(job, element, layer) || (element && job->layer));
    }
    LeaveCriticalSection(&m_queueLock);

    // On one of the store's own threads (a render deleting a temporary element of its own) nothing of
    // the queue can name the object, and stopping the workers would mean joining this very thread.
    if (busy && !t_onStoreWorker) {
        StopAll();
        EnterCriticalSection(&m_queueLock);
        takeOut(m_pending, false);
        LeaveCriticalSection(&m_queueLock);
        Reopen();
    }
    Release(removed);
}

uint32_t RenderQueueWorker::CountPending()
{
    EnterCriticalSection(&m_queueLock);
    const uint32_t count = Count(m_pending);
    LeaveCriticalSection(&m_queueLock);
    return count;
}

bool RenderQueueWorker::IsJob(const RenderRequest* request) const
{
    for (uint32_t i = 0; i < m_workerCount; ++i) {
        if (m_workers[i]->job == request)
            return true;
    }
    return false;
}

ElementRenderWorker* RenderQueueWorker::FreeWorker() const
{
    for (uint32_t i = 0; i < m_workerCount; ++i) {
        ElementRenderWorker* worker = m_workers[i];
        if (!worker->job && !IsSignalled(worker->doneEvent) && !worker->IsRunning())
            return worker;
    }
    return nullptr;
}

void RenderQueueWorker::PassOnProgress(ElementRenderWorker& worker, double& total, double step, bool raise)
{
    const double current = worker.progress.load();
    const double share = (current - worker.reported) * step;
    if (share <= kReportShare)
        return;
    if (raise) {
        worker.reported = current;
        total += share;
        SetProgress(total);
    } else {
        SetProgress(total + share);
    }
}

// Looks at every worker with a job: a finished one gives its result back (or renders again when its
// request came again meanwhile), a running one passes its progress on, one stopped from outside runs
// again. True when something changed; false also when a stop request ended the look.
bool RenderQueueWorker::CollectResults(double& total, double step)
{
    bool changed = false;
    for (uint32_t i = 0; i < m_workerCount; ++i) {
        ElementRenderWorker& worker = *m_workers[i];
        RenderRequest* job = worker.job;
        if (!job)
            continue;
        // Whether the thread runs is read before the done event: a body that signals and returns
        // between the two looks is then seen as finished, never as stopped without a result (which
        // would start it once more over its own stored result).
        const bool running = worker.IsRunning();
        if (!IsSignalled(worker.doneEvent)) {
            if (running) {
                PassOnProgress(worker, total, step, true);
            } else if (!IsStopRequested()) {
                worker.Start(kRenderPriority);
                changed = true;
            }
            continue;
        }
        ResetEvent(worker.doneEvent);
        if (IsStopRequested())
            return false;
        int32_t state = kRenderCacheNotReady;
        if (job->handle->Lock()) {
            state = job->handle->state;
            job->handle->Unlock();
        }
        worker.Stop();
        changed = true;
        if (state == kRenderCacheRequested) {
            // Asked for again while it was rendered: that result was dropped, render once more.
            if (!IsStopRequested())
                worker.Start(kRenderPriority);
            continue;
        }
        if (state == kRenderCacheReady && job->element)
            Post(kRenderQueueElementReady, reinterpret_cast<LPARAM>(job->element));
        PassOnProgress(worker, total, step, false);
        EnterCriticalSection(&m_queueLock);
        Unlink(m_taken, job);
        worker.job = nullptr;
        LeaveCriticalSection(&m_queueLock);
        delete job;
    }
    return changed;
}

// Gives waiting requests, newest first, to free workers; takes the newly pending requests in front
// of the taken ones whenever every taken request is in hand. finished is set when nothing is left.
bool RenderQueueWorker::HandOut(double& total, double& step, bool& finished)
{
    ElementRenderWorker* started[64];
    uint32_t startCount = 0;
    EnterCriticalSection(&m_queueLock);
    for (;;) {
        ElementRenderWorker* worker = FreeWorker();
        RenderRequest* request = m_taken;
        while (request && IsJob(request))
            request = request->next;
        if (!request && m_pending && (worker || !m_taken)) {
            RenderRequest** tail = &m_pending;
            while (*tail)
                tail = &(*tail)->next;
            *tail = m_taken;
            m_taken = m_pending;
            m_pending = nullptr;
            step = (1.0 - total) / Count(m_taken);
            continue;
        }
        if (!m_taken) {
            // Nothing taken, nothing pending: the body ends, and the next request starts a new one.
            m_active = false;
            finished = true;
            break;
        }
        if (!request || !worker || startCount == sizeof(started) / sizeof(started[0]))
            break;
        worker->job = request;
        worker->bitmapsOnly = bitmapsOnly.load();
        worker->reported = 0.0;
        worker->progress.store(0.0);
        started[startCount++] = worker;
    }
    LeaveCriticalSection(&m_queueLock);
    for (uint32_t i = 0; i < startCount; ++i) {
        if (IsStopRequested())
            return true;
        started[i]->Start(kRenderPriority);
    }
    return startCount > 0;
}

void RenderQueueWorker::Run()
{
    t_onStoreWorker = true;
    SetProgress(0.0);
    double total = 0.0;
    double step = 1.0;
    EnterCriticalSection(&m_queueLock);
    m_taken = m_pending;
    m_pending = nullptr;
    if (const uint32_t count = Count(m_taken))
        step = 1.0 / count;
    LeaveCriticalSection(&m_queueLock);

    for (;;) {
        if (IsStopRequested())
            return; // StopAll keeps what was taken
        bool changed = CollectResults(total, step);
        if (IsStopRequested())
            return;
        bool finished = false;
        changed = HandOut(total, step, finished) || changed;
        if (finished)
            break;
        if (!changed && Wait(wakeEvent, INFINITE) == LWaitStopped)
            return;
    }
    Post(kRenderQueueDone, 0);
    SetProgress(1.0);
}

namespace {

RenderQueueWorker* MakeQueue()
{
    alignas(RenderQueueWorker) static unsigned char storage[sizeof(RenderQueueWorker)];
    return new (storage) RenderQueueWorker;
}

} // namespace

RenderQueueWorker& GetRenderQueue()
{
    // Kept for the process's life: its threads may still run while the process ends.
    static RenderQueueWorker* queue = MakeQueue();
    return *queue;
}
