// A parallel loop for pixel work: the items [0, n) are cut into bands, and workers of a pool started once
// per process run the job on the bands, the caller taking bands too. A call offers its bands; the caller
// and the workers that wake take them one at a time as they come free. The caller runs bands itself until
// none is left to take (with its own context), waits through its own task context (so its stop request
// reaches the workers' bands) and returns only when every band it handed out has ended. A call made from
// inside a band, a call of one band and every call of a process that may run on one processor only run
// their bands one after the other on the calling thread.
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

// Bands a thread of RunParallelFor: more bands than threads, taken as threads come free, so that a thread
// the system starts late delays only the few rows it would have run.
constexpr uint32_t kParallelBandsPerThread = 4;

// Runs job over [0, n) on min(GetParallelThreadCount(), n) threads, the caller and the pool's workers, in
// min(threads x kParallelBandsPerThread, n) bands (one band when one thread), the items spread evenly: band
// i of b starts at n x i / b, rounded down. The pool holds one worker fewer than the processors (at most
// 64, started on first use, at normal priority: asking for the caller's priority would cost a server call
// per loop under Wine). Bands that had not started when the caller was stopped are skipped. 0 done (also
// for n <= 0, which hands out nothing), 1 stopped through the caller's context. Bands of all callers share
// the workers, so a band must not wait for something that another loop's end brings about.
int RunParallelFor(LTaskContext& context, LParallelJob& job, int32_t n);

// The same in exactly min(workerCount, n) bands (at least one), as many threads as bands at most: band i
// holds n / b items from i x (n / b); the last one also takes the remainder.
int RunParallelForOn(LTaskContext& context, LParallelJob& job, int32_t n, uint32_t workerCount);

// The threads RunParallelFor runs on: the processors of the process's affinity mask, read once when the
// process first asks (the query is a server call under Wine), capped by SetParallelWorkerLimit.
uint32_t GetParallelThreadCount();

// For measurements on fewer cores: caps the threads of RunParallelFor at limit (0 = the processor count
// alone). Returns the previous cap. Production code never calls it.
uint32_t SetParallelWorkerLimit(uint32_t limit);
