// The editor and the status bar's zoom control: the editor's zoom shows on the control without a
// command; the user's change on the control zooms the canvas.
#include "shell/tests/ShellFrameFixture.h"

#include "editor/canvas/CanvasView.h"

#include <gtest/gtest.h>

namespace {

class EditorZoomSliderTest : public SettingsTestRoot {
protected:
    void SetUp() override
    {
        SettingsTestRoot::SetUp();
        window = CreateMainDialog(GetModuleHandleW(nullptr), &editor);
        ASSERT_NE(window, nullptr);
        ShowWindow(window, SW_SHOW);
        SetWindowPos(window, nullptr, 0, 0, 1000, 760, SWP_NOZORDER);
        shelltest::Pump();
    }
    void TearDown() override
    {
        shelltest::CloseFrame(window);
        SettingsTestRoot::TearDown();
    }

    EditorWindow editor;
    HWND window = nullptr;
};

TEST_F(EditorZoomSliderTest, EditorZoomShowsOnTheControlAndTheControlZoomsTheCanvas)
{
    ZoomControl& zoom = editor.StatusBar().Zoom();
    ASSERT_TRUE(zoom.IsCreated());
    // Laid out inside the bar, left of its right edge.
    RECT bar = {};
    RECT percent = {};
    GetClientRect(editor.StatusBar().Handle(), &bar);
    GetWindowRect(zoom.Item(kZoomPercentId), &percent);
    MapWindowPoints(nullptr, editor.StatusBar().Handle(), reinterpret_cast<POINT*>(&percent), 2);
    EXPECT_GT(percent.right - percent.left, 0);
    EXPECT_LE(percent.right, bar.right);

    SendMessageW(window, WM_COMMAND, kCmdNewProject, 0);
    CanvasView* canvas = editor.Canvas();
    ASSERT_NE(nullptr, canvas);
    // The first render shows the project fitted; the zoom commands act on a shown project.
    const DWORD start = GetTickCount();
    while (!(canvas->HasProjectImage() && editor.Cycle() && !editor.Cycle()->IsRenderRunning()) &&
           GetTickCount() - start < 60000) {
        shelltest::Pump();
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_ALLINPUT);
    }
    ASSERT_TRUE(canvas->HasProjectImage());
    SendMessageW(window, WM_COMMAND, kCmdZoom200, 0); // 200%
    EXPECT_EQ(200, zoom.Position());
    const int refreshes = editor.CommandStateRefreshes();
    editor.SetZoomSlider(400);
    EXPECT_FLOAT_EQ(2.0f, canvas->Zoom()); // showing sends nothing
    EXPECT_EQ(refreshes, editor.CommandStateRefreshes());

    zoom.SetZoom(75, true);
    EXPECT_FLOAT_EQ(0.75f, canvas->Zoom());
    EXPECT_EQ(75, zoom.Position());
    SendMessageW(zoom.Item(kZoomInId), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(2, 2));
    SendMessageW(zoom.Item(kZoomInId), WM_LBUTTONUP, 0, MAKELPARAM(2, 2));
    EXPECT_FLOAT_EQ(0.8f, canvas->Zoom());
}

TEST_F(EditorZoomSliderTest, ABalloonAtTheBarFollowsItsMoves)
{
    HWND bar = editor.StatusBar().Handle();
    RECT anchor = {0, 0, 40, 10};
    editor.ShowBalloonAt(bar, L"Unable to zoom further.", 0, 0, nullptr, &anchor);
    HWND tip = editor.BalloonWindow();
    ASSERT_NE(nullptr, tip);
    ASSERT_TRUE(IsWindowVisible(tip));
    RECT before = {};
    RECT barRect = {};
    GetWindowRect(bar, &barRect);
    MapWindowPoints(nullptr, window, reinterpret_cast<POINT*>(&barRect), 2);
    SetWindowPos(bar, nullptr, barRect.left + 10, barRect.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    GetWindowRect(tip, &before);
    SetWindowPos(bar, nullptr, barRect.left + 60, barRect.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    RECT after = {};
    GetWindowRect(tip, &after);
    EXPECT_EQ(before.left + 50, after.left); // it points 20 pixels right of the bar's left edge
    editor.CloseBalloon();
}

} // namespace
