#include "foundation/threads/LProgressThread.h"
#include "foundation/threads/LThread.h"
#include "foundation/threads/LThreadList.h"

#include "testsupport/RecordingFaultHooks.h"

#include <gtest/gtest.h>

#include <atomic>
#include <vector>

namespace {

// A body that waits for a release event (or a stop) and records what its wait returned.
class WaitingThread : public LThread {
public:
    explicit WaitingThread(const char* name = nullptr) : LThread(name)
    {
        m_release = CreateEventW(nullptr, TRUE, FALSE, nullptr);
        m_entered = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    }
    ~WaitingThread() override
    {
        Stop();
        CloseHandle(m_release);
        CloseHandle(m_entered);
    }
    void Run() override
    {
        ++m_runs;
        SetEvent(m_entered);
        m_lastWait = Wait(m_release);
        m_stopSeenAfterWait = IsStopRequested();
    }
    HANDLE ThreadHandle() const { return m_thread; }

    HANDLE m_release;
    HANDLE m_entered;
    std::atomic<int> m_runs{0};
    std::atomic<int> m_lastWait{-1};
    std::atomic<bool> m_stopSeenAfterWait{false};
};

void WaitUntilFinished(const LThread& thread)
{
    for (int i = 0; i < 5000 && thread.IsRunning(); ++i)
        ::Sleep(1);
}

} // namespace

TEST(LThread, StopEndsABodyBlockedInAnEndlessWait)
{
    RecordingFaultHooks hooks;
    {
        WaitingThread thread("Worker");
        EXPECT_FALSE(thread.IsRunning());
        EXPECT_FALSE(thread.IsStopRequested());
        ASSERT_TRUE(thread.Start(THREAD_PRIORITY_BELOW_NORMAL));
        ASSERT_EQ(WaitForSingleObject(thread.m_entered, 10000), WAIT_OBJECT_0);
        EXPECT_TRUE(thread.IsRunning());

        thread.Stop();
        EXPECT_FALSE(thread.IsRunning());
        EXPECT_EQ(thread.ThreadHandle(), nullptr);
        EXPECT_EQ(thread.m_lastWait.load(), LWaitStopped);
        EXPECT_TRUE(thread.m_stopSeenAfterWait.load());
        // The stop request stays until the next start.
        EXPECT_TRUE(thread.IsStopRequested());
        EXPECT_EQ(thread.Sleep(INFINITE), LWaitStopped);
        thread.Stop(); // nothing left to stop

        // A new start clears the request; the body runs again and ends on its own.
        ResetEvent(thread.m_entered);
        ASSERT_TRUE(thread.Start(THREAD_PRIORITY_NORMAL));
        ASSERT_EQ(WaitForSingleObject(thread.m_entered, 10000), WAIT_OBJECT_0);
        EXPECT_FALSE(thread.IsStopRequested());
        SetEvent(thread.m_release);
        WaitUntilFinished(thread);
        EXPECT_FALSE(thread.IsRunning());
        EXPECT_EQ(thread.m_lastWait.load(), LWaitDone);
        EXPECT_EQ(thread.m_runs.load(), 2);
    }
    EXPECT_EQ(hooks.threadNames, (std::vector<std::string>{"Worker", "Worker"}));
    EXPECT_EQ(hooks.unregistered, 2);
}

TEST(LThread, StartWhileRunningChangesNothingAndRestartsAFinishedBody)
{
    WaitingThread thread;
    ASSERT_TRUE(thread.Start(THREAD_PRIORITY_NORMAL));
    ASSERT_EQ(WaitForSingleObject(thread.m_entered, 10000), WAIT_OBJECT_0);
    HANDLE first = thread.ThreadHandle();
    EXPECT_TRUE(thread.Start(THREAD_PRIORITY_LOWEST));
    EXPECT_EQ(thread.ThreadHandle(), first);
    EXPECT_EQ(GetThreadPriority(first), THREAD_PRIORITY_NORMAL);
    EXPECT_EQ(thread.m_runs.load(), 1);

    // The body returns; its handle stays open until the next start joins it.
    SetEvent(thread.m_release);
    WaitUntilFinished(thread);
    EXPECT_NE(thread.ThreadHandle(), nullptr);
    ResetEvent(thread.m_entered);
    ASSERT_TRUE(thread.Start(THREAD_PRIORITY_LOWEST));
    ASSERT_EQ(WaitForSingleObject(thread.m_entered, 10000), WAIT_OBJECT_0);
    EXPECT_EQ(thread.m_runs.load(), 2);
    thread.Stop();
}

