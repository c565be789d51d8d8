// The canvas area: its layout with and without rulers, the tab strip's buttons and tips, the routing of
// child notifications to the editor, and the zoom steps of the zoom commands and the wheel.
#include "editor/canvasarea/CanvasAreaWindow.h"
#include "editor/canvasarea/ZoomSteps.h"
#include "testsupport/DialogFixture.h"
#include "testsupport/SettingsTestRoot.h"

#include "document/bases/Tool.h"
#include "editor/canvas/CanvasNotify.h"
#include "editor/canvas/CanvasView.h"
#include "editor/canvasarea/CanvasAreaPanels.h"
#include "editor/canvasarea/ElementOptionsPopup.h"
#include "imaging/brush/CustomBrushStyle.h"
#include "text/elements/CurvedTextElement.h"
#include "text/elements/RichTextElement.h"
#include "text/elements/TextEditTools.h"
#include "text/richtext/RichTextEditor.h"
#include "ui/controls/CaretBlinkTimer.h"
#include "foundation/settings/LSettings.h"

#include "testsupport/PaintedCanvas.h"
#include "testsupport/RecordingPenInput.h"

#include "ui/window/ScreenGeometry.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <string>
#include <thread>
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
    LRectF handedBox = {0, 0, 0, 0};
    INT_PTR HandleMessage(UINT message, WPARAM wparam, LPARAM lparam) override
    {
        if (message > WM_APP_NOTIFY_BASE && message < WM_APP_NOTIFY_BASE + 200) {
            notes.push_back(Note{static_cast<int>(message - WM_APP_NOTIFY_BASE), wparam, lparam});
            // A record handed over for the time of the message: its contents.
            if (message == WM_APP_NOTIFY_BASE + 25 && wparam)
                handedBox = *reinterpret_cast<const LRectF*>(wparam);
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

// The panels and tool settings above the area: what the routing asked of them.
class RecordingPanels : public CanvasAreaPanels {
public:
    void PrepareCropPanel(bool area) override { calls.push_back(area ? L"crop area" : L"crop reset"); }
    void ShowCropSize(int width, int height) override
    {
        calls.push_back(L"size " + std::to_wstring(width) + L"x" + std::to_wstring(height));
    }
    void ClearCropPending() override { calls.push_back(L"crop done"); }
    void SetTriangleDirection(int direction) override { calls.push_back(L"triangle " + std::to_wstring(direction)); }
    void UpdateCentreGuidePanel(int which, bool centred) override
    {
        calls.push_back(L"guide " + std::to_wstring(which) + (centred ? L" centred" : L""));
    }
    void RelayPanels(bool showOpen) override
    {
        calls.push_back(showOpen ? L"relay open" : L"relay");
        // The host ends its own relayout with 109 again, which must not loop.
        if (area)
            SendMessageW(area, WM_APP_NOTIFY_BASE + 109, 0, 0);
    }
    void EnableColourSwatch(bool fill, bool enable) override
    {
        calls.push_back(std::wstring(fill ? L"fill " : L"stroke ") + (enable ? L"on" : L"off"));
    }
    const wchar_t* ToolKey() const override { return key; }
    int32_t PixelBrushValue() const override { return pixelValue; }
    void ShowPanelForTool(Tool* tool) override { calls.push_back(tool ? L"panel of tool" : L"panel of none"); }
    bool BuildTextSettings(RichTextProperties&) const override { return true; }
    HWND TextColourButton() const override { return colourButton; }
    void ShowPointerInformation(int32_t x, int32_t y, uint32_t colour) override
    {
        calls.push_back(L"pointer " + std::to_wstring(x) + L"," + std::to_wstring(y) + L" " + std::to_wstring(colour));
    }
    std::vector<std::wstring> calls;
    HWND colourButton = nullptr;
    HWND area = nullptr;
    const wchar_t* key = L"";
    int32_t pixelValue = 0;
};

// A tool with a change waiting to be applied or discarded.
class PendingTool : public Tool {
public:
    PendingTool() { SetBounds(LRectF{10, 20, 50, 60}, true); }
    bool HasPendingChange() const override { return pending; }
    void DiscardPendingChange() override
    {
        pending = false;
        ++discards;
    }
    bool pending = true;
    int discards = 0;
};

TEST_F(CanvasAreaTest, CropAndTriangleRowsReachThePanelsAndStayWithTheArea)
{
    RecordingPanels panels;
    area->SetPanels(&panels);
    struct Case {
        int code;
        WPARAM wparam;
        LPARAM lparam;
        const wchar_t* call;
    };
    // Without a rectangle on the canvas a crop resets the panel (one with a rectangle follows below).
    const Case cases[] = {{24, 1, 0, L"crop reset"},
                          {24, 0, 0, L"crop reset"},
                          {26, 40, 30, L"size 40x30"},
                          {135, 0, 0, L"crop done"},
                          {68, 3, 0, L"triangle 3"}};
    for (const Case& c : cases) {
        panels.calls.clear();
        SendMessageW(area->Handle(), WM_APP_NOTIFY_BASE + c.code, c.wparam, c.lparam);
        ASSERT_EQ(1u, panels.calls.size()) << c.code;
        EXPECT_EQ(std::wstring(c.call), panels.calls[0]) << c.code;
        EXPECT_EQ(nullptr, editor.Last(c.code)) << c.code;
    }
    // The crop drag left its rectangle on the canvas: the panel's controls are enabled for it.
    canvas->SetOwnTool(new Tool(L"crop"));
    panels.calls.clear();
    SendMessageW(area->Handle(), WM_APP_NOTIFY_BASE + 24, 1, 0);
    EXPECT_EQ((std::vector<std::wstring>{L"crop area"}), panels.calls);
    area->SetPanels(nullptr);
    SendMessageW(area->Handle(), WM_APP_NOTIFY_BASE + 26, 1, 1); // no panels: nothing, no fault
    EXPECT_EQ(nullptr, editor.Last(26));
}

TEST_F(CanvasAreaTest, ClearingTheToolHandsItsBoundsToTheEditorOnlyWhenAsked)
{
    // wParam 1: the current tool goes and the editor sees its box in a record of the canvas's ledger,
    // freed once the editor has not taken it.
    canvas->SetOwnTool(new PendingTool());
    SendMessageW(area->Handle(), WM_APP_NOTIFY_BASE + 25, 1, 0);
    EXPECT_EQ(nullptr, canvas->CurrentTool());
    const EditorStandIn::Note* handed = editor.Last(25);
    ASSERT_NE(nullptr, handed);
    EXPECT_NE(0u, handed->wparam);
    EXPECT_FLOAT_EQ(10.0f, editor.handedBox.left);
    EXPECT_FLOAT_EQ(60.0f, editor.handedBox.bottom);
    EXPECT_EQ(0u, canvas->HandOffs().Count());

    // wParam 0, or no tool: nothing reaches the editor.
    editor.notes.clear();
    canvas->SetOwnTool(new PendingTool());
    SendMessageW(area->Handle(), WM_APP_NOTIFY_BASE + 25, 0, 0);
    EXPECT_EQ(nullptr, canvas->CurrentTool());
    SendMessageW(area->Handle(), WM_APP_NOTIFY_BASE + 25, 1, 0);
    EXPECT_EQ(nullptr, editor.Last(25));
}

TEST_F(CanvasAreaTest, AToolsPendingChangeIsAnnouncedOrDiscarded)
{
    auto* tool = new PendingTool();
    canvas->SetOwnTool(tool);
    SendMessageW(area->Handle(), WM_APP_NOTIFY_BASE + 84, 1, 0);
    const EditorStandIn::Note* changed = editor.Last(kCanvasNotifyToolChanged);
    ASSERT_NE(nullptr, changed);
    EXPECT_EQ(reinterpret_cast<WPARAM>(tool), changed->wparam);
    EXPECT_EQ(0, tool->discards);
    EXPECT_EQ(nullptr, editor.Last(84));

    editor.notes.clear();
    SendMessageW(area->Handle(), WM_APP_NOTIFY_BASE + 84, 0, 0);
    EXPECT_EQ(1, tool->discards);
    EXPECT_EQ(nullptr, editor.Last(kCanvasNotifyToolChanged));
    // Nothing pending: applying discards.
    SendMessageW(area->Handle(), WM_APP_NOTIFY_BASE + 84, 1, 0);
    EXPECT_EQ(2, tool->discards);
    EXPECT_EQ(nullptr, editor.Last(kCanvasNotifyToolChanged));
}

TEST_F(CanvasAreaTest, ATextToolsCaretStopsBlinkingWhenAPanelTakesTheTyping)
{
    // A rich text's caret timer stops at 83.
    RichTextElement text{RichTextProperties{}};
    auto* rich = new TextEditTool(&text, TextEditTool::kRichMode, 0, 0);
    canvas->AttachTool(rich, true);
    ASSERT_NE(nullptr, rich->editor);
    ASSERT_NE(0u, StartCaretBlinkTimer(rich->editor, 500));
    SendMessageW(area->Handle(), WM_APP_NOTIFY_BASE + 83, 0, 0);
    EXPECT_FALSE(IsCaretBlinkTimerRunning(rich->editor));
    EXPECT_EQ(nullptr, editor.Last(83));

    // A curved text's blink stops at 130.
    CurvedTextElement curvedText{CurvedTextProperties{}};
    auto* curved = new CurvedTextEditTool(&curvedText);
    canvas->AttachTool(curved, true);
    ASSERT_TRUE(curved->StartCaretBlink(canvas->Handle()));
    SendMessageW(area->Handle(), WM_APP_NOTIFY_BASE + 130, 0, 0);
    const bool shown = curved->IsCaretShown();
    const DWORD began = GetTickCount();
    while (GetTickCount() - began < 1200) {
        uitest::Pump();
        Sleep(20);
    }
    EXPECT_EQ(shown, curved->IsCaretShown());
    EXPECT_EQ(nullptr, editor.Last(130));
    canvas->ClearTools();
}

TEST_F(CanvasAreaTest, TheCentreGuideMovesBetweenTheRulersAndTheMirrorAxisAndPanelFollow)
{
    RecordingPanels panels;
    area->SetPanels(&panels);
    ShowWhitePage(*canvas, 300, 200);
    uitest::Pump();
    area->UpdateRulerOrigins();

    area->ShowCentreGuide(true);
    EXPECT_EQ(1, area->WhichCentreGuide());
    EXPECT_TRUE(area->IsCentreGuideCentred());
    EXPECT_EQ(1, canvas->MirrorAxis());
    EXPECT_EQ(L"guide 1 centred", panels.calls.back());

    // 95 moves it to the other ruler.
    SendMessageW(area->Handle(), WM_APP_NOTIFY_BASE + 95, 0, 0);
    EXPECT_EQ(2, area->WhichCentreGuide());
    EXPECT_FALSE(area->VerticalRuler().IsCenterGuideShown());
    EXPECT_EQ(2, canvas->MirrorAxis());
    EXPECT_EQ(L"guide 2 centred", panels.calls.back());
    SendMessageW(area->Handle(), WM_APP_NOTIFY_BASE + 124, 0, 0);
    EXPECT_TRUE(area->IsCentreGuideCentred());

    // Dragged off its ruler (92, wParam 1): the panel follows and the editor hears 92 (0, 0).
    area->HorizontalRuler().HideCenterGuide();
    SendMessageW(area->Handle(), WM_APP_NOTIFY_BASE + 92, 1, 7);
    EXPECT_EQ(L"guide 0", panels.calls.back());
    const EditorStandIn::Note* removed = editor.Last(92);
    ASSERT_NE(nullptr, removed);
    EXPECT_EQ(0u, removed->wparam);
    EXPECT_EQ(0, removed->lparam);
    EXPECT_EQ(0, canvas->MirrorAxis());

    // The Center Guide panel closed (94): a shown guide goes from both rulers.
    area->ShowCentreGuide(false);
    editor.notes.clear();
    SendMessageW(area->Handle(), WM_APP_NOTIFY_BASE + 94, 0, 0);
    EXPECT_EQ(0, area->WhichCentreGuide());
    EXPECT_NE(nullptr, editor.Last(92));
    EXPECT_EQ(nullptr, editor.Last(94));
    EXPECT_EQ(0, canvas->MirrorAxis());
    area->SetPanels(nullptr);
}

TEST_F(CanvasAreaTest, TheTabletsInkTakesTheBrushWidthAndItsAreaFollowsTheZoom)
{
    RecordingPenInput pens;
    pens.enabled = true;
    canvas->SetPenInput(&pens);
    SendMessageW(area->Handle(), WM_APP_NOTIFY_BASE + kPanelNotifyToolSize, 14, 0);
    EXPECT_FLOAT_EQ(14.0f, pens.inkWidth);
    ShowWhitePage(*canvas, 300, 200);
    uitest::Pump();
    pens.area = RECT{0, 0, 0, 0};
    area->SetZoom(2.0f);
    RECT client = {};
    GetClientRect(canvas->Handle(), &client);
    EXPECT_GT(pens.area.right, 0);
    EXPECT_LE(pens.area.right, client.right + GetSystemMetrics(SM_CXVSCROLL));
    canvas->SetPenInput(nullptr);
}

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

    // The canvas can come to cover every monitor.
    RECT monitors = {};
    ASSERT_TRUE(GetAllMonitorsBounds(monitors));
    EXPECT_TRUE(EqualRect(&monitors, &canvas->LargestArea()));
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
    RecordingPanels panels;
    area->SetPanels(&panels);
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

    // The Information panel hears the point and the colour.
    EXPECT_EQ(std::vector<std::wstring>{L"pointer 120,45 " + std::to_wstring(RGB(1, 2, 3))}, panels.calls);

    // A report whose blocks the canvas never handed out changes nothing.
    panels.calls.clear();
    CanvasPointerPoint forged{7, 8};
    CanvasPointerColour forgedColour;
    PostMessageW(area->Handle(), WM_APP_NOTIFY_BASE + kCanvasNotifyPointerMoved, reinterpret_cast<WPARAM>(&forged),
                 reinterpret_cast<LPARAM>(&forgedColour));
    uitest::Pump();
    EXPECT_FLOAT_EQ(120.0f, area->HorizontalRuler().Pointer());
    EXPECT_TRUE(panels.calls.empty());
    area->SetPanels(nullptr);
}

// A tool that records the commands the canvas gives it; a path-editing one applies its box on 14.
class CommandTool : public PendingTool {
public:
    bool OnCommand(int commandId, bool& needsRedraw, bool& changedOut) override
    {
        commands.push_back(commandId);
        needsRedraw = true;
        changedOut = true;
        return true;
    }
    std::vector<int> commands;
};

TEST_F(CanvasAreaTest, TheLiveStrokeTakesTheStrokeKindSmoothingAndTheToolsSettings)
{
    // After the custom brush's stamp a built-in kind (the pencil's 7) draws without the stamp.
    CustomBrushStyle style;
    style.size = 6.0f;
    canvas->SetBrushShape(30, &style);
    struct Case {
        WPARAM kind;
        int32_t shape;
        bool stamp;
    };
    const Case cases[] = {{7, 7, false}, {9, 9, false}, {0, 0, false}, {12, 0, false}, {200, 0, false}};
    for (const Case& c : cases) {
        editor.notes.clear();
        SendMessageW(area->Handle(), WM_APP_NOTIFY_BASE + 58, c.kind, 0);
        EXPECT_EQ(c.shape, canvas->BrushShape()) << c.kind;
        EXPECT_EQ(c.stamp, canvas->UsesStampBrush()) << c.kind;
        // The editor hears every kind (the custom brush's stamp is its to check).
        EXPECT_NE(nullptr, editor.Last(58)) << c.kind;
    }

    // The panels' smoothing percent is kept for the live stroke and its mirrored twin.
    SendMessageW(area->Handle(), WM_APP_NOTIFY_BASE + 82, 40, 0);
    EXPECT_FLOAT_EQ(0.4f, canvas->StrokeSmoothing());
    EXPECT_FLOAT_EQ(0.4f, canvas->MirrorStrokeSmoothing());
    EXPECT_EQ(nullptr, editor.Last(82));

    // 99: the snapping settings are read again.
    WriteSettingString(L"Options", L"RulerDisplay", L"1");
    WriteSettingString(L"Options", L"MoveResizeSnapping", L"1");
    SendMessageW(area->Handle(), WM_APP_NOTIFY_BASE + 99, 1, 0);
    EXPECT_TRUE(canvas->SnapOn());
    WriteSettingString(L"Options", L"MoveResizeSnapping", L"0");
    SendMessageW(area->Handle(), WM_APP_NOTIFY_BASE + 99, 0, 0);
    EXPECT_FALSE(canvas->SnapOn());
    EXPECT_EQ(nullptr, editor.Last(99));
}

TEST_F(CanvasAreaTest, SelectionBoxesFollowTheirToolsOn156)
{
    RichTextElement text{RichTextProperties{}};
    auto* tool = new PendingTool();
    tool->pending = false;
    tool->element = &text;
    tool->elementVisible = 1;
    canvas->AttachTool(tool, false);
    ASSERT_NE(nullptr, canvas->SelectionBoxes());
    tool->SetBounds(LRectF{100, 110, 130, 150}, true);
    SendMessageW(area->Handle(), WM_APP_NOTIFY_BASE + 156, 0, 0);
    const SelectionBox* record = canvas->SelectionBoxes();
    ASSERT_NE(nullptr, record);
    EXPECT_EQ(&text, record->element);
    EXPECT_FLOAT_EQ(100.0f, record->box.left);
    EXPECT_FLOAT_EQ(150.0f, record->box.bottom);
    EXPECT_EQ(1, record->usable);
    // The colorize panel's settings reach the editor too.
    EXPECT_NE(nullptr, editor.Last(156));
    canvas->ClearTools();
}

TEST_F(CanvasAreaTest, ARotationFromAPanelReachesTheCurrentToolAndItsElement)
{
    const auto rotate = [&](int degrees) {
        SendMessageW(area->Handle(), WM_APP_NOTIFY_BASE + 102, static_cast<WPARAM>(static_cast<intptr_t>(degrees)), 0);
    };
    // No tool: nothing.
    rotate(20);
    EXPECT_TRUE(editor.notes.empty());

    // A pending change is applied first (7), then the rotation is the element's (7 again).
    auto* tool = new CommandTool();
    canvas->SetOwnTool(tool);
    rotate(-30);
    EXPECT_FLOAT_EQ(-30.0f, tool->GetRotation());
    ASSERT_EQ(2u, editor.notes.size());
    EXPECT_EQ(kCanvasNotifyToolChanged, editor.notes[0].code);
    EXPECT_EQ(kCanvasNotifyToolChanged, editor.notes[1].code);
    EXPECT_EQ(reinterpret_cast<WPARAM>(tool), editor.notes[1].wparam);
    EXPECT_EQ(1, editor.notes[1].lparam);
    EXPECT_EQ(1, tool->changed);
    EXPECT_EQ(nullptr, editor.Last(102));
    EXPECT_TRUE(tool->commands.empty());
    tool->pending = false;

    // A path-editing tool applies its box through command 14, which announces the change.
    editor.notes.clear();
    tool->editsPath = 1;
    rotate(45);
    EXPECT_FLOAT_EQ(45.0f, tool->GetRotation());
    EXPECT_EQ(std::vector<int>{14}, tool->commands);
    ASSERT_EQ(1u, editor.notes.size());
    EXPECT_EQ(kCanvasNotifyToolChanged, editor.notes[0].code);

    // 103 (the rotate panel closed) reaches the editor first; the pending change follows; the rotation
    // stays.
    editor.notes.clear();
    tool->pending = true;
    SendMessageW(area->Handle(), WM_APP_NOTIFY_BASE + 103, 0, 0);
    ASSERT_EQ(2u, editor.notes.size());
    EXPECT_EQ(103, editor.notes[0].code);
    EXPECT_EQ(kCanvasNotifyToolChanged, editor.notes[1].code);
    EXPECT_FLOAT_EQ(45.0f, tool->GetRotation());

    // A curved text holds only the turn its record has not had yet.
    CurvedTextElement curvedText{CurvedTextProperties{}};
    auto* curved = new CurvedTextEditTool(&curvedText);
    curved->displayedRotation = 10.0f;
    canvas->AttachTool(curved, true);
    rotate(25);
    EXPECT_FLOAT_EQ(15.0f, curved->GetRotation());
    canvas->ClearTools();
}

TEST_F(CanvasAreaTest, PanelsAreLaidOutAgainOn109WithoutLooping)
{
    RecordingPanels panels;
    panels.area = area->Handle();
    area->SetPanels(&panels);
    SendMessageW(area->Handle(), WM_APP_NOTIFY_BASE + 109, 1, 0);
    EXPECT_EQ(std::vector<std::wstring>{L"relay open"}, panels.calls);
    panels.calls.clear();
    SendMessageW(area->Handle(), WM_APP_NOTIFY_BASE + 109, 0, 0);
    EXPECT_EQ(std::vector<std::wstring>{L"relay"}, panels.calls);
    EXPECT_EQ(nullptr, editor.Last(109));
    area->SetPanels(nullptr);
}

TEST_F(CanvasAreaTest, TheFloatingToolsStayOpenForTheirToolAndTheirPartsFollowTheColourPanel)
{
    RecordingPanels panels;
    area->SetPanels(&panels);
    ElementOptionsPopup popup(dialog);
    // Without the floating tools, or without an element tool, the command has nothing to do.
    EXPECT_FALSE(area->FloatingToolsCommand());
    area->SetFloatingTools(&popup);
    EXPECT_FALSE(area->FloatingToolsCommand());

    RichTextElement text{RichTextProperties{}};
    auto* tool = new PendingTool();
    tool->pending = false;
    tool->element = &text;
    canvas->AttachTool(tool, true);
    ASSERT_TRUE(area->FloatingToolsCommand());
    EXPECT_TRUE(popup.KeptOpen());
    EXPECT_EQ(tool, popup.ShownTool());
    // Placed again for its tool, its timer closes nothing.
    popup.Show(tool, false, false, 10, 10);
    popup.OnCloseTimer();
    EXPECT_TRUE(popup.IsShown());
    EXPECT_FALSE(popup.ClosedByTimeOut());
    // Shown for another tool, it closes itself again.
    PendingTool other;
    popup.Show(&other, false, false, 10, 10);
    EXPECT_FALSE(popup.KeptOpen());
    popup.OnCloseTimer();
    EXPECT_TRUE(popup.ClosedByTimeOut());

    struct Case {
        int part;
        bool enable;
        const wchar_t* panelCall; // null: the colour panel is not asked
    };
    const Case cases[] = {{0, false, L"stroke off"}, {1, false, L"fill off"}, {1, true, L"fill on"},
                          {5, false, nullptr},       {8, false, nullptr},     {9, false, nullptr}};
    for (const Case& c : cases) {
        panels.calls.clear();
        area->EnableFloatingTools(c.part, c.enable);
        if (c.part < kElementOptionsItemCount) {
            EXPECT_EQ(c.enable, popup.Strip().Item(c.part).enabled) << c.part;
        }
        if (c.panelCall) {
            EXPECT_EQ(std::vector<std::wstring>{c.panelCall}, panels.calls) << c.part;
        } else {
            EXPECT_TRUE(panels.calls.empty()) << c.part;
        }
    }
    area->SetFloatingTools(nullptr);
    area->SetPanels(nullptr);
    canvas->ClearTools();
}

TEST_F(CanvasAreaTest, TheCanvasKeepsTheFlagTheAreaSets)
{
    area->SetCanvasFlag(true);
    EXPECT_TRUE(canvas->CanvasFlag());
    EXPECT_FALSE(canvas->SetCanvasFlag(true));
    area->SetCanvasFlag(false);
    EXPECT_FALSE(canvas->CanvasFlag());
}

TEST_F(CanvasAreaTest, RowsThatPassOnCarryTheAreasValues)
{
    RecordingPanels panels;
    area->SetPanels(&panels);
    HWND window = area->Handle();

    // A new current layer (11, 1) carries the pixel brush panel's setting; a commit of moves does not.
    panels.pixelValue = 5;
    SendMessageW(window, WM_APP_NOTIFY_BASE + 11, 1, 0);
    ASSERT_NE(nullptr, editor.Last(11));
    EXPECT_EQ(5, editor.Last(11)->lparam);
    SendMessageW(window, WM_APP_NOTIFY_BASE + 11, 0, 7);
    EXPECT_EQ(7, editor.Last(11)->lparam);

    // A new background colour: the eraser's brush takes it; other tools keep theirs.
    canvas->SetBrushPaint(PaintValue::FromRgba(1, 1, 1, 255));
    const WPARAM colour = 0x80000000u | RGB(10, 20, 30);
    panels.key = L"pencil";
    SendMessageW(window, WM_APP_NOTIFY_BASE + 57, colour, 0);
    EXPECT_EQ(RGB(1, 1, 1), canvas->StrokeColour());
    panels.key = L"eraser";
    SendMessageW(window, WM_APP_NOTIFY_BASE + 57, colour, 0);
    EXPECT_EQ(RGB(10, 20, 30), canvas->StrokeColour());
    EXPECT_EQ(0x80, canvas->StrokeOpacity());
    ASSERT_NE(nullptr, editor.Last(57));
    EXPECT_EQ(colour, editor.Last(57)->wparam);

    // 74 names the current tool.
    auto* tool = new PendingTool();
    tool->pending = false;
    canvas->SetOwnTool(tool);
    SendMessageW(window, WM_APP_NOTIFY_BASE + 74, 0, 0);
    ASSERT_NE(nullptr, editor.Last(74));
    EXPECT_EQ(reinterpret_cast<WPARAM>(tool), editor.Last(74)->wparam);

    // 85 names the area's window, and only with a non-zero wParam.
    SendMessageW(window, WM_APP_NOTIFY_BASE + 85, 0, 0);
    EXPECT_EQ(nullptr, editor.Last(85));
    SendMessageW(window, WM_APP_NOTIFY_BASE + 85, 1, 0);
    ASSERT_NE(nullptr, editor.Last(85));
    EXPECT_EQ(reinterpret_cast<LPARAM>(window), editor.Last(85)->lparam);

    // 88 with the rows rebuilt: the editor first, then the panel of no element.
    panels.calls.clear();
    SendMessageW(window, WM_APP_NOTIFY_BASE + 88, 0, 0);
    EXPECT_TRUE(panels.calls.empty());
    SendMessageW(window, WM_APP_NOTIFY_BASE + 88, 3, 1);
    EXPECT_EQ(3u, editor.Last(88)->wparam);
    EXPECT_EQ(std::vector<std::wstring>{L"panel of none"}, panels.calls);
    area->SetPanels(nullptr);
    canvas->ClearTool();
}

// The text of the balloon a window shows (ShowBalloonAt), empty without one.
std::wstring BalloonText(const LWindow& window)
{
    if (!window.BalloonWindow())
        return L"";
    wchar_t shown[128] = {};
    TOOLINFOW tool = {};
    tool.cbSize = sizeof(tool);
    tool.lpszText = shown;
    SendMessageW(window.BalloonWindow(), TTM_ENUMTOOLSW, 0, reinterpret_cast<LPARAM>(&tool));
    return shown;
}

TEST_F(CanvasAreaTest, APanelSettingWithoutAToolRebuildsTheTextPreviewAndEndsTheStrokeBurst)
{
    RecordingPanels panels;
    panels.key = L"text";
    area->SetPanels(&panels);
    ShowWhitePage(*canvas, 300, 200);
    uitest::Pump();
    // "Yx5c" off: no preview; on: the faded text follows the panel's settings. The editor hears 2 both times.
    WriteSettingString(L"Software", L"SVar", L"Yx5o");
    SendMessageW(area->Handle(), WM_APP_NOTIFY_BASE + 2, 4001, 3);
    EXPECT_EQ(nullptr, canvas->PreviewElement());
    WriteSettingString(L"Software", L"SVar", L"Yx5c");
    SendMessageW(area->Handle(), WM_APP_NOTIFY_BASE + 2, 4001, 3);
    EXPECT_NE(nullptr, canvas->PreviewElement());
    ASSERT_NE(nullptr, editor.Last(2));
    EXPECT_EQ(4001u, editor.Last(2)->wparam);

    // A finished stroke opens a burst; a panel's setting ends it and the editor hears 152 (1, 0).
    canvas->SetPreviewElement(nullptr);
    panels.key = L"pencil";
    canvas->SetDrawingMode(CanvasMode::Freehand);
    const int x = canvas->PageOriginX();
    const int y = canvas->PageOriginY();
    SendMessageW(canvas->Handle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x + 20, y + 20));
    SendMessageW(canvas->Handle(), WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(x + 40, y + 30));
    SendMessageW(canvas->Handle(), WM_LBUTTONUP, 0, MAKELPARAM(x + 40, y + 30));
    uitest::Pump();
    ASSERT_TRUE(canvas->IsStrokeBurstOpen());
    SendMessageW(area->Handle(), WM_APP_NOTIFY_BASE + 2, 4001, 3);
    EXPECT_FALSE(canvas->IsStrokeBurstOpen());
    ASSERT_NE(nullptr, editor.Last(152));
    EXPECT_EQ(1u, editor.Last(152)->wparam);
    EXPECT_EQ(0, editor.Last(152)->lparam);
    EXPECT_EQ(nullptr, canvas->PreviewElement());
    area->SetPanels(nullptr);
}

