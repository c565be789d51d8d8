#include "foundation/system/ProcessRunner.h"
#include "foundation/system/SystemInfo.h"
#include "foundation/threads/LNullTaskContext.h"
#include "foundation/threads/LThread.h"
#include "foundation/threads/ParallelFor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

// Records every range it is given and on which thread it ran; optionally blocks until its worker is stopped.
class RecordingJob : public LParallelJob {
public:
    LWaitResult Process(LTaskContext& context, int32_t first, int32_t end) override
    {
        ++m_active;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_ranges.emplace_back(first, end);
            m_threads.push_back(GetCurrentThreadId());
        }
        LWaitResult result = LWaitDone;
        if (m_blockUntilStopped) {
            HANDLE never = CreateEventW(nullptr, TRUE, FALSE, nullptr);
            result = context.Wait(never);
            CloseHandle(never);
            if (result == LWaitStopped)
                ++m_sawStop;
        }
        for (int32_t i = first; i < end; ++i)
            ++m_visits[size_t(i)];
        --m_active;
        return result;
    }

    explicit RecordingJob(size_t n) : m_visits(n) {}
    std::mutex m_mutex;
    std::vector<std::pair<int32_t, int32_t>> m_ranges;
    std::vector<DWORD> m_threads;
    std::vector<std::atomic<int>> m_visits;
    std::atomic<int> m_active{0};
    std::atomic<int> m_sawStop{0};
    bool m_blockUntilStopped = false;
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
        EXPECT_EQ(Sorted(job.m_ranges), c.ranges) << "n " << c.n << " workers " << c.workers;
        for (auto& v : job.m_visits)
            EXPECT_EQ(v.load(), 1);
    }
}

TEST(RunParallelFor, SpreadsTheItemsEvenlyOverSeveralBandsAThreadAndVisitsEachOnce)
{
    // Counts that the bands divide and counts that they do not, fewer items than bands, and one item.
    for (int32_t n : {1000, 997, 3001, 1080, 25, 7, 1}) {
        LNullTaskContext context;
        RecordingJob job{size_t(n)};
        EXPECT_EQ(RunParallelFor(context, job, n), 0);
        const uint32_t threads = std::min<uint32_t>(GetParallelThreadCount(), uint32_t(n));
        const size_t bands = threads == 1 ? 1 : std::min<size_t>(size_t(threads) * kParallelBandsPerThread, size_t(n));
        const auto ranges = Sorted(job.m_ranges);
        ASSERT_EQ(ranges.size(), bands) << "n " << n;
        int32_t next = 0;
        for (const auto& range : ranges) {
            EXPECT_EQ(range.first, next) << "n " << n << ": the bands follow each other without gaps";
            const int32_t size = range.second - range.first;
            EXPECT_TRUE(size == n / int32_t(bands) || size == n / int32_t(bands) + 1) << "n " << n << " size " << size;
            next = range.second;
        }
        EXPECT_EQ(next, n);
        for (auto& v : job.m_visits)
            EXPECT_EQ(v.load(), 1) << "n " << n;
    }
}

TEST(RunParallelFor, NoItemsStartsNoWork)
{
    LNullTaskContext context;
    RecordingJob job(0);
    EXPECT_EQ(RunParallelFor(context, job, 0), 0);
    EXPECT_EQ(RunParallelFor(context, job, -5), 0);
    EXPECT_TRUE(job.m_ranges.empty());
}

TEST(RunParallelFor, StopRequestReachesTheWorkersAndJoinsThemBeforeReturning)
{
    StoppingContext context;
    RecordingJob job(4);
    job.m_blockUntilStopped = true;
    EXPECT_EQ(RunParallelForOn(context, job, 4, 4), 1);
    // Every job that started has ended, stopped through its worker's own stop event.
    EXPECT_EQ(job.m_active.load(), 0);
    EXPECT_EQ(job.m_sawStop.load(), int(job.m_ranges.size()));
}

