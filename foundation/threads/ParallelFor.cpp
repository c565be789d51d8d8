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
constexpr int64_t kCallerSpinMicroseconds = 100;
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

class BandCall;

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

// One call's bands. Objects are kept for reuse and never freed, so a worker that finishes a band late may
// still read one after its caller has returned.
class BandCall {
public:
    int32_t BandFirst(uint32_t band) const { return int32_t(band) * m_share; }
    int32_t BandEnd(uint32_t band) const { return band + 1 == m_count ? m_n : int32_t(band + 1) * m_share; }

    LParallelJob* m_job = nullptr;
    int32_t m_n = 0;
    int32_t m_share = 0;
    uint32_t m_count = 0;
    uint32_t m_next = 0; // the next band to hand out; under the pool's lock
    std::atomic<uint32_t> m_unfinished{0};
    std::atomic<bool> m_callerWaits{false};
    HANDLE m_doneEvent = nullptr; // auto reset; set by the band that ends last once the caller waits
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

// The process's band workers, started on demand up to the processor count. Idle workers look for bands
// for a while, then sleep on a semaphore that callers release when they hand out bands.
class BandPool {
public:
    BandPool()
    {
        InitializeCriticalSectionAndSpinCount(&m_lock, 4000);
        m_wake = CreateSemaphoreW(nullptr, 0, 0x7fffffff, nullptr);
        // The caller runs bands too, so one worker fewer than processors keeps every one busy.
        const uint32_t processors = UsableProcessors();
        m_size = processors - 1 < kMaxPoolWorkers ? processors - 1 : kMaxPoolWorkers;
    }

    bool IsOpen() const { return m_wake && m_size > 0 && !m_exiting.load(); }

    // Starts workers until there are wanted of them (at most the pool's size). False when none runs.
    // Enough workers start on the first call to keep them from starting one by one later.
    bool EnsureWorkers(uint32_t wanted)
    {
        if (wanted > m_size)
            wanted = m_size;
        if (m_started.load() >= wanted)
            return true;
        EnterCriticalSection(&m_lock);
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
        LeaveCriticalSection(&m_lock);
        return any;
    }

    BandCall* AcquireCall()
    {
        EnterCriticalSection(&m_lock);
        BandCall* call = m_free;
        if (call)
            m_free = call->m_nextFree;
        LeaveCriticalSection(&m_lock);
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
        EnterCriticalSection(&m_lock);
        call->m_nextFree = m_free;
        m_free = call;
        LeaveCriticalSection(&m_lock);
    }

    // Queues the call's bands and wakes as many sleeping workers as there are bands.
    void HandOut(BandCall* call)
    {
        EnterCriticalSection(&m_lock);
        call->m_nextQueued = nullptr;
        if (m_queueTail)
            m_queueTail->m_nextQueued = call;
        else
            m_queueHead = call;
        m_queueTail = call;
        m_queuedBands.fetch_add(call->m_count);
        LeaveCriticalSection(&m_lock);
        // A worker counts itself as sleeping before it looks for bands a last time, so either it sees
        // these bands or this sees it.
        // The caller takes a band itself, so one band fewer needs a worker.
        const int32_t wanted = int32_t(call->m_count) - 1;
        const int32_t sleepers = m_sleepers.load();
        if (sleepers > 0 && wanted > 0)
            Wake(sleepers < wanted ? sleepers : wanted);
    }

    // Takes the next band of the caller's own call that no worker has taken. False when none is left.
    bool TakeOwnBand(BandCall* call, uint32_t& band)
    {
        if (call->m_next >= call->m_count) // a stale read only costs the lock below
            return false;
        EnterCriticalSection(&m_lock);
        const bool any = call->m_next < call->m_count;
        if (any) {
            band = call->m_next++;
            m_queuedBands.fetch_sub(1);
            if (call->m_next == call->m_count)
                Unqueue(call);
        }
        LeaveCriticalSection(&m_lock);
        return any;
    }

    // Takes the bands of the call that no worker has taken yet off the queue; they count as ended.
    void WithdrawRest(BandCall* call)
    {
        EnterCriticalSection(&m_lock);
        const uint32_t rest = call->m_count - call->m_next;
        if (rest > 0) {
            Unqueue(call);
            call->m_next = call->m_count;
            m_queuedBands.fetch_sub(rest);
        }
        LeaveCriticalSection(&m_lock);
        if (rest > 0)
            EndBands(call, rest);
    }

    static void EndBands(BandCall* call, uint32_t count)
    {
        if (call->m_unfinished.fetch_sub(count) == count && call->m_callerWaits.load())
            SetEvent(call->m_doneEvent);
    }

    void WorkLoop()
    {
        t_inBand = true;
        for (;;) {
            BandCall* call = nullptr;
            uint32_t band = 0;
            while (!TakeBand(call, band) && !m_exiting.load()) {
                auto queued = [this] { return m_queuedBands.load(std::memory_order_relaxed) != 0 || m_exiting.load(); };
                if (SpinUntil(queued, kWorkerSpinMicroseconds))
                    continue;
                m_sleepers.fetch_add(1);
                // The wake word is read before the last look for bands: a caller that queues bands after the
                // look sees this sleeper and changes the word, so the wait returns at once or is woken.
                uint32_t seen = m_wakeWord.load();
                if (m_queuedBands.load() == 0 && !m_exiting.load()) {
                    if (m_waits.wait)
                        m_waits.wait(&m_wakeWord, &seen, sizeof(seen), INFINITE);
                    else
                        WaitForSingleObject(m_wake, INFINITE);
                }
                m_sleepers.fetch_sub(1);
            }
            if (!call)
                return; // the process is ending and no band is left
            if (!call->m_context.m_stop.load())
                call->m_job->Process(call->m_context, call->BandFirst(band), call->BandEnd(band));
            EndBands(call, 1);
        }
    }