TEST_F(CanvasAreaTest, AToolChangeWithoutAToolNamesTheCanvasCurrentTool)
{
    auto* tool = new PendingTool();
    tool->pending = false;
    canvas->AttachTool(tool, true);
    SendMessageW(area->Handle(), WM_APP_NOTIFY_BASE + 7, 0, 1);
    ASSERT_NE(nullptr, editor.Last(7));
    EXPECT_EQ(reinterpret_cast<WPARAM>(tool), editor.Last(7)->wparam);
    EXPECT_EQ(1, editor.Last(7)->lparam);
    // A named tool passes on unchanged; without any tool the editor hears none.
    PendingTool other;
    SendMessageW(area->Handle(), WM_APP_NOTIFY_BASE + 7, reinterpret_cast<WPARAM>(&other), 0);
    EXPECT_EQ(reinterpret_cast<WPARAM>(&other), editor.Last(7)->wparam);
    canvas->ClearTools();
    SendMessageW(area->Handle(), WM_APP_NOTIFY_BASE + 7, 0, 1);
    EXPECT_EQ(0u, editor.Last(7)->wparam);
}

TEST_F(CanvasAreaTest, FloatingWindowsAreKeptOutOfTheCanvasHitTesting)
{
    HWND floating = CreateWindowExW(WS_EX_TOOLWINDOW, L"STATIC", L"", WS_POPUP | WS_VISIBLE, 50, 60, 120, 80, dialog,
                                    nullptr, nullptr, nullptr);
    ASSERT_NE(nullptr, floating);
    RECT window = {};
    GetWindowRect(floating, &window);
    // 106: the window's own rectangle.
    SendMessageW(area->Handle(), WM_APP_NOTIFY_BASE + 106, 0, reinterpret_cast<LPARAM>(floating));
    RECT kept = {};
    ASSERT_TRUE(canvas->FindHintArea(floating, kept));
    EXPECT_TRUE(EqualRect(&window, &kept));
    // 114: the rectangle given, for the same window.
    RECT given = {5, 6, 70, 80};
    SendMessageW(area->Handle(), WM_APP_NOTIFY_BASE + 114, reinterpret_cast<WPARAM>(&given),
                 reinterpret_cast<LPARAM>(floating));
    ASSERT_TRUE(canvas->FindHintArea(floating, kept));
    EXPECT_TRUE(EqualRect(&given, &kept));
    EXPECT_EQ(1u, canvas->HintAreaCount());
    // A rectangle sent from another thread, or no window, changes nothing.
    RECT stranger = {1, 1, 2, 2};
    std::atomic<bool> sent{false};
    HWND target = area->Handle();
    std::thread sender([target, &stranger, floating, &sent] {
        SendMessageW(target, WM_APP_NOTIFY_BASE + 114, reinterpret_cast<WPARAM>(&stranger),
                     reinterpret_cast<LPARAM>(floating));
        sent = true;
    });
    while (!sent) {
        uitest::Pump();
        Sleep(5);
    }
    sender.join();
    SendMessageW(area->Handle(), WM_APP_NOTIFY_BASE + 106, 0, 0);
    ASSERT_TRUE(canvas->FindHintArea(floating, kept));
    EXPECT_TRUE(EqualRect(&given, &kept));
    EXPECT_EQ(1u, canvas->HintAreaCount());
    EXPECT_EQ(nullptr, editor.Last(106));
    EXPECT_EQ(nullptr, editor.Last(114));
    canvas->RemoveHintArea(floating);
    DestroyWindow(floating);
}