TEST(RunParallelFor, WorkerLimitCapsTheThreadsThatRunAtOnce)
{
    // Bands long enough for every idle worker to come for one: only as many threads as the cap run them,
    // one band at a time each.
    struct OverlapJob : LParallelJob {
        LWaitResult Process(LTaskContext&, int32_t first, int32_t end) override
        {
            const int now = ++active;
            for (int seen = most.load(); now > seen && !most.compare_exchange_weak(seen, now);) {
            }
            {
                std::lock_guard<std::mutex> lock(mutex);
                threads.insert(GetCurrentThreadId());
            }
            ::Sleep(2);
            items += end - first;
            --active;
            return LWaitDone;
        }
        std::atomic<int> active{0}, most{0}, items{0};
        std::mutex mutex;
        std::set<DWORD> threads;
    };
    for (uint32_t limit : {1u, 2u}) {
        LNullTaskContext context;
        OverlapJob job;
        const uint32_t previous = SetParallelWorkerLimit(limit);
        EXPECT_EQ(GetParallelThreadCount(), std::min(limit, GetUsableProcessorCount()));
        EXPECT_EQ(RunParallelFor(context, job, 100), 0);
        SetParallelWorkerLimit(previous);
        EXPECT_EQ(job.items.load(), 100) << limit;
        EXPECT_LE(job.most.load(), int(limit)) << limit;
        EXPECT_LE(job.threads.size(), size_t(limit)) << limit;
    }
}

TEST(RunParallelFor, AWorkerHeldUpInItsBandLeavesTheOtherBandsToTheRest)
{
    if (GetParallelThreadCount() < 2)
        GTEST_SKIP() << "one processor: the bands run on the caller";
    // The first band a worker runs holds it for 300 ms, the others take 1 ms; the caller and the other
    // workers take every other band meanwhile.
    struct HeldJob : LParallelJob {
        LWaitResult Process(LTaskContext&, int32_t, int32_t) override
        {
            const DWORD self = GetCurrentThreadId();
            bool hold = false;
            {
                std::lock_guard<std::mutex> lock(mutex);
                ++bandsOf[self];
                if (self != caller && held == 0) {
                    held = self;
                    hold = true;
                }
            }
            ::Sleep(hold ? 300 : 1);
            return LWaitDone;
        }
        DWORD caller = GetCurrentThreadId();
        DWORD held = 0;
        std::mutex mutex;
        std::map<DWORD, int> bandsOf;
    } job;
    LNullTaskContext context;
    for (int round = 0; round < 3 && job.held == 0; ++round) {
        job.bandsOf.clear();
        ASSERT_EQ(RunParallelFor(context, job, 1000), 0);
    }
    if (job.held == 0)
        GTEST_SKIP() << "no worker came for a band";
    EXPECT_EQ(job.bandsOf[job.held], 1) << "the held worker took no band after its first";
    EXPECT_GE(job.bandsOf[job.caller], 1) << "the caller runs bands too";
}

namespace {

// The threads that run bands: the pool's workers and the caller.
uint32_t PoolSize()
{
    return std::min<uint32_t>(GetUsableProcessorCount(), 65);
}

// Counts its bands and the threads they ran on; the band that starts at failingFirst returns failure.
class CountingJob : public LParallelJob {
public:
    LWaitResult Process(LTaskContext&, int32_t first, int32_t end) override
    {
        m_bands.fetch_add(1);
        m_items.fetch_add(end - first);
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_threads.insert(GetCurrentThreadId());
        }
        return first == m_failingFirst ? m_failure : LWaitDone;
    }

    std::atomic<int64_t> m_bands{0};
    std::atomic<int64_t> m_items{0};
    std::mutex m_mutex;
    std::set<DWORD> m_threads;
    int32_t m_failingFirst = -1;
    LWaitResult m_failure = LWaitDone;
};

} // namespace

