// The canvas area: its layout with and without rulers, the tab strip's buttons and tips, the routing of
// child notifications to the editor, and the zoom steps of the zoom commands and the wheel.
#include "editor/canvasarea/CanvasAreaWindow.h"
#include "editor/canvasarea/ZoomSteps.h"
#include "testsupport/DialogFixture.h"
#include "testsupport/SettingsTestRoot.h"

#include "editor/canvas/CanvasNotify.h"
#include "editor/canvas/CanvasView.h"
#include "foundation/settings/LSettings.h"

#include "testsupport/PaintedCanvas.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

TEST(ZoomStepsTest, ZoomCommandsAndTheWheelStepAsTheBoxShows)
{
    struct Case {
        int percent;
        float in;
        float out;
    };
    const Case cases[] = {{5, 0.1f, 0.05f},    {10, 0.25f, 0.05f},  {25, 0.5f, 0.1f},  {75, 1.0f, 0.5f},
                          {90, 1.0f, 0.75f},   {100, 2.0f, 0.75f},  {150, 2.0f, 1.0f}, {800, 16.0f, 4.0f},
                          {1600, 32.0f, 8.0f}, {3200, 32.0f, 16.0f}};
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(c.in, ZoomInFromPercent(c.percent)) << c.percent;
        EXPECT_FLOAT_EQ(c.out, ZoomOutFromPercent(c.percent)) << c.percent;
    }
    EXPECT_FLOAT_EQ(0.05f, ClampZoomValue(0.01f));
    EXPECT_FLOAT_EQ(32.0f, ClampZoomValue(40.0f));
    // From 90% up the step stops at exactly 100%; the next notch goes on above.
    EXPECT_FLOAT_EQ(1.0f, WheelZoom(90, 1));
    EXPECT_FLOAT_EQ(1.0f, WheelZoom(90, 3));
    EXPECT_FLOAT_EQ(1.125f, WheelZoom(100, 1));
    EXPECT_FLOAT_EQ(1.0f, WheelZoom(110, -1));
    EXPECT_FLOAT_EQ(0.875f, WheelZoom(100, -1));
    EXPECT_FLOAT_EQ(0.05f, WheelZoom(10, -20));
}

// The area's parent: records what reaches the editor.
class EditorStandIn : public LDialog {
public:
    struct Note {
        int code;
        WPARAM wparam;
        LPARAM lparam;
    };
    std::vector<Note> notes;
    INT_PTR HandleMessage(UINT message, WPARAM wparam, LPARAM lparam) override
    {
        if (message > WM_APP_NOTIFY_BASE && message < WM_APP_NOTIFY_BASE + 200) {
            notes.push_back(Note{static_cast<int>(message - WM_APP_NOTIFY_BASE), wparam, lparam});
            return TRUE;
        }
        return LDialog::HandleMessage(message, wparam, lparam);
    }
    const Note* Last(int code) const
    {
        for (size_t i = notes.size(); i-- > 0;)
            if (notes[i].code == code)
                return &notes[i];
        return nullptr;
    }
};

class CanvasAreaTest : public SettingsTestRoot {
protected:
    void SetUp() override
    {
        SettingsTestRoot::SetUp();
        uitest::InitControls();
        LCustomControl::RegisterWindowClass();
        dialog = uitest::CreateDemo(editor, demo);
        ASSERT_NE(nullptr, dialog);
        SetWindowPos(dialog, nullptr, 0, 0, 1000, 700, SWP_NOZORDER);
        ShowWindow(dialog, SW_SHOW);
        canvas = std::make_unique<CanvasView>(nullptr);
        area = std::make_unique<CanvasAreaWindow>(canvas.get());
        ASSERT_TRUE(area->Create(dialog));
        MoveWindow(area->Handle(), 0, 0, 900, 600, TRUE);
        uitest::Pump();
    }
    void TearDown() override
    {
        if (area && area->Handle())
            DestroyWindow(area->Handle());
        area.reset();
        canvas.reset();
        DestroyWindow(dialog);
        uitest::Pump();
        SettingsTestRoot::TearDown();
    }
    RECT ItemRect(HWND item) const
    {
        RECT rect = {};
        GetWindowRect(item, &rect);
        MapWindowPoints(nullptr, area->Handle(), reinterpret_cast<POINT*>(&rect), 2);
        return rect;
    }

    EditorStandIn editor;
    uitest::DialogTemplate demo{8, L"Editor"};
    HWND dialog = nullptr;
    std::unique_ptr<CanvasView> canvas;
    std::unique_ptr<CanvasAreaWindow> area;
};

