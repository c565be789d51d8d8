// The editor on the frame: New makes an "Untitled" project that renders, fits and shows on grey; the
// zoom commands; passed paths; the swap files removed at exit.
#include "shell/tests/ShellFrameFixture.h"

#include "document/project/Project.h"
#include "document/project/ProjectDocument.h"
#include "editor/canvas/CanvasView.h"
#include "editor/preview/PreviewDialog.h"
#include "foundation/settings/LSettings.h"
#include "testsupport/ScratchFolder.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// The real editor on the frame made from the program's dialog resource.
class EditorFrameTest : public shelltest::ShownEditorTest {
protected:
    EditorFrameTest() : ShownEditorTest(L"HAgn") {} // new projects are "Untitled"
};

TEST_F(EditorFrameTest, NewProjectIsUntitledTwiceTheViewAndShownFittedOnGrey)
{
    CanvasView* canvas = editor.Canvas();
    ASSERT_NE(nullptr, canvas);
    EXPECT_FALSE(canvas->HasProjectImage());
    SendMessageW(window, WM_COMMAND, kCmdNewProject, 0);
    ProjectDocument* document = editor.CurrentDocument();
    ASSERT_NE(nullptr, document);
    EXPECT_STREQ(L"Untitled", document->path);
    const Project& project = *document->currentProject;
    const int margin = canvas->CharWidthsToPixels(5.0f);
    EXPECT_EQ(2 * (canvas->width - margin), project.width);
    EXPECT_EQ(2 * (canvas->height - margin), project.height);
    ASSERT_TRUE(Rendered());
    // Fitted: the page lies inside the view, centred.
    EXPECT_LT(canvas->Zoom(), 1.0f);
    EXPECT_LE(canvas->PageWidthOnScreen(), canvas->width);
    EXPECT_LE(canvas->PageHeightOnScreen(), canvas->height);
    RedrawWindow(canvas->Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    ASSERT_TRUE(canvas->HasViewImage());
    LImage& view = canvas->ViewImage();
    const uint8_t* corner = view.GetPixels();
    EXPECT_EQ(192, corner[0]);
    EXPECT_EQ(192, corner[2]);
    const uint8_t* centre = view.GetPixels() + static_cast<size_t>(view.format.height / 2) * view.rowStride0 +
                            static_cast<size_t>(view.format.width / 2) * 4;
    EXPECT_EQ(255, centre[0]); // the white page
    EXPECT_EQ(255, centre[1]);
}

TEST_F(EditorFrameTest, ZoomCommandsSetTheirFactorsAndFitAgain)
{
    SendMessageW(window, WM_COMMAND, kCmdNewProject, 0);
    ASSERT_NE(nullptr, editor.CurrentDocument());
    ASSERT_TRUE(Rendered());
    CanvasView* canvas = editor.Canvas();
    const float fitted = canvas->Zoom();
    const struct {
        int command;
        float zoom;
    } cases[] = {{kCmdZoom10, 0.1f},    {kCmdZoom25, 0.25f},  {kCmdZoom50, 0.5f},  {kCmdZoom75, 0.75f},
                 {kCmdZoom100, 1.0f},   {kCmdZoom200, 2.0f},  {kCmdZoom400, 4.0f}, {kCmdZoom800, 8.0f},
                 {kCmdZoom1600, 16.0f}, {kCmdZoom3200, 32.0f}};
    for (const auto& c : cases) {
        SendMessageW(window, WM_COMMAND, c.command, 0);
        EXPECT_FLOAT_EQ(c.zoom, canvas->Zoom()) << c.command;
    }
    // At 32 the page is larger than the view: the content has scroll ranges.
    RedrawWindow(canvas->Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    EXPECT_GT(canvas->ContentWidth(), canvas->width);
    SendMessageW(window, WM_COMMAND, kCmdZoomFit, 0);
    EXPECT_NEAR(fitted, canvas->Zoom(), 0.02f);
}

TEST(PassedPaths, OtherMachinesAndDevicesAreRefused)
{
    const struct {
        const wchar_t* path;
        bool local;
    } cases[] = {{L"C:\\p.qvl", true},
                 {L"p.qvl", true},
                 {L"\\\\server\\share\\p.qvl", false},
                 {L"//server/share/p.qvl", false},
                 {L"\\\\.\\COM1", false},
                 {L"\\\\?\\C:\\p.qvl", false},
                 {L"", false}};
    for (const auto& c : cases)
        EXPECT_EQ(c.local, IsLocalPassedPath(c.path)) << testing::PrintToString(std::wstring(c.path));
}

class SwapFileTest : public ScratchFolderTest {};

TEST_F(SwapFileTest, OnlyDatFilesOfTheFolderGo)
{
    WriteScratchFile(L"1.dat", "a");
    WriteScratchFile(L"22.DAT", "b");
    WriteScratchFile(L"keep.qvl", "c");
    WriteScratchFile(L"data.dat.txt", "d");
    EXPECT_EQ(2, DeleteSwapFiles(m_folder));
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesW(PathOf(L"1.dat").c_str()));
    EXPECT_NE(INVALID_FILE_ATTRIBUTES, GetFileAttributesW(PathOf(L"keep.qvl").c_str()));
    EXPECT_NE(INVALID_FILE_ATTRIBUTES, GetFileAttributesW(PathOf(L"data.dat.txt").c_str()));
}

} // namespace