TEST(RunParallelFor, ManyEmptyLoopsInARowReuseTheSameWorkers)
{
    LNullTaskContext context;
    CountingJob job;
    const int loops = 10000;
    for (int i = 0; i < loops; ++i)
        ASSERT_EQ(RunParallelFor(context, job, 64), 0) << "loop " << i;
    const int64_t bandsPerLoop =
            PoolSize() == 1 ? 1 : std::min<int64_t>(int64_t(PoolSize()) * kParallelBandsPerThread, 64);
    EXPECT_EQ(job.m_bands.load(), bandsPerLoop * loops);
    EXPECT_EQ(job.m_items.load(), int64_t(64) * loops);
    EXPECT_LE(job.m_threads.size(), size_t(PoolSize())) << "no thread is made per loop";
}

namespace {

// Each band waits (at most 10 s) until every band of its loop has started: the loop ends quickly only when
// all its bands run side by side.
class MeetingJob : public LParallelJob {
public:
    explicit MeetingJob(int32_t bands) : m_bands(bands) {}
    LWaitResult Process(LTaskContext&, int32_t, int32_t) override
    {
        ++m_started;
        const ULONGLONG deadline = GetTickCount64() + 10000;
        while (m_started.load() < m_bands && GetTickCount64() < deadline)
            ::Sleep(1);
        if (m_started.load() < m_bands)
            ++m_missed;
        return LWaitDone;
    }
    void Reset() { m_started = 0; }

    const int32_t m_bands;
    std::atomic<int32_t> m_started{0};
    std::atomic<int32_t> m_missed{0};
};

} // namespace

TEST(RunParallelFor, WorkersThatWentToSleepAreWokenByTheNextLoopAndRunItsBandsSideBySide)
{
    const int32_t bands = int32_t(std::min<uint32_t>(PoolSize(), 8));
    if (bands < 2)
        GTEST_SKIP() << "one processor: the bands run on the caller";
    LNullTaskContext context;
    MeetingJob job(bands);
    for (int round = 0; round < 3; ++round) {
        ::Sleep(50); // far past the workers' spin: they sleep until a loop wakes them
        job.Reset();
        ASSERT_EQ(RunParallelForOn(context, job, bands, uint32_t(bands)), 0);
        EXPECT_EQ(job.m_started.load(), bands) << "round " << round;
        EXPECT_EQ(job.m_missed.load(), 0) << "round " << round << ": a band waited for a worker that never woke";
    }
}

TEST(RunParallelFor, ABandThatFailsLeavesTheOtherBandsAndTheNextLoopWhole)
{
    for (LWaitResult failure : {LWaitTimedOut, LWaitStopped}) {
        LNullTaskContext context;
        CountingJob failing;
        failing.m_failingFirst = 0;
        failing.m_failure = failure;
        // A band's own result is the job's business: only the caller's stop request makes a loop stopped.
        EXPECT_EQ(RunParallelForOn(context, failing, 100, 4), 0) << failure;
        EXPECT_EQ(failing.m_bands.load(), 4) << failure;
        EXPECT_EQ(failing.m_items.load(), 100) << failure;

        CountingJob next;
        EXPECT_EQ(RunParallelForOn(context, next, 100, 4), 0) << failure;
        EXPECT_EQ(next.m_items.load(), 100) << failure;
    }
}

TEST(RunParallelFor, StopDuringALongLoopEndsTheRunningBandsAndSkipsTheWaitingOnes)
{
    // Busy bands that check for stops, as pixel loops do; twice as many as workers, so that half of
    // them wait in the queue.
    struct LongJob : LParallelJob {
        LWaitResult Process(LTaskContext& context, int32_t, int32_t) override
        {
            ++active;
            if (uint32_t(++started) == workers)
                SetEvent(allRunning);
            while (!context.IsStopRequested())
                YieldProcessor();
            --active;
            return LWaitStopped;
        }
        uint32_t workers = PoolSize();
        HANDLE allRunning = CreateEventW(nullptr, TRUE, FALSE, nullptr);
        std::atomic<int> active{0}, started{0};
    } job;
    ASSERT_NE(job.allRunning, nullptr);
    // The loop runs on a thread whose stop request is the caller's.
    struct Caller : LThread {
        explicit Caller(LongJob& j) : job(j) {}
        ~Caller() override { Stop(); }
        void Run() override
        {
            result = RunParallelForOn(*this, job, 1000, 2 * job.workers);
            activeOnReturn = job.active.load();
        }
        LongJob& job;
        int result = -1;
        int activeOnReturn = -1;
    } caller(job);
    ASSERT_TRUE(caller.Start(0));
    ASSERT_EQ(WaitForSingleObject(job.allRunning, 30000), WAIT_OBJECT_0);
    caller.Stop();
    CloseHandle(job.allRunning);

    EXPECT_EQ(caller.result, 1);
    EXPECT_EQ(caller.activeOnReturn, 0) << "every band ended before the loop returned";
    EXPECT_EQ(job.started.load(), int(job.workers)) << "queued bands are skipped once the caller is stopped";

    // The workers serve the next loop.
    LNullTaskContext context;
    CountingJob next;
    EXPECT_EQ(RunParallelForOn(context, next, 1000, 2 * job.workers), 0);
    EXPECT_EQ(next.m_items.load(), 1000);
}

