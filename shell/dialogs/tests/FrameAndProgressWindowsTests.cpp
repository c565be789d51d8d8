// The editor's progress window and its second frame window, shown on the test display.
#include "shell/commands/CommandIds.h"
#include "shell/dialogs/EditorProgressDialog.h"
#include "shell/dialogs/MainFrameWindow.h"

#include "testsupport/DialogFixture.h"
#include "testsupport/SettingsTestRoot.h"

#include <gtest/gtest.h>

namespace {

// Presses OK of the error box a progress window shows (a thread timer runs inside its modal loop).
void CALLBACK CloseErrorBox(HWND, UINT, UINT_PTR, DWORD)
{
    if (HWND box = FindWindowW(L"#32770", L"Error"))
        PostMessageW(box, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
}

TEST(EditorProgressDialogs, ReleaseTheCaptureAndKeepTheLastStatusThatErrorsAppendTo)
{
    HWND owner = CreateWindowExW(0, L"Static", L"owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 200, 100, nullptr,
                                 nullptr, GetModuleHandleW(nullptr), nullptr);
    ASSERT_NE(nullptr, owner);
    SetCapture(owner);
    ASSERT_EQ(owner, GetCapture());
    HWND shown = nullptr;
    {
        EditorProgressDialog progress(owner, L"Copying project");
        shown = progress.Handle();
        EXPECT_EQ(nullptr, GetCapture()) << "a drag's capture would keep the input from the window";
        ASSERT_TRUE(IsWindow(shown));
        EXPECT_FALSE(IsWindowEnabled(owner));
        wchar_t title[64] = {};
        GetWindowTextW(shown, title, 64);
        EXPECT_STREQ(L"Copying project", title);

        progress.SetStatusText(L"Rendering layer 2", 1);
        EXPECT_EQ(L"Rendering layer 2", progress.LastStatus());
        const UINT_PTR timer = SetTimer(nullptr, 0, 50, CloseErrorBox);
        progress.ReportError(L": out of memory");
        KillTimer(nullptr, timer);
        EXPECT_EQ(L"Rendering layer 2: out of memory", progress.LastStatus());
        uitest::Pump();
    }
    EXPECT_FALSE(IsWindow(shown));
    EXPECT_TRUE(IsWindowEnabled(owner));
    DestroyWindow(owner);
}

class MainFrameWindows : public SettingsTestRoot {};

TEST_F(MainFrameWindows, TheDestructorTakesTheWindowWithItAndOtherCommandsDoNothing)
{
    auto* frame = new MainFrameWindow;
    ASSERT_TRUE(frame->Create(nullptr, L"SecondFrame"));
    HWND window = frame->Handle();
    ASSERT_TRUE(IsWindow(window));
    SendMessageW(window, WM_COMMAND, MAKEWPARAM(4321, 0), 0);
    uitest::Pump();
    EXPECT_TRUE(IsWindow(window)) << "a command the frame does not know changes nothing";
    delete frame;
    EXPECT_FALSE(IsWindow(window));
}

TEST_F(MainFrameWindows, CloseCommandEndsTheFrame)
{
    MainFrameWindow frame;
    ASSERT_TRUE(frame.Create(nullptr, L"SecondFrame"));
    HWND window = frame.Handle();
    SendMessageW(window, WM_COMMAND, MAKEWPARAM(kCmdExit, 0), 0);
    for (int i = 0; i < 20 && IsWindow(window); ++i)
        uitest::Pump();
    EXPECT_FALSE(IsWindow(window));
    EXPECT_EQ(nullptr, frame.Handle());
}

} // namespace