TEST_F(EditorFrameTest, TheFullScreenButtonRendersTheFlattenedProjectAndShowsItOverTheMonitor)
{
    ASSERT_NE(nullptr, editor.Preview());
    // Without a project the command says why it does nothing.
    SendMessageW(window, WM_COMMAND, kCmdViewFullscreen, 0);
    EXPECT_FALSE(editor.Preview()->IsShown());
    EXPECT_EQ(nullptr, editor.Cycle()->GetFlattenRequest());

    // Hovering the button shows its tip at the point the canvas gives; leaving takes it away.
    POINT tipAt = {300, 200};
    SendMessageW(window, WM_APP_NOTIFY_BASE + kCanvasNotifyFullScreenTip,
                 reinterpret_cast<WPARAM>(L"View Fullscreen (F11)"), reinterpret_cast<LPARAM>(&tipAt));
    EXPECT_TRUE(editor.IsCanvasTipShown());
    SendMessageW(window, WM_APP_NOTIFY_BASE + kCanvasNotifyFullScreenTipGone, 0, 0);
    EXPECT_FALSE(editor.IsCanvasTipShown());

    SendMessageW(window, WM_COMMAND, kCmdNewProject, 0);
    ASSERT_TRUE(Rendered());
    const Project& project = *editor.CurrentDocument()->currentProject;
    // The canvas's button (notification 148): one flatten request; a second press while it renders
    // makes no other.
    SendMessageW(window, WM_APP_NOTIFY_BASE + kCanvasNotifyFullScreen, 0, 0);
    FlattenRequest* request = editor.Cycle()->GetFlattenRequest();
    if (request) {
        SendMessageW(window, WM_APP_NOTIFY_BASE + kCanvasNotifyFullScreen, 0, 0);
        EXPECT_EQ(request, editor.Cycle()->GetFlattenRequest());
    }
    ASSERT_TRUE(shelltest::PumpUntil([this] { return editor.Preview()->IsShown(); }));
    EXPECT_TRUE(editor.Preview()->FullScreen().IsActive());
    EXPECT_EQ(project.width, editor.Preview()->Image().format.width);
    EXPECT_EQ(project.height, editor.Preview()->Image().format.height);
    EXPECT_NE(0, GetWindowLongPtrW(editor.Preview()->Handle(), GWL_EXSTYLE) & WS_EX_TOPMOST);
    // The editor's shortcuts leave the view's keys to it: Esc is its Cancel.
    EXPECT_FALSE(editor.TranslateKey(editor.Preview()->Handle(), WM_KEYDOWN, VK_ESCAPE, 0));
    editor.Preview()->Close();
    ASSERT_TRUE(shelltest::PumpUntil([this] { return !editor.Preview()->IsShown(); }));

    // The flattened image is kept: F11's command shows it at once, without a render.
    ASSERT_TRUE(project.composite.IsValid());
    SendMessageW(window, WM_COMMAND, kCmdViewFullscreen, 0);
    EXPECT_TRUE(editor.Preview()->IsShown());
    EXPECT_EQ(nullptr, editor.Cycle()->GetFlattenRequest());
    editor.Preview()->Close();
    shelltest::Pump();
}