TEST(RunParallelFor, LoopsFromTwoThreadsAtOnceEachCoverTheirItems)
{
    HANDLE go = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    ASSERT_NE(go, nullptr);
    struct Caller {
        std::atomic<int> wrongLoops{0};
        void Loop(HANDLE start, uint32_t bands)
        {
            WaitForSingleObject(start, INFINITE);
            LNullTaskContext context;
            for (int i = 0; i < 300; ++i) {
                RecordingJob job(997);
                if (RunParallelForOn(context, job, 997, bands) != 0 || job.m_ranges.size() != std::min(bands, 997u))
                    ++wrongLoops;
                for (auto& v : job.m_visits)
                    if (v.load() != 1) {
                        ++wrongLoops;
                        break;
                    }
            }
        }
    } callers[2];
    std::thread first([&] { callers[0].Loop(go, PoolSize()); });
    std::thread second([&] { callers[1].Loop(go, 3); });
    SetEvent(go);
    first.join();
    second.join();
    CloseHandle(go);
    EXPECT_EQ(callers[0].wrongLoops.load(), 0);
    EXPECT_EQ(callers[1].wrongLoops.load(), 0);
}

TEST(RunParallelFor, ALoopStartedFromABandRunsOnThatBandsThread)
{
    // Every band of the outer loop starts an inner loop at the same time; were the inner bands queued
    // for the workers, the outer bands would wait for each other.
    struct InnerJob : LParallelJob {
        LWaitResult Process(LTaskContext&, int32_t first, int32_t end) override
        {
            for (int32_t i = first; i < end; ++i) {
                ++visits[size_t(i)];
                if (owner[size_t(i)] != GetCurrentThreadId())
                    ++foreignThread;
            }
            return LWaitDone;
        }
        std::vector<std::atomic<int>> visits = std::vector<std::atomic<int>>(4000);
        std::vector<DWORD> owner = std::vector<DWORD>(4000);
        std::atomic<int> foreignThread{0};
    } inner;
    struct OuterJob : LParallelJob {
        LWaitResult Process(LTaskContext& context, int32_t first, int32_t end) override
        {
            for (int32_t i = first; i < end; ++i)
                inner->owner[size_t(i)] = GetCurrentThreadId();
            OffsetJob offset{*inner, first};
            if (RunParallelForOn(context, offset, end - first, 8) != 0)
                ++stopped;
            return LWaitDone;
        }
        struct OffsetJob : LParallelJob {
            OffsetJob(InnerJob& j, int32_t o) : job(j), origin(o) {}
            LWaitResult Process(LTaskContext& c, int32_t first, int32_t end) override
            {
                return job.Process(c, origin + first, origin + end);
            }
            InnerJob& job;
            int32_t origin;
        };
        InnerJob* inner;
        std::atomic<int> stopped{0};
    } outer;
    outer.inner = &inner;
    LNullTaskContext context;
    EXPECT_EQ(RunParallelFor(context, outer, 4000), 0);
    EXPECT_EQ(outer.stopped.load(), 0);
    EXPECT_EQ(inner.foreignThread.load(), 0);
    for (auto& v : inner.visits)
        EXPECT_EQ(v.load(), 1);
}

