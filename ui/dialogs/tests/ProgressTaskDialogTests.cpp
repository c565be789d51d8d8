#include "ui/dialogs/ProgressTaskDialog.h"
#include "ui/dialogs/TaskbarProgress.h"

#include "testsupport/DialogFixture.h"

#include <gtest/gtest.h>

#include <commctrl.h>

#include <functional>
#include <thread>
#include <vector>

namespace {

struct TaskbarCall {
    HWND window;
    int state; // -1 for a value
    ULONGLONG value;
};

std::vector<TaskbarCall> g_taskbarCalls;

class FakeTaskbar : public TaskbarProgress {
public:
    void SetProgressValue(HWND window, ULONGLONG completed, ULONGLONG total) override
    {
        EXPECT_EQ(total, 100u);
        g_taskbarCalls.push_back({window, -1, completed});
    }
    void SetProgressState(HWND window, TBPFLAG state) override
    {
        g_taskbarCalls.push_back({window, static_cast<int>(state), 0});
    }
};

class TestProgressDialog : public ProgressTaskDialog {
public:
    TestProgressDialog() : ProgressTaskDialog(L"Working") {}
    std::function<bool(TestProgressDialog&)> task;
    bool RunTask() override { return task ? task(*this) : true; }
};

std::vector<WPARAM> g_positions;
std::vector<WPARAM> g_states;

LRESULT CALLBACK RecordPositions(HWND window, UINT message, WPARAM wparam, LPARAM lparam, UINT_PTR, DWORD_PTR)
{
    if (message == PBM_SETPOS)
        g_positions.push_back(wparam);
    if (message == PBM_SETSTATE)
        g_states.push_back(wparam);
    return DefSubclassProc(window, message, wparam, lparam);
}

class ProgressTaskDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        uitest::InitControls();
        g_taskbarCalls.clear();
        SetTaskbarProgressFactory([]() -> TaskbarProgress* { return new FakeTaskbar; });
        m_owner = CreateWindowExW(0, L"Static", L"Owner", WS_OVERLAPPEDWINDOW, 0, 0, 300, 200, nullptr, nullptr,
                                  nullptr, nullptr);
    }
    void TearDown() override
    {
        SetTaskbarProgressFactory(nullptr);
        DestroyWindow(m_owner);
        uitest::Pump();
    }
    HWND m_owner = nullptr;
};

TEST_F(ProgressTaskDialogTest, RunShowsTheWindowOverTheDisabledOwnerAndClosesIt)
{
    TestProgressDialog dialog;
    EXPECT_TRUE(dialog.IsStopRequested()); // no window yet
    HWND seen = nullptr;
    dialog.task = [&](TestProgressDialog& d) {
        seen = d.Handle();
        EXPECT_TRUE(IsWindowVisible(seen));
        EXPECT_FALSE(IsWindowEnabled(m_owner));
        EXPECT_EQ(GetWindow(seen, GW_OWNER), m_owner);
        EXPECT_FALSE(d.IsStopRequested());
        wchar_t caption[32] = {};
        GetWindowTextW(seen, caption, 32);
        EXPECT_STREQ(caption, L"Working");
        EXPECT_FALSE(GetWindowLongW(seen, GWL_STYLE) & WS_SYSMENU);
        for (int id : {kProgressIcon, kProgressStatus0, kProgressStatus1, kProgressBar, kProgressSeparator,
                       kProgressFooter, static_cast<int>(IDCANCEL)})
            EXPECT_NE(GetDlgItem(seen, id), nullptr) << id;
        EXPECT_EQ(GetDlgItem(seen, kProgressPercent), nullptr);
        // The Cancel button lies below the separator, which lies below the bar.
        RECT bar, line, cancel;
        GetWindowRect(GetDlgItem(seen, kProgressBar), &bar);
        GetWindowRect(GetDlgItem(seen, kProgressSeparator), &line);
        GetWindowRect(GetDlgItem(seen, IDCANCEL), &cancel);
        EXPECT_LT(bar.bottom, line.top);
        EXPECT_LT(line.bottom, cancel.top);
        return false;
    };
    EXPECT_FALSE(dialog.Run(m_owner)); // the task's answer
    EXPECT_FALSE(IsWindow(seen));
    EXPECT_EQ(dialog.Handle(), nullptr);
    EXPECT_TRUE(IsWindowEnabled(m_owner));
    EXPECT_TRUE(dialog.IsStopRequested());
    ASSERT_FALSE(g_taskbarCalls.empty());
    EXPECT_EQ(g_taskbarCalls.back().state, TBPF_NOPROGRESS);
    EXPECT_EQ(g_taskbarCalls.back().window, m_owner); // the top-level window above the progress window
}

TEST_F(ProgressTaskDialogTest, OwnerIsEnabledAgainWhenTheWindowWentDuringTheWork)
{
    TestProgressDialog dialog;
    dialog.task = [](TestProgressDialog& d) {
        DestroyWindow(d.Handle());
        return d.IsStopRequested();
    };
    EXPECT_TRUE(dialog.Run(m_owner));
    EXPECT_TRUE(IsWindowEnabled(m_owner));
}

