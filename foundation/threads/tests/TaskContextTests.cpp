#include "foundation/threads/LMessagePumpTaskContext.h"
#include "foundation/threads/LNullTaskContext.h"
#include "foundation/threads/LProgressRange.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace {

// Records what reaches it; its stop answer is set by the test.
class RecordingContext : public LTaskContext {
public:
    using LTaskContext::Wait;
    using LTaskContext::WaitAny;

    bool IsStopRequested() override
    {
        ++m_stopChecks;
        return m_stop;
    }
    LWaitResult Sleep(DWORD ms) override
    {
        m_sleeps.push_back(ms);
        return m_stop ? LWaitStopped : LWaitDone;
    }
    LWaitResult Wait(HANDLE, DWORD ms) override
    {
        m_waits.push_back(ms);
        return LWaitTimedOut;
    }
    LWaitResult WaitAny(LHandleSet& set, DWORD ms) override
    {
        m_waits.push_back(ms + set.count);
        return LWaitStopped;
    }
    void ReportError(const wchar_t* text) override { m_errors.push_back(text); }
    void SetStatusText(const wchar_t* text, int level) override
    {
        m_status.push_back(text);
        m_levels.push_back(level);
    }
    void SetProgress(double fraction) override { m_progress.push_back(fraction); }
    void BeginMarquee() override { ++m_marquees; }
    void EndMarquee() override { ++m_marquees; }

    bool m_stop = false;
    int m_stopChecks = 0;
    int m_marquees = 0;
    std::vector<DWORD> m_sleeps, m_waits;
    std::vector<std::wstring> m_errors, m_status;
    std::vector<int> m_levels;
    std::vector<double> m_progress;
};

// Makes sure the calling thread has a message queue and that it is empty.
void DrainThreadQueue()
{
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    }
}

} // namespace

TEST(LProgressRange, NestedRangesComposeProgressAndStatusLevels)
{
    RecordingContext root;
    LProgressRange outer(&root, 0.2, 0.4);
    LProgressRange inner(&outer, 0.5, 0.5);

    inner.SetProgress(0.5);
    inner.SetProgress(0.0);
    inner.SetProgress(1.0);
    ASSERT_EQ(root.m_progress.size(), 3u);
    EXPECT_DOUBLE_EQ(root.m_progress[0], 0.5); // 0.2 + 0.4 * (0.5 + 0.5 * 0.5)
    EXPECT_DOUBLE_EQ(root.m_progress[1], 0.4);
    EXPECT_DOUBLE_EQ(root.m_progress[2], 0.6);

    inner.SetStatusText(L"deep", 0);
    outer.SetStatusTextF(1, L"%s %d", L"outer", 7);
    EXPECT_EQ(root.m_status, (std::vector<std::wstring>{L"deep", L"outer 7"}));
    EXPECT_EQ(root.m_levels, (std::vector<int>{2, 2}));
}

TEST(LProgressRange, PassesStopChecksWaitsAndErrorsButNotTheMarquee)
{
    RecordingContext root;
    LProgressRange outer(&root, 0.0, 0.5);
    LProgressRange range(&outer, 0.0, 0.5);

    EXPECT_FALSE(range.IsStopRequested());
    root.m_stop = true;
    EXPECT_TRUE(range.IsStopRequested());
    EXPECT_EQ(root.m_stopChecks, 2);

    EXPECT_EQ(range.Sleep(15), LWaitStopped);
    range.WaitForStop();
    EXPECT_EQ(root.m_sleeps, (std::vector<DWORD>{15, INFINITE}));

    LHandleSet set{};
    set.count = 3;
    EXPECT_EQ(range.Wait(nullptr, 40), LWaitTimedOut);
    EXPECT_EQ(range.Wait(nullptr), LWaitTimedOut);
    EXPECT_EQ(range.WaitAny(set, 100), LWaitStopped);
    EXPECT_EQ(root.m_waits, (std::vector<DWORD>{40, INFINITE, 103}));

    range.ReportErrorF(L"Unable to read %s.", L"a.qvl");
    EXPECT_EQ(root.m_errors, (std::vector<std::wstring>{L"Unable to read a.qvl."}));

    range.BeginMarquee();
    range.EndMarquee();
    EXPECT_EQ(root.m_marquees, 0);
}

TEST(LTaskContext, FormattedTextsAreCutAt8191Characters)
{
    RecordingContext context;
    std::wstring longText(9000, L'x');
    longText[8190] = L'y';
    context.ReportErrorF(L"%s", longText.c_str());
    context.SetStatusTextF(0, L"%ls!", longText.c_str());
    context.ReportErrorF(L"%d%%", 50);
    ASSERT_EQ(context.m_errors.size(), 2u);
    EXPECT_EQ(context.m_errors[0], longText.substr(0, 8191));
    EXPECT_EQ(context.m_status[0], longText.substr(0, 8191));
    EXPECT_EQ(context.m_errors[1], L"50%");
}

TEST(LTaskContext, ProgressCallbackReportsAndAnswersTheStopRequest)
{
    RecordingContext context;
    EXPECT_FALSE(TaskContextProgressCallback(0.25, &context));
    context.m_stop = true;
    EXPECT_TRUE(TaskContextProgressCallback(0.75, &context));
    EXPECT_EQ(context.m_progress, (std::vector<double>{0.25, 0.75}));

    DeleteTaskContext(nullptr);
    DeleteTaskContext(new LNullTaskContext);
}