namespace {

// This test program doubles as a child process that uses the workers and ends: started with the variable
// set and a filter that selects only ParallelForChild.Exit, it runs loops and ends through exit(), as a
// program's main returns.
const wchar_t kBandsChildVariable[] = L"QUORVEL_BANDS_CHILD";

// Waits at most a minute for the child.
class BoundedContext : public LNullTaskContext {
public:
    using LNullTaskContext::Wait;
    LWaitResult Wait(HANDLE handle, DWORD milliseconds) override
    {
        return LNullTaskContext::Wait(handle, std::min<DWORD>(milliseconds, 60000));
    }
};

} // namespace

TEST(ParallelForChild, Exit)
{
    wchar_t mode[32];
    if (!GetEnvironmentVariableW(kBandsChildVariable, mode, 32))
        return; // an ordinary test run
    if (std::wstring(mode) == L"oneprocessor") {
        // Confined to one processor before its first loop, as `taskset` or a job object leaves a
        // process: every band runs on the caller, one after the other, and no worker starts.
        DWORD_PTR processMask = 0, systemMask = 0;
        ASSERT_TRUE(GetProcessAffinityMask(GetCurrentProcess(), &processMask, &systemMask));
        ASSERT_TRUE(SetProcessAffinityMask(GetCurrentProcess(), processMask & (~processMask + 1)));
        ASSERT_EQ(GetUsableProcessorCount(), 1u);
        LNullTaskContext quiet;
        RecordingJob job(1000);
        for (int i = 0; i < 100; ++i)
            ASSERT_EQ(RunParallelFor(quiet, job, 1000), 0);
        ASSERT_EQ(job.m_ranges.size(), 100u) << "one band a loop";
        RecordingJob four(100);
        ASSERT_EQ(RunParallelForOn(quiet, four, 100, 4), 0);
        ASSERT_EQ(Sorted(four.m_ranges),
                  (std::vector<std::pair<int32_t, int32_t>>{{0, 25}, {25, 50}, {50, 75}, {75, 100}}));
        for (DWORD thread : four.m_threads)
            ASSERT_EQ(thread, GetCurrentThreadId());
        return;
    }
    LNullTaskContext context;
    CountingJob job;
    for (int i = 0; i < 100; ++i)
        ASSERT_EQ(RunParallelFor(context, job, 1000), 0);
    if (std::wstring(mode) == L"busy") {
        // Another thread keeps handing out loops while the process ends.
        std::thread([] {
            LNullTaskContext loopContext;
            CountingJob loopJob;
            for (;;)
                RunParallelFor(loopContext, loopJob, 1000);
        }).detach();
    }
    // The end a program's main takes when it returns: the atexit handlers, then ExitProcess.
    std::exit(HasFailure() ? 1 : 0);
}

namespace {

// Runs this program as the child in the given mode; its exit code (0 when its checks passed).
DWORD RunBandsChild(const wchar_t* mode)
{
    wchar_t self[MAX_PATH];
    if (GetModuleFileNameW(nullptr, self, MAX_PATH) == 0)
        return DWORD(-1);
    SetEnvironmentVariableW(kBandsChildVariable, mode);
    ProcessRequest request;
    request.commandLine = (std::wstring(L"\"") + self + L"\" --gtest_filter=ParallelForChild.Exit").c_str();
    request.showWindow = SW_HIDE;
    BoundedContext context;
    RunProcessAndWait(context, request);
    SetEnvironmentVariableW(kBandsChildVariable, nullptr);
    return request.exitCode;
}

} // namespace

TEST(RunParallelFor, TheProcessEndsWithTheWorkersStarted)
{
    for (const wchar_t* mode : {L"idle", L"busy"}) {
        const DWORD exitCode = RunBandsChild(mode);
        EXPECT_EQ(exitCode, 0u) << mode << (exitCode == STILL_ACTIVE ? ": the child hangs" : "");
    }
}

TEST(RunParallelFor, AProcessOnOneProcessorRunsTheBandsOnTheCaller)
{
    EXPECT_EQ(RunBandsChild(L"oneprocessor"), 0u);
}