    // At the end of the process: the workers finish the bands already handed out and leave, and later
    // calls run on their callers.
    void Close()
    {
        EnterCriticalSection(&m_lock);
        m_exiting.store(true);
        const uint32_t started = m_started.load();
        LeaveCriticalSection(&m_lock);
        if (started > 0) {
            ReleaseSemaphore(m_wake, LONG(started), nullptr);
            if (m_waits.wait) {
                m_wakeWord.fetch_add(1);
                m_waits.wakeAll(&m_wakeWord);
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
    // Wakes count sleeping workers.
    void Wake(int32_t count)
    {
        if (!m_waits.wait) {
            ReleaseSemaphore(m_wake, count, nullptr);
            return;
        }
        m_wakeWord.fetch_add(1);
        for (int32_t i = 0; i < count; ++i)
            m_waits.wakeOne(&m_wakeWord);
    }

    // Takes the call off the queue wherever it stands; under the lock.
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
        }
    }

    static uint32_t UsableProcessors()
    {
        const uint32_t processors = GetUsableProcessorCount();
        return processors == 0 ? 1 : processors;
    }

    bool TakeBand(BandCall*& call, uint32_t& band)
    {
        if (m_queuedBands.load() == 0)
            return false;
        EnterCriticalSection(&m_lock);
        call = m_queueHead;
        if (call) {
            band = call->m_next++;
            if (call->m_next == call->m_count) {
                m_queueHead = call->m_nextQueued;
                if (!m_queueHead)
                    m_queueTail = nullptr;
            }
            m_queuedBands.fetch_sub(1);
        }
        LeaveCriticalSection(&m_lock);
        return call != nullptr;
    }

    CRITICAL_SECTION m_lock;
    HANDLE m_wake = nullptr;
    uint32_t m_size = 1;
    PoolWorker* m_workers[kMaxPoolWorkers] = {};
    std::atomic<uint32_t> m_started{0};
    std::atomic<bool> m_exiting{false};
    std::atomic<uint32_t> m_queuedBands{0};
    std::atomic<int32_t> m_sleepers{0};
    const AddressWaits& m_waits = GetAddressWaits();
    // Changed before sleeping workers are woken through their address waits.
    std::atomic<uint32_t> m_wakeWord{0};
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

// The bands one after the other on the calling thread.
int RunBandsHere(LTaskContext& context, LParallelJob& job, int32_t n, uint32_t count)
{
    const int32_t share = n / int32_t(count);
    for (uint32_t i = 0; i < count; ++i) {
        // As on the workers, a band's own result is the job's business: only a stop request stops.
        job.Process(context, int32_t(i) * share, i + 1 == count ? n : int32_t(i + 1) * share);
        if (context.IsStopRequested())
            return 1;
    }
    return 0;
}

std::atomic<uint32_t> g_workerLimit{0};

// The processors of the process's affinity mask, read once (under Wine the query is a server call).
uint32_t ProcessorsForBands()
{
    static const uint32_t processors = GetUsableProcessorCount();
    return processors;
}

} // namespace

uint32_t SetParallelWorkerLimit(uint32_t limit)
{
    return g_workerLimit.exchange(limit);
}

int RunParallelFor(LTaskContext& context, LParallelJob& job, int32_t n)
{
    uint32_t workers = ProcessorsForBands();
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

    // One band, a band that starts a loop of its own, and a process on one processor run the bands on
    // the calling thread: waiting for other workers from a worker could wait for ever once every worker
    // waits.
    BandPool* pool = count == 1 || t_inBand ? nullptr : Pool();
    if (!pool || !pool->IsOpen() || !pool->EnsureWorkers(count - 1))
        return RunBandsHere(context, job, n, count);
    BandCall* call = pool->AcquireCall();
    if (!call)
        return RunBandsHere(context, job, n, count);

    call->m_job = &job;
    call->m_n = n;
    call->m_count = count;
    call->m_share = n / int32_t(count);
    call->m_next = 0;
    call->m_unfinished.store(count);
    call->m_callerWaits.store(false);
    call->m_context.m_stop.store(false);
    pool->HandOut(call);

    // The caller takes bands too, until none is left to take: a band it runs sees its own context, so
    // its stop request reaches that band directly.
    bool stopped = false;
    uint32_t band = 0;
    while (!stopped && pool->TakeOwnBand(call, band)) {
        t_inBand = true; // a loop started from the band runs on this thread, as on a worker
        job.Process(context, call->BandFirst(band), call->BandEnd(band));
        t_inBand = false;
        BandPool::EndBands(call, 1);
        stopped = context.IsStopRequested();
    }

    if (!stopped) {
        SpinUntil([call] { return call->m_unfinished.load() == 0; }, kCallerSpinMicroseconds);
        // The band that ends last sees this flag or this sees the count at 0. A set left over from an
        // earlier call only costs one more turn of the loop.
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