TEST(LNullTaskContext, NeverStopsAndWaitsPlainly)
{
    LNullTaskContext context;
    EXPECT_FALSE(context.IsStopRequested());
    EXPECT_EQ(context.Sleep(1), LWaitDone);

    HANDLE event = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    ASSERT_NE(event, nullptr);
    EXPECT_EQ(context.Wait(event, 0), LWaitTimedOut);
    SetEvent(event);
    EXPECT_EQ(context.Wait(event, 0), LWaitDone);
    EXPECT_EQ(context.Wait(event), LWaitDone);
    // A failed wait counts as signalled.
    EXPECT_EQ(context.Wait(nullptr, 0), LWaitDone);
    EXPECT_FALSE(context.IsStopRequested());
    CloseHandle(event);
}

TEST(LNullTaskContext, WaitAnyEndsWithTwoWhenAMessageArrives)
{
    LNullTaskContext context;
    DrainThreadQueue();
    HANDLE events[2] = {CreateEventW(nullptr, TRUE, FALSE, nullptr), CreateEventW(nullptr, TRUE, FALSE, nullptr)};
    LHandleSet set{};
    set.handles[0] = events[0];
    set.handles[1] = events[1];
    set.count = 2;

    EXPECT_EQ(context.WaitAny(set, 0), LWaitTimedOut);
    SetEvent(events[1]);
    EXPECT_EQ(context.WaitAny(set, 0), LWaitDone);
    ResetEvent(events[1]);

    ASSERT_TRUE(PostThreadMessageW(GetCurrentThreadId(), WM_APP + 3, 0, 0));
    EXPECT_EQ(context.WaitAny(set), LWaitTimedOut); // would block forever without the message
    DrainThreadQueue();
    CloseHandle(events[0]);
    CloseHandle(events[1]);
}

TEST(LNullTaskContext, WaitAnyTakesAFullSetAndAbandonedMutexes)
{
    LNullTaskContext context;
    DrainThreadQueue();
    LHandleSet set{};
    set.count = 64; // only 63 can be waited on together with messages
    for (HANDLE& handle : set.handles)
        handle = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    SetEvent(set.handles[40]);
    EXPECT_EQ(context.WaitAny(set, 0), LWaitDone);
    for (HANDLE handle : set.handles)
        CloseHandle(handle);

    // A mutex whose owner thread ended without releasing it.
    HANDLE mutex = CreateMutexW(nullptr, FALSE, nullptr);
    std::thread owner([mutex] { WaitForSingleObject(mutex, INFINITE); });
    owner.join();
    LHandleSet one{};
    one.handles[0] = mutex;
    one.count = 1;
    EXPECT_EQ(context.WaitAny(one, 1000), LWaitDone);
    ReleaseMutex(mutex);
    CloseHandle(mutex);
}

namespace {

// A pump context whose "Cancel" is a thread message: the message that the pump dispatches sets the
// stop request, as a progress window's Cancel button would.
class CancelOnMessageContext : public LMessagePumpTaskContext {
public:
    static constexpr UINT kCancel = WM_APP + 11;
    bool m_alive = true;
    int m_handled = 0;
    int m_after = 0;

protected:
    bool IsWindowAlive() override { return m_alive; }
    bool PreTranslateMessage(MSG& msg) override
    {
        if (msg.message == kCancel)
            RequestStop();
        ++m_handled;
        return true;
    }
    void AfterMessage() override { ++m_after; }
};

} // namespace

TEST(LMessagePumpTaskContext, PumpsQueuedMessagesInStopChecksAndWaits)
{
    DrainThreadQueue();
    CancelOnMessageContext context;
    EXPECT_FALSE(context.IsStopRequested());

    PostThreadMessageW(GetCurrentThreadId(), WM_APP + 10, 0, 0);
    PostThreadMessageW(GetCurrentThreadId(), WM_APP + 10, 0, 0);
    EXPECT_FALSE(context.IsStopRequested());
    EXPECT_EQ(context.m_handled, 2);
    EXPECT_EQ(context.m_after, 2);

    HANDLE event = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    EXPECT_EQ(context.Wait(event, 0), LWaitTimedOut);
    EXPECT_EQ(context.Sleep(0), LWaitDone);
    SetEvent(event);
    EXPECT_EQ(context.Wait(event, INFINITE), LWaitDone);
    ResetEvent(event);

    // The cancel arrives while the work waits without a limit: the wait ends with a stop.
    PostThreadMessageW(GetCurrentThreadId(), CancelOnMessageContext::kCancel, 0, 0);
    EXPECT_EQ(context.Wait(event), LWaitStopped);
    EXPECT_TRUE(context.IsStopRequested());
    EXPECT_EQ(context.Sleep(INFINITE), LWaitStopped);
    LHandleSet set{};
    set.handles[0] = event;
    set.count = 1;
    EXPECT_EQ(context.WaitAny(set), LWaitStopped);

    context.ClearStopRequest();
    EXPECT_EQ(context.WaitAny(set, 1), LWaitTimedOut);
    context.m_alive = false;
    EXPECT_TRUE(context.IsStopRequested());
    CloseHandle(event);
}

TEST(LMessagePumpTaskContext, QuitMessageStopsTheWorkAndStaysForTheOuterLoop)
{
    DrainThreadQueue();
    CancelOnMessageContext context;
    PostQuitMessage(3);
    EXPECT_EQ(context.Sleep(INFINITE), LWaitStopped);
    MSG msg;
    ASSERT_TRUE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_QUIT));
    EXPECT_EQ(msg.wParam, 3u);
    DrainThreadQueue();
}