TEST_F(ProgressTaskDialogTest, ProgressSetsTheBarAndTheTaskbar)
{
    struct Case {
        double fraction;
        std::vector<WPARAM> positions;
        ULONGLONG taskbar;
    };
    const Case cases[] = {{0.995, {100, 99}, 99}, {0.5, {50}, 50}, {0.98, {98}, 98}, {1.0, {101, 100}, 100}};
    TestProgressDialog dialog;
    ASSERT_TRUE(dialog.Begin(nullptr));
    ASSERT_TRUE(SetWindowSubclass(dialog.Item(kProgressBar), RecordPositions, 1, 0));
    for (const Case& c : cases) {
        g_positions.clear();
        g_taskbarCalls.clear();
        dialog.SetProgress(c.fraction);
        EXPECT_EQ(g_positions, c.positions) << c.fraction;
        ASSERT_EQ(g_taskbarCalls.size(), 1u);
        EXPECT_EQ(g_taskbarCalls[0].value, c.taskbar);
        EXPECT_EQ(g_taskbarCalls[0].window, dialog.Handle()); // no owner: the window is its own top level
    }
    RemoveWindowSubclass(dialog.Item(kProgressBar), RecordPositions, 1);
    dialog.End(nullptr);
}

TEST_F(ProgressTaskDialogTest, StatusLinesAndMarquee)
{
    TestProgressDialog dialog;
    ASSERT_TRUE(dialog.Begin(m_owner));
    dialog.SetStatusText(L"first", 0);
    dialog.SetStatusText(L"second", 1);
    dialog.SetStatusText(L"third", 2);
    dialog.SetStatusText(L"negative", -1);
    wchar_t text[64];
    GetDlgItemTextW(dialog.Handle(), kProgressStatus0, text, 64);
    EXPECT_STREQ(text, L"first");
    GetDlgItemTextW(dialog.Handle(), kProgressStatus1, text, 64);
    EXPECT_STREQ(text, L"second");

    HWND bar = dialog.Item(kProgressBar);
    g_taskbarCalls.clear();
    dialog.BeginMarquee();
    EXPECT_TRUE(GetWindowLongW(bar, GWL_STYLE) & PBS_MARQUEE);
    dialog.EndMarquee();
    EXPECT_FALSE(GetWindowLongW(bar, GWL_STYLE) & PBS_MARQUEE);
    ASSERT_EQ(g_taskbarCalls.size(), 2u);
    EXPECT_EQ(g_taskbarCalls[0].state, TBPF_INDETERMINATE);
    EXPECT_EQ(g_taskbarCalls[1].state, TBPF_NOPROGRESS);
    dialog.End(m_owner);
}

TEST_F(ProgressTaskDialogTest, CancelDuringALongSleepStopsAtOnce)
{
    TestProgressDialog dialog;
    ASSERT_TRUE(dialog.Begin(m_owner));
    HWND window = dialog.Handle();
    std::thread poster([window] {
        ::Sleep(100);
        PostMessageW(window, WM_COMMAND, IDCANCEL, 0);
    });
    const DWORD start = GetTickCount();
    EXPECT_EQ(dialog.Sleep(10000), LWaitStopped);
    poster.join();
    EXPECT_LT(GetTickCount() - start, 5000u);
    // Cancel only requests the stop: the window stays until the work ends.
    EXPECT_TRUE(IsWindow(window));
    EXPECT_TRUE(dialog.IsStopRequested());
    dialog.End(m_owner);
    EXPECT_TRUE(IsWindowEnabled(m_owner));
}

TEST_F(ProgressTaskDialogTest, WaitsEndOnTheFirst63HandlesAndOnAVanishedWindow)
{
    TestProgressDialog dialog;
    ASSERT_TRUE(dialog.Begin(nullptr));
    // A count of 70 over the set's 64 slots: only the first 63 are waited for.
    LHandleSet set = {};
    for (HANDLE& handle : set.handles)
        handle = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    set.count = 70;
    SetEvent(set.handles[63]); // beyond the handles waited for
    EXPECT_EQ(dialog.WaitAny(set, 50), LWaitTimedOut);
    SetEvent(set.handles[62]);
    EXPECT_EQ(dialog.WaitAny(set, 5000), LWaitDone);
    EXPECT_EQ(dialog.Wait(set.handles[0], 20), LWaitTimedOut);
    EXPECT_EQ(dialog.Sleep(20), LWaitDone);

    // The window destroyed behind the work's back: every later check stops.
    DestroyWindow(dialog.Handle());
    EXPECT_TRUE(dialog.IsStopRequested());
    EXPECT_EQ(dialog.Wait(set.handles[0], 5000), LWaitStopped);
    for (HANDLE handle : set.handles)
        CloseHandle(handle);
}