TEST_F(CanvasAreaTest, TabsRulersCanvasAndColumnFillTheAreaAndTheCanvasRisesWithoutRulers)
{
    const int t = area->DialogUnitsToPixelsX(28);
    const int s = area->DialogUnitsToPixelsX(16);
    const int r = area->ColumnWidth();
    // No panel is docked: the column is as wide as the dock's "Restore" button and its margins.
    EXPECT_GT(r, 2 * area->DialogUnitsToPixelsX(7));
    EXPECT_LT(r, area->DialogUnitsToPixelsX(172));
    const RECT canvasRect = ItemRect(canvas->Handle());
    EXPECT_EQ(t, canvasRect.left);
    EXPECT_EQ(s + t, canvasRect.top);
    EXPECT_EQ(900 - r, canvasRect.right);
    EXPECT_EQ(600, canvasRect.bottom);
    const RECT tabs = ItemRect(area->Item(kDocumentTabsId));
    EXPECT_EQ(0, tabs.top);
    EXPECT_EQ(s, tabs.bottom);
    EXPECT_EQ(900 - r, tabs.right);
    const RECT ruler = ItemRect(area->Item(kHorizontalRulerId));
    EXPECT_EQ(s, ruler.top);
    EXPECT_EQ(t, ruler.left);
    EXPECT_EQ(900 - r, ItemRect(area->PanelHost().Handle()).left);

    area->ShowRulers(false);
    EXPECT_FALSE(IsWindowVisible(area->Item(kHorizontalRulerId)));
    EXPECT_FALSE(IsWindowVisible(area->Item(kVerticalRulerId)));
    EXPECT_FALSE(IsWindowVisible(area->Item(kRulerCornerId)));
    const RECT bare = ItemRect(canvas->Handle());
    EXPECT_EQ(0, bare.left);
    EXPECT_EQ(s, bare.top);
    area->ShowRulers(true);
    EXPECT_TRUE(IsWindowVisible(area->Item(kVerticalRulerId)));
}

TEST_F(CanvasAreaTest, TabButtonsActivateCloseAndCreateProjectsAndShowTheirTips)
{
    int first = 1;
    int second = 2;
    area->AddProjectTab(L"One", &first);
    area->AddProjectTab(L"Two", &second);
    LTabBar& tabs = area->Tabs();
    ASSERT_EQ(2, tabs.TabCount());
    EXPECT_EQ(&second, tabs.SelectedTab()->page);

    // A click on the first tab activates its project (31).
    const RECT firstRect = tabs.FirstTab()->titleRect;
    const LPARAM onFirst = MAKELPARAM((firstRect.left + firstRect.right) / 2, (firstRect.top + firstRect.bottom) / 2);
    SendMessageW(tabs.Handle(), WM_LBUTTONDOWN, MK_LBUTTON, onFirst);
    SendMessageW(tabs.Handle(), WM_LBUTTONUP, 0, onFirst);
    const EditorStandIn::Note* activate = editor.Last(kNotifyActivateDocument);
    ASSERT_NE(nullptr, activate);
    EXPECT_EQ(reinterpret_cast<WPARAM>(&first), activate->wparam);

    // The selected tab's close button: its tip, then closing (30).
    tabs.LayoutTabs();
    const RECT close = tabs.SelectedTab()->closeRect;
    const LPARAM onClose = MAKELPARAM((close.left + close.right) / 2, (close.top + close.bottom) / 2);
    SendMessageW(tabs.Handle(), WM_MOUSEMOVE, 0, onClose);
    EXPECT_STREQ(L"Close this project (Ctrl+W)", tabs.TooltipText());
    SendMessageW(tabs.Handle(), WM_LBUTTONDOWN, MK_LBUTTON, onClose);
    SendMessageW(tabs.Handle(), WM_LBUTTONUP, 0, onClose);
    const EditorStandIn::Note* closeNote = editor.Last(kNotifyCloseDocument);
    ASSERT_NE(nullptr, closeNote);
    EXPECT_EQ(reinterpret_cast<WPARAM>(&first), closeNote->wparam);

    // The new-project button (76).
    const RECT plus = tabs.NewTabRect();
    const LPARAM onPlus = MAKELPARAM((plus.left + plus.right) / 2, (plus.top + plus.bottom) / 2);
    SendMessageW(tabs.Handle(), WM_MOUSEMOVE, 0, onPlus);
    EXPECT_STREQ(L"Create a new project (Ctrl+N)", tabs.TooltipText());
    SendMessageW(tabs.Handle(), WM_LBUTTONDOWN, MK_LBUTTON, onPlus);
    SendMessageW(tabs.Handle(), WM_LBUTTONUP, 0, onPlus);
    EXPECT_NE(nullptr, editor.Last(kNotifyNewDocument));

    area->RemoveProjectTab(&first, &second);
    EXPECT_EQ(1, tabs.TabCount());
    EXPECT_EQ(&second, tabs.SelectedTab()->page);
}

