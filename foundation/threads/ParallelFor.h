// A parallel loop for pixel work: the items [0, n) are cut into equal bands, and workers of a pool
// started once per process run the job on the bands, the caller taking bands too. A call hands out its
// bands, runs bands itself until none is left to take (with its own context), waits through its own task
// context (so its stop request reaches the workers' bands) and returns only when every band it handed out
// has ended. A call made from inside a band, a call of one band and every call of a process that may run
// on one processor only run their bands one after the other on the calling thread.
#pragma once

#include "foundation/threads/LTaskContext.h"

#include <cstdint>

// The work of one loop. Process runs on a pool worker or on the caller for the items first to end - 1
// and checks the given context for stops (the workers' bands share one that the caller's stop request
// reaches, the caller's bands get the caller's own); bands of one call never overlap.
class LParallelJob {
public:
    virtual LWaitResult Process(LTaskContext& context, int32_t first, int32_t end) = 0;

protected:
    ~LParallelJob() = default;
};

// Runs job over [0, n) in min(processor count, n) bands on the caller and the pool's workers. The
// processor count is that of the process's affinity mask when the process starts its first loop; the pool
// holds one worker fewer (at most 64, started on first use, at normal priority: asking for the caller's
// priority would cost a server call per loop under Wine).
// Band i holds n / b items from i x (n / b); the last one also takes the remainder. Bands that had not
// started when the caller was stopped are skipped. 0 done (also for n <= 0, which hands out nothing),
// 1 stopped through the caller's context. Bands of all callers share the workers, so a band must not
// wait for something that another loop's end brings about.
int RunParallelFor(LTaskContext& context, LParallelJob& job, int32_t n);

// The same in min(workerCount, n) bands (at least one).
int RunParallelForOn(LTaskContext& context, LParallelJob& job, int32_t n, uint32_t workerCount);

// For measurements on fewer cores: caps the bands of RunParallelFor at limit (0 = the processor count
// alone). Returns the previous cap. Production code never calls it.
uint32_t SetParallelWorkerLimit(uint32_t limit);