TEST(LThread, WaitsAnswerStopHandleAndTimeOut)
{
    WaitingThread thread; // not started: its task-context operations work on any thread
    HANDLE handle = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    HANDLE other = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    LHandleSet set{};
    set.handles[0] = other;
    set.handles[1] = handle;
    set.count = 2;

    EXPECT_EQ(thread.Wait(handle, 0), LWaitTimedOut);
    EXPECT_EQ(thread.WaitAny(set, 0), LWaitTimedOut);
    EXPECT_EQ(set.handles[2], thread.StopEvent());
    EXPECT_EQ(thread.Sleep(0), LWaitDone);

    SetEvent(handle);
    EXPECT_EQ(thread.Wait(handle, 0), LWaitDone);
    EXPECT_EQ(thread.WaitAny(set, 0), LWaitDone);

    SetEvent(thread.StopEvent());
    EXPECT_EQ(thread.Wait(handle, 0), LWaitStopped);     // the stop request wins
    EXPECT_EQ(thread.WaitAny(set, INFINITE), LWaitDone); // a caller handle wins
    ResetEvent(handle);
    EXPECT_EQ(thread.WaitAny(set), LWaitStopped);
    EXPECT_EQ(thread.Wait(handle), LWaitStopped);
    EXPECT_TRUE(thread.IsStopRequested());
    ResetEvent(thread.StopEvent());
    CloseHandle(handle);
    CloseHandle(other);
}

namespace {

std::atomic<int> g_listThreadsDeleted{0};

// Ends by itself after its delay, or when stopped; counts its deletions.
class ListThread : public LDeletableThread {
public:
    ListThread(DWORD delay, std::atomic<int>* started)
            : LDeletableThread("ListWorker"), m_delay(delay), m_started(started)
    {}
    ~ListThread() override
    {
        Stop();
        ++g_listThreadsDeleted;
    }
    void Run() override
    {
        ++*m_started;
        Sleep(m_delay);
    }

private:
    DWORD m_delay;
    std::atomic<int>* m_started;
};

} // namespace

TEST(LThreadList, FinishedThreadsDeleteThemselvesAndStopAllTakesTheRest)
{
    g_listThreadsDeleted = 0;
    std::atomic<int> started{0};
    LThreadList list;
    for (int i = 0; i < 4; ++i)
        ASSERT_TRUE(list.StartThread(new ListThread(0, &started)));
    for (int i = 0; i < 5000 && !(g_listThreadsDeleted == 4 && list.IsEmpty()); ++i)
        ::Sleep(1);
    EXPECT_EQ(g_listThreadsDeleted.load(), 4);
    EXPECT_TRUE(list.IsEmpty());

    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(list.StartThread(new ListThread(INFINITE, &started)));
    for (int i = 0; i < 5000 && started < 7; ++i)
        ::Sleep(1);
    EXPECT_FALSE(list.IsEmpty());
    list.StopAll();
    EXPECT_TRUE(list.IsEmpty());
    // StopAll signals every thread first: one that wakes and unlinks itself before StopAll reaches it
    // deletes itself, possibly just after StopAll returns.
    for (int i = 0; i < 5000 && g_listThreadsDeleted < 7; ++i)
        ::Sleep(1);
    EXPECT_EQ(g_listThreadsDeleted.load(), 7);
}

TEST(LThreadList, StopAllRacingThreadsThatEndThemselvesDeletesEachOnce)
{
    g_listThreadsDeleted = 0;
    std::atomic<int> started{0};
    int total = 0;
    for (int round = 0; round < 20; ++round) {
        LThreadList list;
        for (int i = 0; i < 8; ++i, ++total)
            list.StartThread(new ListThread(static_cast<DWORD>(i % 3), &started));
        if (round % 2)
            list.StopAll();
        // The destructor stops whatever is still listed.
    }
    for (int i = 0; i < 5000 && g_listThreadsDeleted < total; ++i)
        ::Sleep(1);
    EXPECT_EQ(g_listThreadsDeleted.load(), total);
}

TEST(LProgressThread, PostsWhenProgressMovedMoreThanFourHundredthsOrReachedOne)
{
    HWND window = CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
    ASSERT_NE(window, nullptr);
    constexpr UINT kProgressMessage = WM_APP + 40;
    struct Step {
        double report;
        bool posts;
        double stored;
    };
    const Step steps[] = {
            {0.01, false, 0.0}, {0.02, false, 0.0},  {0.03, false, 0.0}, {0.04, false, 0.0},
            {0.05, true, 0.05}, {0.09, false, 0.05}, {0.10, true, 0.10}, {0.05, true, 0.05},
            {1.0, true, 1.0},   {1.0, true, 1.0},    {0.97, false, 1.0},
    };

    class Worker : public LProgressThread {
    public:
        using LProgressThread::LProgressThread;
        void Run() override {}
    };
    Worker worker("Progress", window, kProgressMessage);
    for (const Step& step : steps) {
        worker.SetProgress(step.report);
        MSG msg;
        bool posted = PeekMessageW(&msg, window, kProgressMessage, kProgressMessage, PM_REMOVE) != FALSE;
        EXPECT_EQ(posted, step.posts) << step.report;
        if (posted) {
            EXPECT_EQ(msg.wParam, 0u);
            EXPECT_EQ(msg.lParam, 0);
        }
        EXPECT_DOUBLE_EQ(worker.Progress(), step.stored) << step.report;
    }

    Worker silent("Silent", nullptr, kProgressMessage);
    silent.SetProgress(1.0);
    EXPECT_DOUBLE_EQ(silent.Progress(), 1.0);
    DestroyWindow(window);
}
