// The editor's project creation: the start screen's "Advanced Project" opens "Create New Image", whose
// OK makes the current project; File > "Advanced Project..." does the same; a drawn shape asks its
// exact size with "wb7l" on.
#include "shell/tests/ShellFrameFixture.h"

#include "document/project/Project.h"
#include "document/project/ProjectDocument.h"
#include "foundation/settings/LSettings.h"
#include "newproject/StartScreenDialog.h"
#include "shell/documents/EditorNewProject.h"
#include "shell/welcome/WelcomeOverlay.h"
#include "testsupport/ModalDialogDriver.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class EditorNewProjectTest : public shelltest::ShownEditorTest {
protected:
    EditorNewProjectTest() : ShownEditorTest(L"HAgnM4iv") {} // "Untitled", no name in the dialog
};

} // namespace

TEST_F(EditorNewProjectTest, NewImageMakesProject)
{
    std::wstring screenClass, dialogTitle;
    int startButtons = 0;
    ModalDialogDriver driver([&](HWND dialog, int index) {
        if (index == 0) {
            wchar_t name[64] = {};
            GetClassNameW(dialog, name, 64);
            screenClass = name;
            startButtons = editor.StartScreen() ? editor.StartScreen()->Header().EntryCount() : 0;
            // "Advanced Project" chosen on the start screen.
            PostMessageW(dialog, WM_COMMAND, kCmdStartAdvancedProject, 0);
            return;
        }
        dialogTitle = ModalDialogDriver::Text(dialog);
        ModalDialogDriver::Type(dialog, 106, L"640");
        ModalDialogDriver::Type(dialog, 109, L"480");
        ModalDialogDriver::PostPress(dialog, IDOK);
    });
    editor.ShowStartScreen();
    ASSERT_TRUE(shelltest::PumpUntil([&] { return editor.CurrentDocument() != nullptr; }));
    EXPECT_EQ(L"LDropShadowDialog", screenClass);
    EXPECT_EQ(6, startButtons);
    EXPECT_EQ(L"Create New Image", dialogTitle);
    const Project& project = *editor.CurrentDocument()->currentProject;
    EXPECT_EQ(640, project.width);
    EXPECT_EQ(480, project.height);
    EXPECT_EQ(72, project.resolution);
    EXPECT_EQ(0xFFFFFFFFu, project.background);
    EXPECT_STREQ(L"Untitled", project.name);
}

TEST_F(EditorNewProjectTest, TheMenuCommandMakesATransparentProjectAndCancelMakesNone)
{
    int step = 0;
    ModalDialogDriver driver([&](HWND dialog, int) {
        if (step++ == 0) {
            ModalDialogDriver::PostPress(dialog, IDCANCEL);
            return;
        }
        ModalDialogDriver::Type(dialog, 106, L"300");
        ModalDialogDriver::Type(dialog, 109, L"200");
        CheckRadioButton(dialog, 116, 117, 116);
        ModalDialogDriver::Press(dialog, 116);
        ModalDialogDriver::PostPress(dialog, IDOK);
    });
    SendMessageW(window, WM_COMMAND, kCmdAdvancedProject, 0);
    EXPECT_EQ(nullptr, editor.CurrentDocument());
    SendMessageW(window, WM_COMMAND, kCmdAdvancedProject, 0);
    ASSERT_NE(nullptr, editor.CurrentDocument());
    const Project& project = *editor.CurrentDocument()->currentProject;
    EXPECT_EQ(300, project.width);
    EXPECT_EQ(0x00FFFFFFu, project.background);
}

TEST_F(EditorNewProjectTest, TheExactShapeSizeComesFromTheDialog)
{
    WriteSettingInt(L"Options", L"UnitDefault", 3);
    std::wstring title;
    ModalDialogDriver driver([&](HWND dialog, int) {
        title = ModalDialogDriver::Text(dialog);
        ModalDialogDriver::Type(dialog, 102, L"120");
        ModalDialogDriver::PostPress(dialog, IDOK);
    });
    float width = 50.0f;
    float height = 50.0f;
    ASSERT_TRUE(AskExactShapeSize(L"circle", true, 72, width, height));
    EXPECT_EQ(L"Create Circle", title);
    EXPECT_FLOAT_EQ(120.0f, width);
    EXPECT_FLOAT_EQ(120.0f, height);
}

TEST_F(EditorNewProjectTest, TheStartScreenShowsAgainAtANewFrameSize)
{
    std::vector<LONG> widths;
    ModalDialogDriver driver([&](HWND dialog, int index) {
        RECT rect = {};
        GetWindowRect(dialog, &rect);
        widths.push_back(rect.right - rect.left);
        if (index == 0) {
            SetWindowPos(window, nullptr, 0, 0, 700, 560, SWP_NOZORDER); // the frame is resized
            return;
        }
        PostMessageW(dialog, WM_COMMAND, kStartCloseCommand, 0);
    });
    editor.ShowStartScreen();
    shelltest::Pump();
    ASSERT_EQ(2u, widths.size());
    EXPECT_LT(widths[1], widths[0]);
    EXPECT_EQ(nullptr, editor.CurrentDocument()); // the close button makes nothing
}

TEST_F(EditorNewProjectTest, TheStartScreenWaitsForTheFirstRunsWelcomeOverlay)
{
    auto pumpFor = [](DWORD ms) {
        const DWORD start = GetTickCount();
        shelltest::PumpUntil([&] { return GetTickCount() - start >= ms; });
    };
    // A first run: the overlay shows first; the screen follows once it was clicked away, and nothing is
    // left over the project the screen's choice makes.
    ResetWelcomeOverlayForTesting();
    WriteSettingInt(L"Settings", L"Runs", 0);
    bool overlayWithScreen = true;
    int screens = 0;
    ModalDialogDriver driver([&](HWND dialog, int) {
        // The overlay itself may become active (the window manager decides); only the start screen counts.
        const WelcomeOverlayDialog* overlay = CurrentWelcomeOverlay();
        if (overlay && dialog == overlay->Handle())
            return;
        ++screens;
        overlayWithScreen = overlay != nullptr;
        PostMessageW(dialog, WM_COMMAND, kStartCloseCommand, 0);
    });
    SetActiveWindow(window);
    StartWelcomeOverlayTimer(window);
    SetTimer(window, kStartScreenTimer, kStartScreenDelay, nullptr);
    ASSERT_TRUE(shelltest::PumpUntil([] { return CurrentWelcomeOverlay() != nullptr; }));
    pumpFor(3 * kStartScreenDelay);
    EXPECT_EQ(0, screens);
    HWND picture = GetDlgItem(CurrentWelcomeOverlay()->Handle(), kWelcomePictureId);
    SendMessageW(picture, WM_LBUTTONUP, 0, MAKELPARAM(20, 20));
    ASSERT_TRUE(shelltest::PumpUntil([&] { return screens == 1 && !editor.IsStartScreenShown(); }));
    EXPECT_FALSE(overlayWithScreen);
    pumpFor(3 * kStartScreenDelay);
    EXPECT_EQ(nullptr, CurrentWelcomeOverlay());

    // From the fourth run on there is no overlay to wait for.
    ResetWelcomeOverlayForTesting();
    WriteSettingInt(L"Settings", L"Runs", 4);
    SetTimer(window, kStartScreenTimer, kStartScreenDelay, nullptr);
    ASSERT_TRUE(shelltest::PumpUntil([&] { return screens == 2 && !editor.IsStartScreenShown(); }));
    EXPECT_FALSE(overlayWithScreen);
}
