// The editor and its canvas area: the area fills the frame with a tab per project; a drag driven by
// posted messages reaches the installed creation hook once; handed-over paths are acted on only when
// the canvas handed them out and, when sent, from this thread; the tab strip's buttons and the wheel.
#include "shell/tests/ShellFrameFixture.h"

#include "document/paths/EditablePath.h"
#include "document/project/Project.h"
#include "document/project/ProjectDocument.h"
#include "editor/canvas/CanvasNotify.h"
#include "editor/canvas/CanvasView.h"
#include "editor/canvasarea/CanvasAreaWindow.h"
#include "foundation/settings/LSettings.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <thread>
#include <vector>

namespace {

// What the creation hook saw.
struct DragRecord {
    int calls = 0;
    std::vector<LPointF> anchors;
    bool mirrored = false;
};
DragRecord g_drags;

bool RecordDrag(EditorWindow&, EditablePath*& path, EditablePath*& mirrored)
{
    ++g_drags.calls;
    g_drags.anchors.clear();
    for (PathPoint* point = path->First(); point; point = point->Next())
        g_drags.anchors.push_back(point->position);
    g_drags.mirrored = mirrored != nullptr;
    return false;
}

void FreeTestPath(void* block)
{
    delete static_cast<EditablePath*>(block);
}

class EditorCanvasAreaTest : public SettingsTestRoot {
protected:
    void SetUp() override
    {
        SettingsTestRoot::SetUp();
        WriteSettingString(L"Software", L"SVar", L"HAgn");
        g_drags = DragRecord();
        window = CreateMainDialog(GetModuleHandleW(nullptr), &editor);
        ASSERT_NE(window, nullptr);
        // After the editor installed the tools' hooks: the test records the drags instead.
        EditorToolHooks hooks;
        hooks.createFromDrag = RecordDrag;
        previousHooks = SetEditorToolHooks(hooks);
        editor.CreateMessageBar();
        ShowWindow(window, SW_SHOW);
        SetWindowPos(window, nullptr, 0, 0, 1000, 760, SWP_NOZORDER);
        shelltest::Pump();
    }
    void TearDown() override
    {
        if (IsWindow(window))
            DestroyWindow(window);
        shelltest::Pump();
        SetEditorToolHooks(previousHooks);
        SetApplicationState(kAppStateStarting);
        SettingsTestRoot::TearDown();
    }
    bool NewRenderedProject()
    {
        SendMessageW(window, WM_COMMAND, kCmdNewProject, 0);
        return shelltest::PumpUntil([this] {
            return editor.Cycle() && !editor.Cycle()->IsRenderRunning() && editor.Cycle()->Jobs() == nullptr &&
                   editor.Canvas()->HasProjectImage();
        });
    }
    // A path the canvas handed out, as its drags do.
    EditablePath* HandedOutPath()
    {
        auto* path = new EditablePath(100, 100);
        path->AddPoint(PathPoint::NewAt(LPointF{1, 2}), false, false);
        path->AddPoint(PathPoint::NewAt(LPointF{30, 40}), false, false);
        editor.Canvas()->HandOffs().Add(path, FreeTestPath);
        return path;
    }

    EditorWindow editor;
    HWND window = nullptr;
    EditorToolHooks previousHooks;
};

TEST_F(EditorCanvasAreaTest, TheAreaFillsTheFrameWithATabPerProjectAndPostedDragsReachTheHook)
{
    CanvasAreaWindow* area = editor.CanvasArea();
    ASSERT_NE(nullptr, area);
    CanvasView* canvas = editor.Canvas();
    EXPECT_EQ(area->Handle(), GetParent(canvas->Handle()));
    RECT frame = {};
    GetClientRect(window, &frame);
    RECT areaRect = {};
    GetWindowRect(area->Handle(), &areaRect);
    EXPECT_EQ(frame.right, areaRect.right - areaRect.left);
    ASSERT_TRUE(NewRenderedProject());
    EXPECT_EQ(1, area->Tabs().TabCount());
    EXPECT_EQ(editor.CurrentDocument(), area->Tabs().SelectedTab()->page);

    canvas->SetDrawingMode(CanvasMode::Box);
    const int x = canvas->PageOriginX();
    const int y = canvas->PageOriginY();
    HWND view = canvas->Handle();
    PostMessageW(view, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x + 10, y + 10));
    PostMessageW(view, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(x + 40, y + 30));
    PostMessageW(view, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(x + 70, y + 50));
    PostMessageW(view, WM_LBUTTONUP, 0, MAKELPARAM(x + 70, y + 50));
    ASSERT_TRUE(shelltest::PumpUntil([] { return g_drags.calls > 0; }));
    EXPECT_EQ(1, g_drags.calls);
    ASSERT_EQ(2u, g_drags.anchors.size());
    EXPECT_FLOAT_EQ(10.0f, g_drags.anchors[0].x);
    EXPECT_FLOAT_EQ(70.0f, g_drags.anchors[1].x);
    EXPECT_FLOAT_EQ(50.0f, g_drags.anchors[1].y);
    EXPECT_EQ(0u, canvas->HandOffs().Count());
    // Nothing was created: the preview went.
    EXPECT_EQ(DragPreview::None, canvas->CurrentDragPreview().kind);
}

