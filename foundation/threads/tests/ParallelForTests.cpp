#include "foundation/threads/LNullTaskContext.h"
#include "foundation/threads/ParallelFor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <utility>
#include <vector>

namespace {

// Records every range it is given and on which thread it ran; optionally blocks until its worker is stopped.
class RecordingJob : public LParallelJob {
public:
    LWaitResult Process(LTaskContext& context, int32_t first, int32_t end) override
    {
        ++active;
        {
            std::lock_guard<std::mutex> lock(mutex);
            ranges.emplace_back(first, end);
            threads.push_back(GetCurrentThreadId());
        }
        LWaitResult result = LWaitDone;
        if (blockUntilStopped) {
            HANDLE never = CreateEventW(nullptr, TRUE, FALSE, nullptr);
            result = context.Wait(never);
            CloseHandle(never);
            if (result == LWaitStopped)
                ++sawStop;
        }
        for (int32_t i = first; i < end; ++i)
            ++visits[size_t(i)];
        --active;
        return result;
    }

    explicit RecordingJob(size_t n) : visits(n) {}
    std::mutex mutex;
    std::vector<std::pair<int32_t, int32_t>> ranges;
    std::vector<DWORD> threads;
    std::vector<std::atomic<int>> visits;
    std::atomic<int> active{0};
    std::atomic<int> sawStop{0};
    bool blockUntilStopped = false;
};

// A caller whose wait for the first worker already reports a stop.
class StoppingContext : public LNullTaskContext {
public:
    using LTaskContext::Wait;
    bool IsStopRequested() override { return true; }
    LWaitResult Wait(HANDLE, DWORD) override
    {
        ::Sleep(20); // lets the workers enter their jobs first
        return LWaitStopped;
    }
};

std::vector<std::pair<int32_t, int32_t>> Sorted(std::vector<std::pair<int32_t, int32_t>> ranges)
{
    std::sort(ranges.begin(), ranges.end());
    return ranges;
}

} // namespace

TEST(RunParallelFor, SplitsIntoEqualRangesWithTheRemainderOnTheLastWorker)
{
    struct Case {
        int32_t n;
        uint32_t workers;
        std::vector<std::pair<int32_t, int32_t>> ranges;
    } cases[] = {
            {10, 4, {{0, 2}, {2, 4}, {4, 6}, {6, 10}}},
            {3, 8, {{0, 1}, {1, 2}, {2, 3}}}, // never more workers than items
            {7, 1, {{0, 7}}},
            {5, 0, {{0, 5}}}, // no worker count still runs on one worker
    };
    for (const Case& c : cases) {
        LNullTaskContext context;
        RecordingJob job(size_t(c.n));
        EXPECT_EQ(RunParallelForOn(context, job, c.n, c.workers), 0);
        EXPECT_EQ(Sorted(job.ranges), c.ranges) << "n " << c.n << " workers " << c.workers;
        for (auto& v : job.visits)
            EXPECT_EQ(v.load(), 1);
        for (DWORD thread : job.threads)
            EXPECT_NE(thread, GetCurrentThreadId()) << "the work runs on the workers";
    }
}

TEST(RunParallelFor, UsesOneWorkerPerProcessorAndVisitsEveryItemOnce)
{
    LNullTaskContext context;
    RecordingJob job(1000);
    EXPECT_EQ(RunParallelFor(context, job, 1000), 0);
    SYSTEM_INFO info;
    GetSystemInfo(&info);
    EXPECT_EQ(job.ranges.size(), std::min<size_t>(info.dwNumberOfProcessors, 1000));
    for (auto& v : job.visits)
        EXPECT_EQ(v.load(), 1);
}

TEST(RunParallelFor, NoItemsStartsNoWork)
{
    LNullTaskContext context;
    RecordingJob job(0);
    EXPECT_EQ(RunParallelFor(context, job, 0), 0);
    EXPECT_EQ(RunParallelFor(context, job, -5), 0);
    EXPECT_TRUE(job.ranges.empty());
}

TEST(RunParallelFor, StopRequestReachesTheWorkersAndJoinsThemBeforeReturning)
{
    StoppingContext context;
    RecordingJob job(4);
    job.blockUntilStopped = true;
    EXPECT_EQ(RunParallelForOn(context, job, 4, 4), 1);
    // Every job that started has ended, stopped through its worker's own stop event.
    EXPECT_EQ(job.active.load(), 0);
    EXPECT_EQ(job.sawStop.load(), int(job.ranges.size()));
}

TEST(RunParallelFor, WorkerLimitCapsTheProcessorCount)
{
    LNullTaskContext context;
    RecordingJob job(100);
    uint32_t previous = SetParallelWorkerLimit(2);
    EXPECT_EQ(RunParallelFor(context, job, 100), 0);
    SetParallelWorkerLimit(previous);
    EXPECT_EQ(Sorted(job.ranges), (std::vector<std::pair<int32_t, int32_t>>{{0, 50}, {50, 100}}));
}
