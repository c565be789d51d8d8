// The program's run from start to end as a person closes it: the start screen is closed, then the main
// window, by posted input; the run's counters are read from the settings and the rating prompt's moment
// is seen through the feedback seams.
#include "shell/tests/ShellFrameFixture.h"

#include "foundation/settings/LSettings.h"
#include "foundation/text/LString.h"
#include "newproject/StartScreenDialog.h"
#include "setup/FeedbackServices.h"
#include "setup/UsageFeedback.h"
#include "shell/ApplicationRun.h"
#include "shell/AppMainWindow.h"
#include "testsupport/ModalDialogDriver.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// What the rating prompt saw when it was asked: whether the program's main window still existed.
struct RatingSeen {
    int asked = 0;
    bool windowLeft = false;
};
RatingSeen g_ratingSeen;
HWND g_runMainWindow = nullptr;
std::vector<std::wstring> g_runPages;
bool g_runEndsBySession = false;

// Once the editor runs and no start screen is in the way, the main window is closed: as the user
// closes it, or by the end of the session.
void CALLBACK CloseRunningEditor(HWND, UINT, UINT_PTR timer, DWORD)
{
    EditorWindow* editor = CurrentEditor();
    HWND main = editor ? editor->Handle() : nullptr;
    if (!main || editor->IsStartScreenShown())
        return; // the timer comes again
    KillTimer(nullptr, timer);
    g_runMainWindow = main;
    if (g_runEndsBySession)
        PostMessageW(main, WM_ENDSESSION, TRUE, 0);
    else
        PostMessageW(main, WM_CLOSE, 0, 0);
}

class RunCountersWalk : public SettingsTestRoot {
protected:
    void SetUp() override
    {
        SettingsTestRoot::SetUp();
        g_ratingSeen = RatingSeen();
        g_runMainWindow = nullptr;
        g_runPages.clear();
        m_seams = CurrentUsageFeedbackSeams();
        m_seams.chooseRating = [] {
            ++g_ratingSeen.asked;
            g_ratingSeen.windowLeft = IsWindow(g_runMainWindow) != FALSE;
            return 5000;
        };
        m_seams.openPage = [](const wchar_t* address) { g_runPages.push_back(address); };
        m_previous = SetUsageFeedbackSeamsForTesting(&m_seams);
        // Past the first runs' welcome, with the thanks pages seen.
        WriteSettingBool(L"Settings", L"Thanks", true);
        WriteSettingBool(L"Settings", L"ThanksWeekShown", true);
        WriteRelatedRuns(-1);
    }
    void TearDown() override
    {
        SetUsageFeedbackSeamsForTesting(m_previous);
        SetRunArgumentsForTesting(0, nullptr);
        SetApplicationState(kAppStateStarting);
        SettingsTestRoot::TearDown();
    }

    UsageFeedbackSeams m_seams = {};
    const UsageFeedbackSeams* m_previous = nullptr;
};

TEST_F(RunCountersWalk, NinthNormalCloseAsksForARatingOnceTheWindowIsGone)
{
    struct Case {
        const char* name;
        int runsBefore;
        bool shutdown; // the session ends instead of the user closing the window
        int runsAfter;
        int prompts;
    };
    const Case cases[] = {
            {"the eighth normal close", 7, false, 8, 0},
            {"the ninth normal close", 8, false, 9, 1},
            {"the session ends", 8, true, 8, 0},
    };
    const wchar_t* arguments[] = {L"quorvel.exe"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g_ratingSeen = RatingSeen();
        g_runPages.clear();
        WriteSettingInt(L"Settings", L"Runs", c.runsBefore);
        SetRunArgumentsForTesting(1, arguments);
        // A start screen that shows is closed; then the main window.
        ModalDialogDriver driver([&](HWND dialog, int) {
            if (GetWindow(dialog, GW_OWNER))
                PostMessageW(dialog, WM_COMMAND, kStartCloseCommand, 0);
        });
        g_runEndsBySession = c.shutdown;
        const UINT_PTR timer = SetTimer(nullptr, 0, 500, CloseRunningEditor);
        RunApplication();
        KillTimer(nullptr, timer);
        ASSERT_NE(nullptr, g_runMainWindow) << "the main window showed";
        EXPECT_EQ(c.runsAfter, ReadSettingInt(L"Settings", L"Runs", 0));
        EXPECT_EQ(c.prompts, g_ratingSeen.asked);
        EXPECT_FALSE(g_ratingSeen.windowLeft);
        ASSERT_EQ(static_cast<size_t>(c.prompts), g_runPages.size()) << "the rating page of \"I love it\"";
        if (c.prompts) {
            EXPECT_NE(std::wstring::npos, g_runPages[0].find(L"/software/rateit.html?"));
        }
        EXPECT_GE(ReadSettingInt(L"Settings", L"MinutesRunSinceLastInstall", -1), 0);
    }
    // The first run's length was kept from the first case on.
    EXPECT_TRUE(SettingExists(L"Settings", L"FirstRunDurationSeconds"));
}

// The frame's share: each command it handles is counted, and the 16-hour timer opens the thanks page
// unless it was seen.
class FrameFeedbackTest : public shelltest::FrameTest {
protected:
    void SetUp() override
    {
        shelltest::FrameTest::SetUp();
        g_runPages.clear();
        m_seams = CurrentUsageFeedbackSeams();
        m_seams.openPage = [](const wchar_t* address) { g_runPages.push_back(address); };
        m_previous = SetUsageFeedbackSeamsForTesting(&m_seams);
        ClearUsageCounts();
    }
    void TearDown() override
    {
        shelltest::FrameTest::TearDown();
        SetUsageFeedbackSeamsForTesting(m_previous);
        ClearUsageCounts();
    }

    UsageFeedbackSeams m_seams = {};
    const UsageFeedbackSeams* m_previous = nullptr;
};

TEST_F(FrameFeedbackTest, CommandsAreCountedAndTheLateTimerOpensTheThanksPageOnce)
{
    for (int i = 0; i < 3; ++i)
        SendMessageW(window, WM_COMMAND, kCmdUndo, 0);
    SendMessageW(window, WM_COMMAND, kCmdRedo, 0);
    ASSERT_EQ(2, UsageCountPairs());
    EXPECT_EQ(static_cast<uint32_t>(kCmdUndo), UsageCountTable()[0].command);
    EXPECT_EQ(3u, UsageCountTable()[0].count);
    EXPECT_EQ(1u, UsageCountTable()[1].count);

    WriteSettingString(L"Software", L"SVar", L"FG5t"); // no survey draw
    SendMessageW(window, WM_TIMER, kThanksTimerId, 0);
    SendMessageW(window, WM_TIMER, kThanksTimerId, 0);
    ASSERT_EQ(1u, g_runPages.size());
    EXPECT_NE(std::wstring::npos, g_runPages[0].find(L"/software/thanks.html?software=Quorvel"));
    EXPECT_TRUE(ReadSettingBool(L"Settings", L"Thanks", false));
}

} // namespace