TEST_F(ProgressTaskDialogTest, BeginTwiceFailsAndLeavesTheOwner)
{
    HWND other = CreateWindowExW(0, L"Static", L"Other", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, nullptr, nullptr, nullptr,
                                 nullptr);
    TestProgressDialog dialog;
    ASSERT_TRUE(dialog.Begin(m_owner));
    HWND first = dialog.Handle();
    EXPECT_FALSE(dialog.Begin(other));
    EXPECT_TRUE(IsWindowEnabled(other));
    EXPECT_FALSE(dialog.Begin(m_owner));
    EXPECT_FALSE(IsWindowEnabled(m_owner));
    EXPECT_EQ(dialog.Handle(), first);
    dialog.End(m_owner);
    EXPECT_TRUE(IsWindowEnabled(m_owner));
    DestroyWindow(other);
}

TEST_F(ProgressTaskDialogTest, DownloadFormTakesOverTheIcon)
{
    TestProgressDialog dialog;
    HICON icon = CopyIcon(LoadIconW(nullptr, IDI_INFORMATION));
    ASSERT_NE(icon, nullptr);
    const HICON given = icon;
    dialog.InitForDownload(icon);
    EXPECT_EQ(icon, nullptr);
    EXPECT_EQ(dialog.Icon(), given);
    EXPECT_STREQ(dialog.Title(), L"Download install-on-demand");
    ASSERT_TRUE(dialog.Begin(nullptr));
    wchar_t caption[64] = {};
    GetWindowTextW(dialog.Handle(), caption, 64);
    EXPECT_STREQ(caption, L"Download install-on-demand");
    EXPECT_EQ(reinterpret_cast<HICON>(SendDlgItemMessageW(dialog.Handle(), kProgressIcon, STM_GETICON, 0, 0)), given);
    dialog.End(nullptr);
}

TEST_F(ProgressTaskDialogTest, PercentRowSitsBetweenBarAndSeparator)
{
    TestProgressDialog dialog;
    dialog.SetShowPercentRow(true);
    ASSERT_TRUE(dialog.Begin(nullptr));
    RECT bar, percent, time, line;
    GetWindowRect(dialog.Item(kProgressBar), &bar);
    GetWindowRect(dialog.Item(kProgressPercent), &percent);
    GetWindowRect(dialog.Item(kProgressTimeLeft), &time);
    GetWindowRect(dialog.Item(kProgressSeparator), &line);
    EXPECT_LT(bar.bottom, percent.top);
    EXPECT_EQ(percent.top, time.top);
    EXPECT_EQ(percent.right, time.left);
    EXPECT_LT(time.bottom, line.top);
    dialog.End(nullptr);
}

void CALLBACK CloseErrorBox(HWND, UINT, UINT_PTR timer, DWORD)
{
    if (HWND box = FindWindowW(L"#32770", L"Error")) {
        KillTimer(nullptr, timer);
        PostMessageW(box, WM_COMMAND, IDOK, 0);
    }
}

TEST_F(ProgressTaskDialogTest, ReportedErrorTurnsTheBarRedAndTheWorkGoesOn)
{
    TestProgressDialog dialog;
    ASSERT_TRUE(dialog.Begin(m_owner));
    g_taskbarCalls.clear();
    g_states.clear();
    ASSERT_TRUE(SetWindowSubclass(dialog.Item(kProgressBar), RecordPositions, 1, 0));
    SetTimer(nullptr, 0, 50, CloseErrorBox);
    dialog.ReportError(L"Disk full");
    EXPECT_EQ(g_states, std::vector<WPARAM>{PBST_ERROR});
    RemoveWindowSubclass(dialog.Item(kProgressBar), RecordPositions, 1);
    ASSERT_FALSE(g_taskbarCalls.empty());
    EXPECT_EQ(g_taskbarCalls[0].state, TBPF_ERROR);
    EXPECT_FALSE(dialog.IsStopRequested());
    dialog.End(m_owner);
}

int g_loaderCalls = 0;

TEST_F(ProgressTaskDialogTest, LoadImagesRunsTheInstalledLoader)
{
    SetClipartIndexLoader(nullptr);
    EXPECT_EQ(LoadImagesProgressDialog(m_owner, nullptr), 2); // nothing ran: the result stays 2
    EXPECT_TRUE(IsWindowEnabled(m_owner));

    g_loaderCalls = 0;
    SetClipartIndexLoader([](LTaskContext& context, ClipartLoadRequest* request) {
        ++g_loaderCalls;
        EXPECT_EQ(request, reinterpret_cast<ClipartLoadRequest*>(8));
        EXPECT_FALSE(context.IsStopRequested());
        auto& dialog = dynamic_cast<ProgressTaskDialog&>(context);
        wchar_t caption[64] = {};
        GetWindowTextW(dialog.Handle(), caption, 64);
        EXPECT_STREQ(caption, L"Loading Images...");
        return 0;
    });
    EXPECT_EQ(LoadImagesProgressDialog(m_owner, reinterpret_cast<ClipartLoadRequest*>(8)), 0);
    EXPECT_EQ(g_loaderCalls, 1);
    SetClipartIndexLoader(nullptr);
}

} // namespace
