#include "foundation/threads/ParallelFor.h"

#include "foundation/system/SystemInfo.h"
#include "foundation/threads/LThread.h"

#include <atomic>
#include <cstdlib>

namespace {

constexpr uint32_t kMaxPoolWorkers = 64;
// How long an idle worker keeps looking for bands before it sleeps, and how long a caller that has run
// its own bands looks for the end of the others before it waits on its event. Under Wine every wait, wake
// and event call goes through the server, which costs tens to hundreds of microseconds on a busy machine,
// so loops called in a row find the workers still awake; past a short busy spin the threads yield, and
// soon they block, to leave the processors to others (on few cores a spinning thread holds up the very
// band it waits for).
constexpr int64_t kBusySpinMicroseconds = 20;
constexpr int64_t kWorkerSpinMicroseconds = 200;
constexpr int64_t kCallerSpinMicroseconds = 200;
// How long the end of the process waits for each worker to leave.
constexpr DWORD kExitJoinMilliseconds = 5000;

// True on the pool's workers, and on a caller while it runs one of its own bands.
thread_local bool t_inBand = false;

int64_t MicrosecondsToTicks(int64_t microseconds)
{
    static const int64_t frequency = [] {
        LARGE_INTEGER f;
        return QueryPerformanceFrequency(&f) && f.QuadPart > 0 ? int64_t(f.QuadPart) : int64_t(1000000);
    }();
    return frequency * microseconds / 1000000;
}

int64_t Ticks()
{
    LARGE_INTEGER now;
    QueryPerformanceCounter(&now);
    return now.QuadPart;
}

// Spins until done() is true or the time has passed: busy at first, then yielding the processor.
// True when done() became true.
template <typename Done>
bool SpinUntil(Done done, int64_t microseconds)
{
    const int64_t start = Ticks();
    const int64_t busyEnd = start + MicrosecondsToTicks(kBusySpinMicroseconds);
    const int64_t end = start + MicrosecondsToTicks(microseconds);
    for (;;) {
        for (int i = 0; i < 64; ++i) {
            if (done())
                return true;
            YieldProcessor();
        }
        const int64_t now = Ticks();
        if (now >= end)
            return done();
        if (now >= busyEnd)
            SwitchToThread();
    }
}

// The lock of the pool's queue, held for a few pointer moves at a time. A critical section that finds
// its owner busy past its spin waits in the Wine server, which stalled bands for milliseconds on a
// loaded machine; this one yields the processor instead.
class SpinLock {
public:
    void Lock()
    {
        for (uint32_t spins = 0;;) {
            if (!m_held.exchange(true, std::memory_order_acquire))
                return;
            while (m_held.load(std::memory_order_relaxed)) {
                if (++spins < 256)
                    YieldProcessor();
                else
                    SwitchToThread();
            }
        }
    }
    void Unlock() { m_held.store(false, std::memory_order_release); }

private:
    std::atomic<bool> m_held{false};
};

class SpinHold {
public:
    explicit SpinHold(SpinLock& lock) : m_lock(lock) { m_lock.Lock(); }
    ~SpinHold() { m_lock.Unlock(); }
    SpinHold(const SpinHold&) = delete;
    SpinHold& operator=(const SpinHold&) = delete;

private:
    SpinLock& m_lock;
};

// WaitOnAddress and the wakes by address (Windows 8 and later), looked up once. Under Wine they are futexes
// in the process, where a semaphore's release and wait are calls to the server, which took 2 to 4 ms a wake
// on a loaded machine; without them idle workers sleep on the pool's semaphore.
using WaitOnAddressFunction = BOOL(WINAPI*)(volatile VOID* address, PVOID compare, SIZE_T size, DWORD milliseconds);
using WakeByAddressFunction = VOID(WINAPI*)(PVOID address);

struct AddressWaits {
    WaitOnAddressFunction wait = nullptr;
    WakeByAddressFunction wakeOne = nullptr;
    WakeByAddressFunction wakeAll = nullptr;
};

const AddressWaits& GetAddressWaits()
{
    static const AddressWaits waits = [] {
        AddressWaits found;
        HMODULE module = GetModuleHandleW(L"kernelbase.dll");
        if (!module)
            return found;
        auto address = [module](const char* name) { return reinterpret_cast<void*>(GetProcAddress(module, name)); };
        found.wait = reinterpret_cast<WaitOnAddressFunction>(address("WaitOnAddress"));
        found.wakeOne = reinterpret_cast<WakeByAddressFunction>(address("WakeByAddressSingle"));
        found.wakeAll = reinterpret_cast<WakeByAddressFunction>(address("WakeByAddressAll"));
        if (!found.wait || !found.wakeOne || !found.wakeAll)
            found = AddressWaits();
        return found;
    }();
    return waits;
}

// Where band `band` of count over [0, n) starts (band count: n). Even bands hold n x band / count items
// each, rounded down; otherwise band i holds n / count items from i x (n / count) and the last one also
// takes the remainder.
int32_t BandStart(int32_t n, uint32_t count, bool even, uint32_t band)
{
    if (band >= count)
        return n;
    return even ? int32_t(int64_t(band) * n / count) : int32_t(band) * (n / int32_t(count));
}

// The task context of one call's bands: the caller's stop request sets the flag and the event.
class BandContext : public LTaskContext {
public:
    using LTaskContext::Wait;
    using LTaskContext::WaitAny;

