#pragma once
// The raster store's background rendering: one queue worker (lowest priority) takes the pending
// render requests, newest first, and hands each to an element render worker (normal priority; one per
// processor beyond the first, at least one), which renders the element or layer through a raster
// target and keeps the result in the request's handle. The queue worker tells the notify window about
// progress and finished renders.
//
// Lifetime: a request names its element or layer without owning it. Before an element or layer is
// freed, RasterStore drops every request naming it (pending, taken by the queue worker, or being
// rendered) through DropRequestsFor, which stops the workers first when one of them is busy with it.
//
// Locks: a handle's busy mark may be held while the queue lock is taken (a request), never the other
// way round. Waits: the queue worker sleeps on its wake event (set by finished or progressing workers
// and by new requests), never by polling.
#include "foundation/geometry/LGeometry.h"
#include "foundation/threads/LThread.h"

#include <windows.h>

#include <atomic>
#include <cstdint>

class Element;
class Layer;
class LQueuedNotifyDataHandler;
struct RenderCacheHandle;

// Posted to the notify window as WM_USER + 1 with one of these in wParam.
constexpr UINT kRenderQueueMessage = WM_USER + 1;
enum : WPARAM {
    kRenderQueueElementReady = 0, // lParam: the element whose render became ready
    kRenderQueueDone = 1,         // the queue is empty
    kRenderQueueProgress = 28,    // lParam: the queue's progress in per mille
};

// One queued render: the element or the layer (exactly one of them), its handle and the rectangle to
// render in the element's or layer's pixel space.
struct RenderRequest {
    RenderRequest* next = nullptr;
    Element* element = nullptr;
    Layer* layer = nullptr;
    RenderCacheHandle* handle = nullptr;
    LRectF rect = {0, 0, 0, 0};
};

class RenderQueueWorker;

class ElementRenderWorker : public LThread {
public:
    explicit ElementRenderWorker(RenderQueueWorker& queue);
    ~ElementRenderWorker() override;

    // Only the queue worker (or StopAll, with every thread stopped) hands out and clears jobs.
    RenderRequest* job = nullptr;
    HANDLE doneEvent; // manual reset: set when the job ended with a result or with nothing rendered
    bool bitmapsOnly = false;
    std::atomic<double> progress{0.0};
    double reported = 0.0; // the queue worker's own share bookkeeping

    void SetProgress(double fraction) override;
    void Run() override;

private:
    void EndWithoutResult();

    RenderQueueWorker& m_queue;
    double m_lastWake = 0.0;
};

class RenderQueueWorker : public LThread {
public:
    RenderQueueWorker();
    ~RenderQueueWorker() override;

    // Reports progress to the notify window in per mille.
    void SetProgress(double fraction) override;
    void Run() override;

    // Queues a request (newest first; owned by the queue from here) and wakes the running worker.
    // True when the worker is idle and the caller is to start it with StartQueue (after letting go of
    // the handle it holds).
    bool Enqueue(RenderRequest* request);
    // Waits while the workers are being stopped (never on the store's own threads), then starts the
    // queue worker at the lowest priority.
    void StartQueue();
    // Stops the queue worker and every element worker, then puts every request the queue worker had
    // taken back into the pending list (nothing is lost) and closes the gate. The caller opens it.
    void StopAll();
    // Opens the gate again after StopAll and restarts the queue worker when requests are pending.
    void Reopen();

    // Removes the first pending request whose element (or layer) is the one given, or with both null
    // every pending request; removed requests' handles go back to not ready. Returns how many.
    uint32_t RemovePending(const Element* element, const Layer* layer, bool all);
    // Every request naming the object goes, wherever it is; a running render of it (or, for an element,
    // any running layer render, which reads the layer's elements) is stopped first. Returns when no
    // worker can touch the object any more.
    void DropRequestsFor(const Element* element, const Layer* layer);
    uint32_t CountPending();

    // Queue holding for tests: while held, requests are queued but the worker is not started.
    void Hold(bool hold);

    std::atomic<HWND> notifyWindow{nullptr};
    // A handler on the user-interface thread that takes the codes in place of the window. Set and
    // cleared under the notify lock, so that once it is cleared no worker is still posting to it.
    void SetNotifyHandler(LQueuedNotifyDataHandler* handler);
    // Clears the handler when it is the one given.
    void ReleaseNotifyHandler(const LQueuedNotifyDataHandler* handler);
    std::atomic<bool> bitmapsOnly{false};
    HANDLE wakeEvent; // auto reset

private:
    bool CollectResults(double& total, double step);
    bool HandOut(double& total, double& step, bool& finished);
    void PassOnProgress(ElementRenderWorker& worker, double& total, double step, bool raise);
    void Post(WPARAM code, LPARAM value);
    void Launch();
    bool IsJob(const RenderRequest* request) const;
    ElementRenderWorker* FreeWorker() const;

    RenderRequest* m_pending = nullptr; // newest first; queue lock
    RenderRequest* m_taken = nullptr;   // the requests the running body works on; queue lock
    ElementRenderWorker** m_workers = nullptr;
    uint32_t m_workerCount = 0;
    CRITICAL_SECTION m_queueLock;
    CRITICAL_SECTION m_startLock; // one starter at a time
    CRITICAL_SECTION m_notifyLock;
    LQueuedNotifyDataHandler* m_notifyHandler = nullptr;
    HANDLE m_gate;         // manual reset: closed while the workers are being stopped
    bool m_active = false; // the body runs or is being started; queue lock
    bool m_held = false;   // queue lock
};

// The program's one queue worker, made on first use and kept for the process's life.
RenderQueueWorker& GetRenderQueue();
