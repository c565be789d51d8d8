// A parallel loop for pixel work: the items [0, n) are cut into equal ranges, one per worker thread,
// and each worker runs the job on its range. The workers exist for one call only and are joined before
// it returns; the caller waits through its own task context, so its stop request reaches the workers.
#pragma once

#include "foundation/threads/LThread.h"

#include <cstdint>

// The work of one loop. Process runs on a worker thread for the items first to end - 1 and checks the
// given context (the worker) for stops; ranges of one call never overlap.
class LParallelJob {
public:
    virtual LWaitResult Process(LTaskContext& context, int32_t first, int32_t end) = 0;

protected:
    ~LParallelJob() = default;
};

// A worker of one loop: it waits for its start event, runs the job on its range, sets its done event
// and waits again, until its stop event is set.
class LParallelWorker : public LThread {
public:
    LParallelWorker();
    ~LParallelWorker() override;

    void Run() override;
    bool HasEvents() const { return m_startEvent && m_doneEvent; }

    HANDLE m_startEvent;
    HANDLE m_doneEvent;
    int32_t m_first = 0;
    int32_t m_end = 0;
    LParallelJob* m_job = nullptr; // not owned
};

// Runs job over [0, n) on min(processor count, n) workers started with the caller's priority.
// Worker i takes n / w items from i x (n / w); the last one also takes the remainder.
// 0 done (also for n <= 0, which starts no thread), 1 stopped through the caller's context.
int RunParallelFor(LTaskContext& context, LParallelJob& job, int32_t n);

// The same on min(workerCount, n) workers (at least one).
int RunParallelForOn(LTaskContext& context, LParallelJob& job, int32_t n, uint32_t workerCount);

// For measurements on fewer cores: caps the workers of RunParallelFor at limit (0 = the processor
// count alone). Returns the previous cap. Production code never calls it.
uint32_t SetParallelWorkerLimit(uint32_t limit);