    bool IsStopRequested() override { return m_stop.load(); }
    LWaitResult Sleep(DWORD milliseconds) override { return SleepUnlessStopped(m_stopEvent, milliseconds); }
    LWaitResult Wait(HANDLE handle, DWORD milliseconds) override
    {
        return WaitUnlessStopped(m_stopEvent, handle, milliseconds);
    }
    LWaitResult WaitAny(LHandleSet& set, DWORD milliseconds) override
    {
        return WaitAnyUnlessStopped(m_stopEvent, set, milliseconds);
    }

    std::atomic<bool> m_stop{false};
    HANDLE m_stopEvent = nullptr; // manual reset
};

// One call's bands. The caller and the workers that join the call take its bands one at a time, in
// order, as they come free, so a worker that starts late only leaves its bands to the others. Objects are
// kept for reuse (with their events) and never freed.
class BandCall {
public:
    int32_t BandFirst(uint32_t band) const { return BandStart(m_n, m_count, m_even, band); }
    int32_t BandEnd(uint32_t band) const { return BandStart(m_n, m_count, m_even, band + 1); }
    // The next band to run, or false when every band has been taken.
    bool Take(uint32_t& band)
    {
        if (m_next.load(std::memory_order_relaxed) >= m_count)
            return false;
        band = m_next.fetch_add(1);
        return band < m_count;
    }

    LParallelJob* m_job = nullptr;
    int32_t m_n = 0;
    uint32_t m_count = 0;
    bool m_even = false;    // the items spread evenly over the bands, else the last band takes the remainder
    uint32_t m_helpers = 0; // how many workers may work on the call at one time
    // The next band to take; every thread that takes one adds 1, so it may pass m_count. Reset only by the
    // caller, once no worker can join (the call is off the queue and m_unfinished is 0).
    std::atomic<uint32_t> m_next{0};
    std::atomic<uint32_t> m_joined{0}; // workers on the call now; raised only under the pool's lock
    // Bands not yet ended plus workers on the call: the call is over, and may be reused, at 0.
    std::atomic<uint32_t> m_unfinished{0};
    std::atomic<bool> m_callerWaits{false};
    HANDLE m_doneEvent = nullptr; // auto reset; set by the one that brings m_unfinished to 0 once the caller waits
    BandContext m_context;
    BandCall* m_nextQueued = nullptr;
    BandCall* m_nextFree = nullptr;
};

class BandPool;

class PoolWorker : public LThread {
public:
    explicit PoolWorker(BandPool& pool) : LThread("ParallelFor"), m_pool(pool) {}
    void Run() override;
    // True when the thread has ended within the time.
    bool Join(DWORD milliseconds) { return !m_thread || WaitForSingleObject(m_thread, milliseconds) == WAIT_OBJECT_0; }
    HANDLE ThreadHandle() const { return m_thread; }

private:
    BandPool& m_pool;
};

// The process's band workers, started on demand up to the processor count less one (the caller runs
// bands too). Idle workers look for offered calls for a while, then sleep on the offer count's address
// (or a semaphore) until a caller offers bands.
class BandPool {
public:
    BandPool()
    {
        InitializeCriticalSection(&m_startLock);
        m_wake = CreateSemaphoreW(nullptr, 0, 0x7fffffff, nullptr);
        const uint32_t processors = UsableProcessors();
        m_size = processors - 1 < kMaxPoolWorkers ? processors - 1 : kMaxPoolWorkers;
    }

    bool IsOpen() const { return m_wake && m_size > 0 && !m_exiting.load(); }
    uint32_t Size() const { return m_size; }