TEST_F(CanvasAreaTest, ATextToolsCaretBlinksAgainWhenAPanelLeavesTheTyping)
{
    RichTextElement text{RichTextProperties{}};
    auto* rich = new TextEditTool(&text, TextEditTool::kRichMode, 0, 0);
    canvas->AttachTool(rich, true);
    ASSERT_NE(nullptr, rich->editor);
    for (int code : {150, 151}) {
        StopCaretBlinkTimer(rich->editor);
        rich->editor->blinkOff = 1;
        SendMessageW(area->Handle(), WM_APP_NOTIFY_BASE + code, 0, 0);
        EXPECT_TRUE(IsCaretBlinkTimerRunning(rich->editor)) << code;
        EXPECT_EQ(0, rich->editor->blinkOff) << code;
        EXPECT_EQ(nullptr, editor.Last(code));
    }
    // A text box being moved (not typing) keeps its caret still.
    StopCaretBlinkTimer(rich->editor);
    rich->boxMode = 1;
    SendMessageW(area->Handle(), WM_APP_NOTIFY_BASE + 151, 0, 0);
    EXPECT_FALSE(IsCaretBlinkTimerRunning(rich->editor));
    canvas->ClearTools();
}

TEST_F(CanvasAreaTest, AFinishedTextAsksForTheFontColourTipAtTheColourButton)
{
    RecordingPanels panels;
    area->SetPanels(&panels);
    // Without the colour panel's button nothing shows.
    SendMessageW(canvas->Handle(), WM_APP_NOTIFY_BASE + 154, 0, 0);
    EXPECT_EQ(L"", BalloonText(*area));
    HWND button = CreateWindowExW(0, L"BUTTON", L"Font", WS_CHILD | WS_VISIBLE, 600, 20, 60, 24, dialog, nullptr,
                                  nullptr, nullptr);
    panels.colourButton = button;
    // The text tool tells the canvas, which hands the request to the area.
    SendMessageW(canvas->Handle(), WM_APP_NOTIFY_BASE + 154, 0, 0);
    EXPECT_EQ(L"Click here to change the font color", BalloonText(*area));
    EXPECT_EQ(nullptr, editor.Last(154));
    area->CloseBalloon();
    DestroyWindow(button);
    area->SetPanels(nullptr);
}

} // namespace

namespace {

TEST_F(CanvasAreaTest, TheRulersFollowThePageWhenAZoomStepScrollsTheView)
{
    ShowWhitePage(*canvas, 300, 200);
    uitest::Pump();
    // From a page that fits the view to one larger than it: the paint scrolls the view to the kept
    // centre, and the rulers measure from where the page then lies.
    const float zooms[] = {4.0f, 8.0f, 1.0f};
    for (float zoom : zooms) {
        area->SetZoom(zoom);
        UpdateWindow(canvas->Handle());
        uitest::Pump();
        EXPECT_FLOAT_EQ(static_cast<float>(-canvas->PageOriginX()), area->HorizontalRuler().Offset()) << zoom;
        EXPECT_FLOAT_EQ(static_cast<float>(-canvas->PageOriginY()), area->VerticalRuler().Offset()) << zoom;
    }
}

} // namespace
