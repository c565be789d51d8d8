// The canvas's secondary input: the right-button release and its menus, the double click in Text
// mode, leaving the window, the keys the tool registry passes on, hint areas and the pen switch.
#include "editor/canvas/ContextMenuShow.h"
#include "editor/canvas/tests/CanvasInputFixture.h"

#include "editor/preview/FullScreenMode.h"
#include "foundation/settings/LSettings.h"
#include "testsupport/RecordingPenInput.h"

namespace {

// A tool that offers a menu of one entry and remembers the command it got.
class MenuTool : public Tool {
public:
    int command = 0;
    int keys = 0;
    void OnRightButtonDown(float, float, void** menu) override
    {
        HMENU popup = CreatePopupMenu();
        AppendMenuW(popup, MF_STRING, 42, L"Tool entry");
        *menu = popup;
    }
    bool OnCommand(int id, bool& needsRedraw, bool& changedOut) override
    {
        command = id;
        needsRedraw = true;
        changedOut = true;
        return true;
    }
    bool OnKeyDown(int, bool& needsRedraw, bool& changedOut) override
    {
        ++keys;
        needsRedraw = false;
        changedOut = true;
        return true;
    }
};

// The entries of the last menu shown and the command the test chooses.
struct MenuRecord {
    std::vector<int> ids;
    int choose = 0;
    static int Record(HMENU menu, void* context)
    {
        auto* self = static_cast<MenuRecord*>(context);
        self->ids.clear();
        for (int i = 0; i < GetMenuItemCount(menu); ++i)
            self->ids.push_back(static_cast<int>(GetMenuItemID(menu, i)));
        return self->choose;
    }
};

class CanvasSecondaryInputTest : public CanvasInputTest {
protected:
    void SetUp() override
    {
        CanvasInputTest::SetUp();
        previous = SetContextMenuRecorderForTesting(&MenuRecord::Record, &record);
    }
    void TearDown() override
    {
        SetContextMenuRecorderForTesting(previous, nullptr);
        CanvasInputTest::TearDown();
    }
    MenuRecord record;
    ContextMenuRecorder previous = nullptr;
};

TEST_F(CanvasSecondaryInputTest, RightReleaseAsksTheToolsMenuOrTheEditorsAndNothingWhileTheLeftIsDown)
{
    // The left button down: nothing at all.
    SendMessageW(canvas->Handle(), WM_RBUTTONUP, MK_LBUTTON, At(20, 20));
    EXPECT_EQ(0, owner.Count(56));
    // Without a tool: the editor shows its element menu (56).
    SendMessageW(canvas->Handle(), WM_RBUTTONUP, 0, At(20, 20));
    EXPECT_EQ(1, owner.Count(56));

    // A tool with a menu: it is shown and the chosen entry reaches the tool, which reports the change.
    auto* tool = new MenuTool();
    tool->element = &first;
    tool->SetBounds(LRectF{10, 10, 50, 40}, true);
    canvas->AttachTool(tool, true);
    record.choose = 42;
    SendMessageW(canvas->Handle(), WM_RBUTTONUP, 0, At(20, 20));
    EXPECT_EQ(std::vector<int>{42}, record.ids);
    EXPECT_EQ(42, tool->command);
    EXPECT_EQ(1, owner.Count(56));
    EXPECT_GE(owner.Count(kCanvasNotifyToolChanged), 1);
}

TEST_F(CanvasSecondaryInputTest, RightClickSelectsTheHoveredElementTheCurrentToolDoesNotCover)
{
    Tool* under = ToolFor(&second, nullptr, 1);
    under->SetBounds(LRectF{100, 100, 150, 150}, true);
    Tool* current = ToolFor(&first, nullptr, 0);
    canvas->AttachTool(under, false);
    canvas->AttachTool(current, true);
    canvas->SetHoverTool(under);
    SendMessageW(canvas->Handle(), WM_RBUTTONUP, 0, At(120, 120));
    EXPECT_EQ(under, canvas->CurrentTool());
    EXPECT_EQ(1, owner.Count(56));
}

TEST_F(CanvasSecondaryInputTest, ADoubleClickInTextModePutsATextAtThePoint)
{
    WriteSettingString(L"Software", L"SVar", L"UGrk");
    canvas->SetDrawingMode(CanvasMode::Text);
    SendMessageW(canvas->Handle(), WM_LBUTTONDBLCLK, MK_LBUTTON, At(30, 40));
    ASSERT_EQ(1, owner.Count(kCanvasNotifyDragFinished));
    ASSERT_EQ(2u, owner.anchors.size());
    EXPECT_FLOAT_EQ(30.0f, owner.anchors[0].x);
    EXPECT_FLOAT_EQ(40.0f, owner.anchors[1].y);
    EXPECT_FLOAT_EQ(owner.anchors[0].x, owner.anchors[1].x);

    // With the switch off a double click makes nothing.
    WriteSettingString(L"Software", L"SVar", L"UGrw");
    SendMessageW(canvas->Handle(), WM_LBUTTONDBLCLK, MK_LBUTTON, At(30, 40));
    EXPECT_EQ(1, owner.Count(kCanvasNotifyDragFinished));
}

TEST_F(CanvasSecondaryInputTest, ToolKeysReachTheToolAndAltOverASelectionShowsTheRemoveArrow)
{
    EXPECT_FALSE(canvas->OnToolKey(VK_LEFT));
    auto* tool = new MenuTool();
    tool->element = &first;
    tool->SetBounds(LRectF{10, 10, 50, 40}, true);
    canvas->AttachTool(tool, true);
    const int changesBefore = owner.Count(kCanvasNotifyToolChanged);
    EXPECT_TRUE(canvas->OnToolKey(VK_LEFT));
    EXPECT_EQ(1, tool->keys);
    EXPECT_EQ(changesBefore + 1, owner.Count(kCanvasNotifyToolChanged));

    // Select mode with a tool: Alt shows the remove arrow and is taken; other keys are not.
    canvas->SetDrawingMode(CanvasMode::Select);
    EXPECT_FALSE(canvas->OnToolKeyPress('A'));
    EXPECT_TRUE(canvas->OnToolKeyPress(VK_MENU | kKeyAlt));
    EXPECT_TRUE(canvas->IsAdding());
    canvas->OnKeyUp(VK_MENU);
    EXPECT_FALSE(canvas->IsAdding());
}

TEST_F(CanvasSecondaryInputTest, PenInputIsOnInTheStrokeModesWhenTheSettingAllowsAndHintAreasAreHit)
{
    RecordingPenInput pens;
    canvas->SetPenInput(&pens);
    WriteSettingBool(L"Tablet", L"UseTouchPads", true);
    canvas->SetDrawingMode(CanvasMode::Freehand);
    canvas->UpdateTabletInput(false);
    EXPECT_TRUE(pens.enabled);
    EXPECT_EQ(600, pens.area.right);
    canvas->SetDrawingMode(CanvasMode::Box);
    canvas->UpdateTabletInput(true); // refreshing an enabled input keeps it on
    EXPECT_TRUE(pens.enabled);
    canvas->UpdateTabletInput(false);
    EXPECT_FALSE(pens.enabled);
    canvas->SetDrawingMode(CanvasMode::Erase);
    WriteSettingBool(L"Tablet", L"UseTouchPads", false);
    canvas->UpdateTabletInput(false);
    EXPECT_FALSE(pens.enabled);
    canvas->SetPenInput(nullptr);

    // A window floating over the canvas, its rectangle on the screen.
    POINT origin = {0, 0};
    ClientToScreen(canvas->Handle(), &origin);
    HWND floating = canvas->Handle();
    canvas->AddHintArea(floating, RECT{origin.x + 10, origin.y + 10, origin.x + 60, origin.y + 40});
    EXPECT_TRUE(canvas->HitTestHintAreas(20, 20));
    EXPECT_FALSE(canvas->HitTestHintAreas(70, 20));
    canvas->RemoveHintArea(floating);
    EXPECT_FALSE(canvas->HitTestHintAreas(20, 20));
}

TEST_F(CanvasSecondaryInputTest, MovesReportThePointAndTheColourUnderItWhileTheSnapshotExists)
{
    // A snapshot of the screen under the canvas: white, with a red square at window (100, 80).
    POINT origin = {0, 0};
    ClientToScreen(canvas->Handle(), &origin);
    LImage snapshot;
    snapshot.Create(0, 600, 400);
    snapshot.Fill(0xFFFFFFFFu);
    uint8_t* pixels = snapshot.GetPixels();
    for (int y = 80; y < 90; ++y)
        for (int x = 100; x < 110; ++x) {
            uint8_t* at = pixels + static_cast<size_t>(y) * snapshot.rowStride0 + static_cast<size_t>(x) * 4;
            at[0] = 0, at[1] = 0, at[2] = 255;
        }
    WriteSettingBool(L"Tablet", L"UseTouchPads", false);
    canvas->SetScreenSnapshotForTesting(snapshot, RECT{origin.x, origin.y, origin.x + 600, origin.y + 400});
    const int atX = 100 - canvas->PageOriginX();
    const int atY = 80 - canvas->PageOriginY();
    SendMessageW(canvas->Handle(), WM_MOUSEMOVE, 0, At(atX, atY));
    uitest::Pump();
    ASSERT_EQ(1, owner.Count(kCanvasNotifyPointerMoved));
    const auto* point = reinterpret_cast<const CanvasPointerPoint*>(owner.notes.back().wparam);
    const auto* colour = reinterpret_cast<const CanvasPointerColour*>(owner.notes.back().lparam);
    ASSERT_TRUE(canvas->HandOffs().Holds(point));
    ASSERT_TRUE(canvas->HandOffs().Holds(colour));
    EXPECT_EQ(atX, point->x);
    EXPECT_EQ(atY, point->y);
    EXPECT_EQ(RGB(255, 0, 0), colour->colorref);
    // The next report's blocks replace the untaken ones.
    SendMessageW(canvas->Handle(), WM_MOUSEMOVE, 0, At(atX + 20, atY));
    uitest::Pump();
    EXPECT_EQ(2, owner.Count(kCanvasNotifyPointerMoved));
    EXPECT_EQ(2u, canvas->HandOffs().Count());
    EXPECT_EQ(RGB(255, 255, 255), reinterpret_cast<const CanvasPointerColour*>(owner.notes.back().lparam)->colorref);

    // A drag reports nothing; nor do moves once "UseTouchPads" is on.
    canvas->SetDrawingMode(CanvasMode::Box);
    owner.takePaths = false;
    SendMessageW(canvas->Handle(), WM_LBUTTONDOWN, MK_LBUTTON, At(10, 10));
    SendMessageW(canvas->Handle(), WM_MOUSEMOVE, MK_LBUTTON, At(40, 40));
    uitest::Pump();
    EXPECT_EQ(2, owner.Count(kCanvasNotifyPointerMoved));
    SendMessageW(canvas->Handle(), WM_LBUTTONUP, 0, At(40, 40));
    EXPECT_TRUE(canvas->IsPickerSnapshotDue()); // a release makes a new one due
    WriteSettingBool(L"Tablet", L"UseTouchPads", true);
    canvas->SetScreenSnapshotForTesting(snapshot, RECT{origin.x, origin.y, origin.x + 600, origin.y + 400});
    SendMessageW(canvas->Handle(), WM_MOUSEMOVE, 0, At(50, 50));
    uitest::Pump();
    EXPECT_EQ(2, owner.Count(kCanvasNotifyPointerMoved));
}

TEST_F(CanvasSecondaryInputTest, OverAHintAreaTheCanvasLetsThePointerGo)
{
    POINT origin = {0, 0};
    ClientToScreen(canvas->Handle(), &origin);
    HWND floating = CreateWindowExW(0, L"STATIC", L"", WS_POPUP | WS_VISIBLE, origin.x + 300, origin.y + 200, 100, 80,
                                    dialog, nullptr, nullptr, nullptr);
    ASSERT_NE(nullptr, floating);
    canvas->AddHintArea(floating, RECT{origin.x + 300, origin.y + 200, origin.x + 400, origin.y + 280});
    const LPARAM inside = MAKELPARAM(320, 220);
    // A drag keeps the capture over it; the button up lets it go.
    SetCapture(canvas->Handle());
    SendMessageW(canvas->Handle(), WM_MOUSEMOVE, MK_LBUTTON, inside);
    EXPECT_EQ(canvas->Handle(), GetCapture());
    SendMessageW(canvas->Handle(), WM_MOUSEMOVE, 0, inside);
    EXPECT_NE(canvas->Handle(), GetCapture());
    // Removing a window that does not hold the keys gives them to the canvas.
    SetFocus(dialog);
    canvas->RemoveHintArea(floating);
    EXPECT_EQ(canvas->Handle(), GetFocus());
    DestroyWindow(floating);
}

TEST_F(CanvasSecondaryInputTest, AnAltReleaseIsReportedWhileTheFullScreenViewShows)
{
    FullScreenMode view;
    HWND window = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 50, 50, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(nullptr, window);
    view.Bind(window);
    canvas->SetFullScreenView(&view);
    canvas->OnKeyUp(VK_MENU | kKeyAlt);
    EXPECT_EQ(0, owner.Count(kCanvasNotifyAltKey));
    view.Enter(RECT{0, 0, 320, 200});
    canvas->OnKeyUp('A');
    EXPECT_EQ(0, owner.Count(kCanvasNotifyAltKey));
    canvas->OnKeyUp(VK_MENU | kKeyAlt);
    ASSERT_EQ(1, owner.Count(kCanvasNotifyAltKey));
    EXPECT_EQ(0u, owner.notes.back().wparam);
    view.Leave();
    canvas->SetFullScreenView(nullptr);
    DestroyWindow(window);
}

} // namespace