    // Starts workers until there are wanted of them (at most the pool's size). False when none runs.
    bool EnsureWorkers(uint32_t wanted)
    {
        if (wanted > m_size)
            wanted = m_size;
        if (m_started.load() >= wanted)
            return true;
        EnterCriticalSection(&m_startLock);
        while (m_started.load() < wanted && !m_exiting.load()) {
            PoolWorker* worker = new PoolWorker(*this);
            if (!worker || !worker->StopEvent() || !worker->Start(THREAD_PRIORITY_NORMAL)) {
                delete worker;
                break;
            }
            m_workers[m_started.load()] = worker;
            m_started.fetch_add(1);
        }
        bool any = m_started.load() > 0;
        LeaveCriticalSection(&m_startLock);
        return any;
    }

    BandCall* AcquireCall()
    {
        BandCall* call = nullptr;
        {
            SpinHold hold(m_lock);
            call = m_free;
            if (call)
                m_free = call->m_nextFree;
        }
        if (call)
            return call;
        call = new BandCall();
        if (!call)
            return nullptr;
        call->m_doneEvent = CreateEventW(nullptr, FALSE, FALSE, nullptr);
        call->m_context.m_stopEvent = CreateEventW(nullptr, TRUE, FALSE, nullptr);
        if (!call->m_doneEvent || !call->m_context.m_stopEvent) {
            if (call->m_doneEvent)
                CloseHandle(call->m_doneEvent);
            if (call->m_context.m_stopEvent)
                CloseHandle(call->m_context.m_stopEvent);
            delete call;
            return nullptr;
        }
        return call;
    }

    void ReleaseCall(BandCall* call)
    {
        SpinHold hold(m_lock);
        call->m_nextFree = m_free;
        m_free = call;
    }

    // Queues the call and wakes as many sleeping workers as may join it.
    void Offer(BandCall* call)
    {
        {
            SpinHold hold(m_lock);
            call->m_nextQueued = nullptr;
            if (m_queueTail)
                m_queueTail->m_nextQueued = call;
            else
                m_queueHead = call;
            m_queueTail = call;
            m_queued.fetch_add(1);
        }
        // A worker reads the offer count before it looks at the queue a last time and counts itself as
        // sleeping before it sleeps, so either it sees this call or this sees it asleep and changes the count
        // it sleeps on.
        m_offers.fetch_add(1);
        const uint32_t wanted = call->m_helpers < call->m_count - 1 ? call->m_helpers : call->m_count - 1;
        const int32_t sleepers = m_sleepers.load();
        if (sleepers > 0 && wanted > 0)
            Wake(uint32_t(sleepers) < wanted ? uint32_t(sleepers) : wanted);
    }

    // Takes the call off the queue, so that no worker joins it any more.
    void Withdraw(BandCall* call)
    {
        SpinHold hold(m_lock);
        Unqueue(call);
    }

    // Takes the call off the queue and counts the bands nobody has taken as ended.
    void WithdrawRest(BandCall* call)
    {
        uint32_t rest = 0;
        {
            SpinHold hold(m_lock);
            Unqueue(call);
            const uint32_t next = call->m_next.exchange(call->m_count);
            rest = next < call->m_count ? call->m_count - next : 0;
        }
        if (rest > 0)
            End(call, rest);
    }

    // Counts count bands (or workers leaving the call) as ended; the last end wakes a waiting caller.
    static void End(BandCall* call, uint32_t count)
    {
        if (call->m_unfinished.fetch_sub(count) == count && call->m_callerWaits.load())
            SetEvent(call->m_doneEvent);
    }

    // A worker that joined the call runs its bands until none is left to take, then leaves it.
    static void Serve(BandCall* call)
    {
        uint32_t band = 0;
        while (call->Take(band)) {
            if (!call->m_context.m_stop.load())
                call->m_job->Process(call->m_context, call->BandFirst(band), call->BandEnd(band));
            End(call, 1);
        }
        call->m_joined.fetch_sub(1);
        End(call, 1);
    }

    void WorkLoop()
    {
        t_inBand = true;
        while (!m_exiting.load()) {
            // Read before the look at the queue: an offer made after the look changes it.
            const uint32_t seen = m_offers.load();
            if (BandCall* call = Join()) {
                Serve(call);
                continue;
            }
            auto offered = [this, seen] {
                return m_offers.load(std::memory_order_relaxed) != seen || m_exiting.load();
            };
            if (SpinUntil(offered, kWorkerSpinMicroseconds))
                continue;
            m_sleepers.fetch_add(1);
            if (m_offers.load() == seen && !m_exiting.load()) {
                uint32_t compare = seen;
                if (m_waits.wait)
                    m_waits.wait(&m_offers, &compare, sizeof(compare), INFINITE);
                else
                    WaitForSingleObject(m_wake, INFINITE);
            }
            m_sleepers.fetch_sub(1);
        }
        // The process is ending: the calls still queued get their bands run.
        while (BandCall* call = Join())
            Serve(call);
    }

