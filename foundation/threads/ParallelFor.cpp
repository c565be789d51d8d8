#include "foundation/threads/ParallelFor.h"

#include "foundation/system/SystemInfo.h"

#include <atomic>

LParallelWorker::LParallelWorker()
        : LThread("ParallelFor"), m_startEvent(CreateEventW(nullptr, TRUE, FALSE, nullptr)),
          m_doneEvent(CreateEventW(nullptr, TRUE, FALSE, nullptr))
{}

LParallelWorker::~LParallelWorker()
{
    Stop();
    if (m_startEvent)
        CloseHandle(m_startEvent);
    if (m_doneEvent)
        CloseHandle(m_doneEvent);
}

void LParallelWorker::Run()
{
    while (!IsStopRequested()) {
        HANDLE handles[2] = {m_startEvent, m_stopEvent};
        DWORD signalled = WaitForMultipleObjects(2, handles, FALSE, INFINITE);
        if (signalled != WAIT_OBJECT_0)
            return; // the stop event, or a failed wait
        ResetEvent(m_startEvent);
        m_job->Process(*this, m_first, m_end);
        SetEvent(m_doneEvent);
    }
}

namespace {

void StopAndDelete(LParallelWorker** workers, uint32_t count)
{
    for (uint32_t i = 0; i < count; ++i) {
        if (workers[i])
            workers[i]->Stop();
    }
    for (uint32_t i = 0; i < count; ++i)
        delete workers[i];
    delete[] workers;
}

} // namespace

namespace {

std::atomic<uint32_t> g_workerLimit{0};

} // namespace

uint32_t SetParallelWorkerLimit(uint32_t limit)
{
    return g_workerLimit.exchange(limit);
}

int RunParallelFor(LTaskContext& context, LParallelJob& job, int32_t n)
{
    uint32_t workers = GetProcessorCount();
    const uint32_t limit = g_workerLimit.load();
    if (limit != 0 && limit < workers)
        workers = limit;
    return RunParallelForOn(context, job, n, workers);
}

int RunParallelForOn(LTaskContext& context, LParallelJob& job, int32_t n, uint32_t workerCount)
{
    if (n <= 0)
        return 0;
    uint32_t count = workerCount < uint32_t(n) ? workerCount : uint32_t(n);
    if (count == 0)
        count = 1;

    LParallelWorker** workers = new LParallelWorker*[count];
    if (!workers) {
        // Without memory for the workers the caller does all the work itself.
        LWaitResult result = job.Process(context, 0, n);
        return result == LWaitStopped || context.IsStopRequested() ? 1 : 0;
    }
    for (uint32_t i = 0; i < count; ++i)
        workers[i] = new LParallelWorker();

    const int32_t share = n / int32_t(count);
    auto rangeFirst = [&](uint32_t i) { return int32_t(i) * share; };
    auto rangeEnd = [&](uint32_t i) { return i + 1 == count ? n : int32_t(i + 1) * share; };
    const int priority = GetThreadPriority(GetCurrentThread());
    for (uint32_t i = 0; i < count; ++i) {
        LParallelWorker* worker = workers[i];
        if (worker && worker->HasEvents() && worker->Start(priority)) {
            ResetEvent(worker->m_doneEvent);
            worker->m_first = rangeFirst(i);
            worker->m_end = rangeEnd(i);
            worker->m_job = &job;
            SetEvent(worker->m_startEvent);
        } else {
            delete worker;
            workers[i] = nullptr;
        }
    }
    // A worker that could not be made or started leaves its share to the calling thread, so the loop
    // still covers every item and no wait below can hang.
    for (uint32_t i = 0; i < count; ++i) {
        if (workers[i])
            continue;
        LWaitResult result = job.Process(context, rangeFirst(i), rangeEnd(i));
        if (result == LWaitStopped || context.IsStopRequested()) {
            StopAndDelete(workers, count);
            return 1;
        }
    }

    for (uint32_t i = 0; i < count; ++i) {
        if (!workers[i])
            continue;
        LWaitResult result = context.Wait(workers[i]->m_doneEvent);
        if (result != LWaitDone || context.IsStopRequested()) {
            StopAndDelete(workers, count);
            return 1;
        }
    }
    StopAndDelete(workers, count);
    return 0;
}