TEST_F(EditorCanvasAreaTest, HandedOverPathsCountOnlyFromTheCanvasAndFromThisThread)
{
    ASSERT_TRUE(NewRenderedProject());
    CanvasView* canvas = editor.Canvas();
    // Sent by another thread: nothing happens and the path stays the canvas's.
    EditablePath* path = HandedOutPath();
    std::atomic<bool> sent{false};
    std::thread sender([this, path, &sent] {
        SendMessageW(window, WM_APP_NOTIFY_BASE + kCanvasNotifyDragFinished, reinterpret_cast<WPARAM>(path), 0);
        sent = true;
    });
    shelltest::PumpUntil([&sent] { return sent.load(); });
    sender.join();
    EXPECT_EQ(0, g_drags.calls);
    EXPECT_TRUE(canvas->HandOffs().Holds(path));

    // A block nobody handed out, sent or posted: nothing.
    EditablePath stranger(10, 10);
    SendMessageW(window, WM_APP_NOTIFY_BASE + kCanvasNotifyDragFinished, reinterpret_cast<WPARAM>(&stranger), 0);
    PostMessageW(window, WM_APP_NOTIFY_BASE + kCanvasNotifyStrokeFinished, reinterpret_cast<WPARAM>(&stranger), 0);
    shelltest::Pump();
    EXPECT_EQ(0, g_drags.calls);

    // From this thread, a handed-out path reaches the hook once and is taken.
    SendMessageW(window, WM_APP_NOTIFY_BASE + kCanvasNotifyDragFinished, reinterpret_cast<WPARAM>(path), 0);
    EXPECT_EQ(1, g_drags.calls);
    EXPECT_FALSE(canvas->HandOffs().Holds(path));
    // A posted stroke with its mirrored twin.
    EditablePath* stroke = HandedOutPath();
    EditablePath* twin = HandedOutPath();
    PostMessageW(window, WM_APP_NOTIFY_BASE + kCanvasNotifyStrokeFinished, reinterpret_cast<WPARAM>(stroke),
                 reinterpret_cast<LPARAM>(twin));
    ASSERT_TRUE(shelltest::PumpUntil([] { return g_drags.calls == 2; }));
    EXPECT_TRUE(g_drags.mirrored);
    EXPECT_EQ(0u, canvas->HandOffs().Count());
}

TEST_F(EditorCanvasAreaTest, TheWheelZoomsTheTabsCreateActivateAndCloseAndTheRulersToggle)
{
    ASSERT_TRUE(NewRenderedProject());
    CanvasView* canvas = editor.Canvas();
    SendMessageW(window, WM_COMMAND, kCmdZoom10 + 4, 0); // 100%
    EXPECT_FLOAT_EQ(1.0f, canvas->Zoom());
    SendMessageW(window, WM_COMMAND, kCmdZoomIn, 0);
    EXPECT_FLOAT_EQ(2.0f, canvas->Zoom());
    SendMessageW(window, WM_COMMAND, kCmdZoomOut, 0);
    EXPECT_FLOAT_EQ(1.0f, canvas->Zoom());
    SendMessageW(window, WM_COMMAND, kCmdZoomOut, 0);
    EXPECT_FLOAT_EQ(0.75f, canvas->Zoom());
    canvas->SetZoom(0.9f);
    SendMessageW(canvas->Handle(), WM_MOUSEWHEEL, MAKEWPARAM(0, 120 * 3), MAKELPARAM(200, 200));
    EXPECT_FLOAT_EQ(1.0f, canvas->Zoom());
    SendMessageW(canvas->Handle(), WM_MOUSEWHEEL, MAKEWPARAM(0, 120), MAKELPARAM(200, 200));
    EXPECT_FLOAT_EQ(1.125f, canvas->Zoom());

    CanvasAreaWindow* area = editor.CanvasArea();
    ProjectDocument* first = editor.CurrentDocument();
    area->OnCommand(kCmdTabNewProject, 0);
    ProjectDocument* second = editor.CurrentDocument();
    ASSERT_NE(first, second);
    EXPECT_EQ(2, area->Tabs().TabCount());
    area->Tabs().SelectTab(area->Tabs().FindTab(first));
    area->OnCommand(kCmdTabSelected, 0);
    EXPECT_EQ(first, editor.CurrentDocument());
    ASSERT_TRUE(shelltest::PumpUntil(
            [this] { return !editor.Cycle()->IsRenderRunning() && editor.Cycle()->Jobs() == nullptr; }));
    // An unchanged project closes; its tab goes and the other becomes current.
    SendMessageW(window, WM_APP_NOTIFY_BASE + kNotifyCloseDocument, reinterpret_cast<WPARAM>(first), 0);
    EXPECT_EQ(second, editor.CurrentDocument());
    EXPECT_EQ(1, area->Tabs().TabCount());
    EXPECT_EQ(second, editor.Documents());

    EXPECT_TRUE(area->RulersShown());
    SendMessageW(window, WM_COMMAND, kCmdEnableRulers, 0);
    EXPECT_FALSE(area->RulersShown());
    EXPECT_EQ(0, ReadSettingInt(L"Options", L"RulerDisplay", 1));
}

} // namespace