    // At the end of the process: the workers finish the bands already handed out and leave, and later
    // calls run on their callers.
    void Close()
    {
        m_exiting.store(true);
        const uint32_t started = m_started.load();
        if (started > 0) {
            ReleaseSemaphore(m_wake, LONG(started), nullptr);
            if (m_waits.wait) {
                m_offers.fetch_add(1);
                m_waits.wakeAll(&m_offers);
            }
        }
        for (uint32_t i = 0; i < started; ++i) {
            PoolWorker* worker = m_workers[i];
            if (worker->ThreadHandle() && GetThreadId(worker->ThreadHandle()) == GetCurrentThreadId())
                continue; // the process ends from inside a band
            worker->Join(kExitJoinMilliseconds);
        }
    }

private:
    // The first queued call with bands left that has room for one more worker, which joins it (the call
    // then stays unfinished until the worker leaves); calls found without bands leave the queue.
    BandCall* Join()
    {
        if (m_queued.load() == 0)
            return nullptr;
        SpinHold hold(m_lock);
        BandCall* call = m_queueHead;
        while (call) {
            BandCall* next = call->m_nextQueued;
            if (call->m_next.load() >= call->m_count) {
                Unqueue(call);
            } else if (call->m_joined.load() < call->m_helpers) {
                call->m_joined.fetch_add(1);
                call->m_unfinished.fetch_add(1);
                return call;
            }
            call = next;
        }
        return nullptr;
    }

    // Wakes count sleeping workers.
    void Wake(uint32_t count)
    {
        if (!m_waits.wait) {
            ReleaseSemaphore(m_wake, LONG(count), nullptr);
            return;
        }
        if (count >= uint32_t(m_sleepers.load())) {
            m_waits.wakeAll(&m_offers);
            return;
        }
        for (uint32_t i = 0; i < count; ++i)
            m_waits.wakeOne(&m_offers);
    }

    // Takes the call off the queue wherever it stands (nothing when it is not queued); under the lock.
    void Unqueue(BandCall* call)
    {
        BandCall** link = &m_queueHead;
        BandCall* previous = nullptr;
        while (*link && *link != call) {
            previous = *link;
            link = &previous->m_nextQueued;
        }
        if (*link) {
            *link = call->m_nextQueued;
            if (m_queueTail == call)
                m_queueTail = previous;
            call->m_nextQueued = nullptr;
            m_queued.fetch_sub(1);
        }
    }

    static uint32_t UsableProcessors()
    {
        const uint32_t processors = GetUsableProcessorCount();
        return processors == 0 ? 1 : processors;
    }

