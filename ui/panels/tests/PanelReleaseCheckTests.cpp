#include "testsupport/DialogFixture.h"
#include "ui/panels/PanelReleaseCheck.h"

#include <gtest/gtest.h>

#include <vector>

using namespace uitest;

namespace {

struct ReleaseNotice {
    int code;
    WPARAM wparam;
    LPARAM lparam;
    DWORD time;
};
std::vector<ReleaseNotice> g_releaseNotices;
bool g_buttonHeld = false;

bool HeldButton()
{
    return g_buttonHeld;
}

LRESULT CALLBACK ReleaseParentProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam)
{
    if (message >= WM_APP_NOTIFY_BASE && message < WM_APP_NOTIFY_BASE + 1000)
        g_releaseNotices.push_back({static_cast<int>(message - WM_APP_NOTIFY_BASE), wparam, lparam, GetTickCount()});
    return DefWindowProcW(window, message, wparam, lparam);
}

void PumpReleaseFor(DWORD milliseconds)
{
    const DWORD start = GetTickCount();
    while (GetTickCount() - start < milliseconds) {
        Pump();
        Sleep(5);
    }
}

// A panel (the demo dialog) owned by a window that records what it is told.
class PanelReleaseCheckTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        WNDCLASSW type = {};
        type.lpfnWndProc = ReleaseParentProc;
        type.hInstance = GetModuleHandleW(nullptr);
        type.lpszClassName = L"QuorvelReleaseParentTest";
        RegisterClassW(&type);
        m_parent = CreateWindowExW(0, type.lpszClassName, L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, type.hInstance,
                                   nullptr);
        ASSERT_NE(m_parent, nullptr);
        m_template = StandardTemplate();
        m_handle = CreateDemo(m_panel, m_template, m_parent);
        ASSERT_NE(m_handle, nullptr);
        Pump();
        g_releaseNotices.clear();
        m_previousQuery = SetLeftButtonQueryForTesting(HeldButton);
    }
    void TearDown() override
    {
        SetLeftButtonQueryForTesting(m_previousQuery);
        DestroyWindow(m_handle);
        DestroyWindow(m_parent);
        Pump();
    }

    HWND m_parent = nullptr;
    RecordingDialog m_panel;
    DialogTemplate m_template{8, L""};
    HWND m_handle = nullptr;
    bool (*m_previousQuery)() = nullptr;
};

TEST_F(PanelReleaseCheckTest, HeldDragIsToldOnceAfterTheRelease)
{
    PanelReleaseCheck check(&m_panel);
    g_buttonHeld = true;
    // A drag of a second: changes keep arming the check, the held button keeps it waiting.
    for (int i = 0; i < 5; ++i) {
        ASSERT_TRUE(check.Arm(false));
        PumpReleaseFor(200);
    }
    PumpReleaseFor(500);
    EXPECT_TRUE(g_releaseNotices.empty());
    EXPECT_TRUE(check.IsPending());

    g_buttonHeld = false;
    const DWORD released = GetTickCount();
    PumpReleaseFor(900);
    ASSERT_EQ(1u, g_releaseNotices.size());
    EXPECT_EQ(2, g_releaseNotices[0].code);
    EXPECT_LE(g_releaseNotices[0].time - released, 500u); // 300 ms and room for a loaded machine
    EXPECT_FALSE(check.IsPending());
}

TEST_F(PanelReleaseCheckTest, SizeControlIsToldFirstAndCancelTellsNothing)
{
    PanelReleaseCheck check(&m_panel);
    g_buttonHeld = false;
    ASSERT_TRUE(check.Arm(true));
    PumpReleaseFor(600);
    ASSERT_EQ(2u, g_releaseNotices.size());
    EXPECT_EQ(37, g_releaseNotices[0].code);
    EXPECT_EQ(1u, g_releaseNotices[0].wparam);
    EXPECT_EQ(1, g_releaseNotices[0].lparam);
    EXPECT_EQ(2, g_releaseNotices[1].code);

    ASSERT_TRUE(check.Arm(false));
    check.Cancel();
    PumpReleaseFor(500);
    EXPECT_EQ(2u, g_releaseNotices.size());

    PanelReleaseCheck windowless(nullptr);
    EXPECT_FALSE(windowless.Arm(false));
}

} // namespace