TEST_F(CanvasAreaTest, ChildNotificationsReachTheEditorAsTheAreaRoutesThem)
{
    HWND window = area->Handle();
    SendMessageW(window, WM_APP_NOTIFY_BASE + kCanvasNotifyLayerMessage, 5, 6);
    const EditorStandIn::Note* passed = editor.Last(kCanvasNotifyLayerMessage);
    ASSERT_NE(nullptr, passed);
    EXPECT_EQ(5u, passed->wparam);
    EXPECT_EQ(6, passed->lparam);

    // Tool bounds stay with the area unless lParam is 1, then pass on without the box.
    LRectF box = {1, 2, 30, 40};
    SendMessageW(window, WM_APP_NOTIFY_BASE + kCanvasNotifyToolBounds, reinterpret_cast<WPARAM>(&box), 0);
    EXPECT_EQ(nullptr, editor.Last(kCanvasNotifyToolBounds));
    EXPECT_FLOAT_EQ(30.0f, area->LastToolBounds().right);
    SendMessageW(window, WM_APP_NOTIFY_BASE + kCanvasNotifyToolBounds, reinterpret_cast<WPARAM>(&box), 1);
    const EditorStandIn::Note* bounds = editor.Last(kCanvasNotifyToolBounds);
    ASSERT_NE(nullptr, bounds);
    EXPECT_EQ(0u, bounds->wparam);
    EXPECT_EQ(0, bounds->lparam);

    // 19 to 21 pass on with wParam only.
    SendMessageW(window, WM_APP_NOTIFY_BASE + 20, 9, 9);
    ASSERT_NE(nullptr, editor.Last(20));
    EXPECT_EQ(0, editor.Last(20)->lparam);
}

TEST_F(CanvasAreaTest, TheBrushWidthReachesTheCanvasAndTheVisibleAreaStartsAtThePage)
{
    // The panels' brush width: the canvas's brush takes it, the editor hears it too.
    SendMessageW(area->Handle(), WM_APP_NOTIFY_BASE + kPanelNotifyToolSize, 12, 0);
    EXPECT_FLOAT_EQ(12.0f, canvas->BrushDiameter());
    ASSERT_NE(nullptr, editor.Last(kPanelNotifyToolSize));

    // No page yet: nothing visible. A page smaller than the canvas: the whole page.
    EXPECT_FLOAT_EQ(0.0f, area->GetVisibleArea().right);
    ShowWhitePage(*canvas, 300, 200);
    uitest::Pump();
    const LRectF visible = canvas->GetVisiblePageRect();
    EXPECT_LT(visible.left, 0.0f);
    const LRectF shown = area->GetVisibleArea();
    EXPECT_FLOAT_EQ(0.0f, shown.left);
    EXPECT_FLOAT_EQ(0.0f, shown.top);
    EXPECT_FLOAT_EQ(300.0f, shown.right);
    EXPECT_FLOAT_EQ(200.0f, shown.bottom);
}

TEST_F(CanvasAreaTest, TheOutsideSelectionMessageIsABalloonOverTheCanvas)
{
    ASSERT_EQ(nullptr, area->BalloonWindow());
    SendMessageW(area->Handle(), WM_APP_NOTIFY_BASE + kCanvasNotifyOutsideSelection,
                 reinterpret_cast<WPARAM>(kOutsideSelectionMessage), 0);
    ASSERT_NE(nullptr, area->BalloonWindow());
    wchar_t shown[128] = {};
    TOOLINFOW tool = {};
    tool.cbSize = sizeof(tool);
    tool.lpszText = shown;
    SendMessageW(area->BalloonWindow(), TTM_ENUMTOOLSW, 0, reinterpret_cast<LPARAM>(&tool));
    EXPECT_STREQ(kOutsideSelectionMessage, shown);
    // It stays with the area.
    EXPECT_EQ(nullptr, editor.Last(kCanvasNotifyOutsideSelection));
    area->CloseBalloon();
}

TEST_F(CanvasAreaTest, ThePointerReportMovesTheRulersAndItsBlocksGoHere)
{
    // Blocks as the canvas hands them out: in its ledger, freed by whoever takes them.
    auto* point = new CanvasPointerPoint{120, 45};
    auto* colour = new CanvasPointerColour{RGB(1, 2, 3), 0};
    ASSERT_TRUE(canvas->HandOffs().Add(point, [](void* block) { delete static_cast<CanvasPointerPoint*>(block); }));
    ASSERT_TRUE(canvas->HandOffs().Add(colour, [](void* block) { delete static_cast<CanvasPointerColour*>(block); }));
    PostMessageW(area->Handle(), WM_APP_NOTIFY_BASE + kCanvasNotifyPointerMoved, reinterpret_cast<WPARAM>(point),
                 reinterpret_cast<LPARAM>(colour));
    uitest::Pump();
    EXPECT_FLOAT_EQ(120.0f, area->HorizontalRuler().Pointer());
    EXPECT_FLOAT_EQ(45.0f, area->VerticalRuler().Pointer());
    EXPECT_EQ(0u, canvas->HandOffs().Count());
    EXPECT_EQ(nullptr, editor.Last(kCanvasNotifyPointerMoved));

    // A report whose blocks the canvas never handed out changes nothing.
    CanvasPointerPoint forged{7, 8};
    CanvasPointerColour forgedColour;
    PostMessageW(area->Handle(), WM_APP_NOTIFY_BASE + kCanvasNotifyPointerMoved, reinterpret_cast<WPARAM>(&forged),
                 reinterpret_cast<LPARAM>(&forgedColour));
    uitest::Pump();
    EXPECT_FLOAT_EQ(120.0f, area->HorizontalRuler().Pointer());
}

} // namespace