    SpinLock m_lock; // the queue, the free calls and the calls' joins
    CRITICAL_SECTION m_startLock;
    HANDLE m_wake = nullptr;
    uint32_t m_size = 1;
    PoolWorker* m_workers[kMaxPoolWorkers] = {};
    std::atomic<uint32_t> m_started{0};
    std::atomic<bool> m_exiting{false};
    std::atomic<uint32_t> m_queued{0}; // calls on the queue
    std::atomic<int32_t> m_sleepers{0};
    const AddressWaits& m_waits = GetAddressWaits();
    // Raised on every offer; sleeping workers wait for it to change.
    std::atomic<uint32_t> m_offers{0};
    BandCall* m_queueHead = nullptr;
    BandCall* m_queueTail = nullptr;
    BandCall* m_free = nullptr;
};

void PoolWorker::Run()
{
    m_pool.WorkLoop();
}

BandPool* g_pool = nullptr;

void ClosePool()
{
    g_pool->Close();
}

// Made on first use and never freed, so that work started from static destructors still finds it.
BandPool* Pool()
{
    static BandPool* pool = [] {
        g_pool = new BandPool();
        if (g_pool)
            std::atexit(ClosePool);
        return g_pool;
    }();
    return pool;
}

std::atomic<uint32_t> g_workerLimit{0};

// The processors of the process's affinity mask, read once (under Wine the query is a server call).
uint32_t ProcessorsForBands()
{
    static const uint32_t processors = [] {
        const uint32_t count = GetUsableProcessorCount();
        return count == 0 ? 1u : count;
    }();
    return processors;
}

// The bands one after the other on the calling thread.
int RunBandsHere(LTaskContext& context, LParallelJob& job, int32_t n, uint32_t count, bool even)
{
    for (uint32_t i = 0; i < count; ++i) {
        // As on the workers, a band's own result is the job's business: only a stop request stops.
        job.Process(context, BandStart(n, count, even, i), BandStart(n, count, even, i + 1));
        if (context.IsStopRequested())
            return 1;
    }
    return 0;
}

// Runs job over [0, n) in count bands (1 <= count <= n) on at most threads threads, the caller among them.
int RunBands(LTaskContext& context, LParallelJob& job, int32_t n, uint32_t count, uint32_t threads, bool even)
{
    // One band, a band that starts a loop of its own, and a process on one processor run the bands on
    // the calling thread: waiting for other workers from a worker could wait for ever once every worker
    // waits.
    BandPool* pool = count == 1 || threads <= 1 || t_inBand ? nullptr : Pool();
    const uint32_t helpers = pool && threads - 1 > pool->Size() ? pool->Size() : threads - 1;
    if (!pool || !pool->IsOpen() || !pool->EnsureWorkers(helpers))
        return RunBandsHere(context, job, n, count, even);
    BandCall* call = pool->AcquireCall();
    if (!call)
        return RunBandsHere(context, job, n, count, even);

    call->m_job = &job;
    call->m_n = n;
    call->m_count = count;
    call->m_even = even;
    call->m_helpers = helpers;
    call->m_next.store(0);
    call->m_unfinished.store(count);
    call->m_callerWaits.store(false);
    call->m_context.m_stop.store(false);
    pool->Offer(call);

    // The caller takes bands too, until none is left to take: a band it runs sees its own context, so
    // its stop request reaches that band directly.
    bool stopped = false;
    uint32_t band = 0;
    while (!stopped && call->Take(band)) {
        t_inBand = true; // a loop started from the band runs on this thread, as on a worker
        job.Process(context, call->BandFirst(band), call->BandEnd(band));
        t_inBand = false;
        BandPool::End(call, 1);
        stopped = context.IsStopRequested();
    }

    if (!stopped) {
        // Every band is taken: no worker joins from here on, and those on the call leave as their bands end.
        pool->Withdraw(call);
        SpinUntil([call] { return call->m_unfinished.load() == 0; }, kCallerSpinMicroseconds);
        // The last end sees this flag or this sees the count at 0. A set left over from an earlier call
        // only costs one more turn of the loop.
        call->m_callerWaits.store(true);
        while (call->m_unfinished.load() != 0) {
            if (context.Wait(call->m_doneEvent) != LWaitDone) {
                stopped = true;
                break;
            }
        }
    }
    if (stopped) {
        call->m_callerWaits.store(true);
        call->m_context.m_stop.store(true);
        SetEvent(call->m_context.m_stopEvent);
        pool->WithdrawRest(call);
        while (call->m_unfinished.load() != 0)
            WaitForSingleObject(call->m_doneEvent, INFINITE);
        ResetEvent(call->m_context.m_stopEvent);
    }
    pool->ReleaseCall(call);
    return stopped || context.IsStopRequested() ? 1 : 0;
}

} // namespace

uint32_t SetParallelWorkerLimit(uint32_t limit)
{
    return g_workerLimit.exchange(limit);
}

uint32_t GetParallelThreadCount()
{
    const uint32_t processors = ProcessorsForBands();
    const uint32_t limit = g_workerLimit.load();
    return limit != 0 && limit < processors ? limit : processors;
}

int RunParallelFor(LTaskContext& context, LParallelJob& job, int32_t n)
{
    if (n <= 0)
        return 0;
    uint32_t threads = GetParallelThreadCount();
    if (threads > uint32_t(n))
        threads = uint32_t(n);
    const uint64_t bands = threads <= 1 ? 1 : uint64_t(threads) * kParallelBandsPerThread;
    const uint32_t count = bands < uint64_t(n) ? uint32_t(bands) : uint32_t(n);
    return RunBands(context, job, n, count, threads, true);
}

int RunParallelForOn(LTaskContext& context, LParallelJob& job, int32_t n, uint32_t workerCount)
{
    if (n <= 0)
        return 0;
    uint32_t count = workerCount < uint32_t(n) ? workerCount : uint32_t(n);
    if (count == 0)
        count = 1;
    return RunBands(context, job, n, count, count, false);
}
