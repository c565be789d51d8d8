// The "Layer List" panel in the editor: its buttons, drags, rows and menus change the project through
// the editor, each layer operation as one undo step (moves of layers and visibility none).
#include "shell/tests/ShellFrameFixture.h"

#include "document/history/UndoAction.h"
#include "document/project/Layer.h"
#include "document/project/Project.h"
#include "document/project/ProjectDocument.h"
#include "editor/canvas/CanvasNotify.h"
#include "editor/canvas/CanvasView.h"
#include "editor/canvas/ContextMenuShow.h"
#include "editor/layers/LayerListPanel.h"
#include "panels/ToolPanelMakers.h"
#include "editor/selection/SelectedElementSet.h"
#include "shell/EditorTools.h"
#include "testsupport/LayerTestElement.h"
#include "tools/ToolPanelHost.h"

#include <commctrl.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class LayersPanelFrameTest : public SettingsTestRoot {
protected:
    void SetUp() override
    {
        SettingsTestRoot::SetUp();
        previousMaker = GetToolPanelMaker();
        InstallToolPanelMakers();
        window = shelltest::CreateSeededFrame(editor, L"HOid");
        ASSERT_NE(window, nullptr);
        editor.CreateMessageBar();
        shelltest::ShowFrameAt(window, 1000, 760);
        SendMessageW(window, WM_COMMAND, kCmdNewProject, 0);
        ASSERT_TRUE(shelltest::PumpUntil([this] {
            return editor.Cycle() && !editor.Cycle()->IsRenderRunning() && editor.Cycle()->Jobs() == nullptr &&
                   editor.Canvas()->HasProjectImage();
        }));
        panel = dynamic_cast<LayerListPanel*>(editor.Tools()->PanelHost()->GetPanel(ToolPanel::LayerList));
        ASSERT_NE(panel, nullptr);
        ASSERT_NE(panel->Handle(), nullptr);
    }
    void TearDown() override
    {
        shelltest::CloseFrame(window);
        SetToolPanelMaker(previousMaker);
        SettingsTestRoot::TearDown();
    }
    Project& CurrentProject() { return *editor.CurrentDocument()->currentProject; }
    LayersPanel& Rows() { return panel->Layers(); }
    bool Enabled(int id) { return IsWindowEnabled(GetDlgItem(panel->Handle(), id)) != FALSE; }
    void Press(int id) { SendMessageW(panel->Handle(), WM_COMMAND, id, 0); }
    std::vector<Layer*> BottomFirst()
    {
        std::vector<Layer*> layers;
        for (Layer* layer = CurrentProject().layers; layer; layer = layer->next)
            layers.push_back(layer);
        return layers;
    }
    std::wstring NewestStep()
    {
        UndoAction* step = CurrentProject().history.GetAt(0);
        wchar_t name[260] = {};
        if (step)
            step->GetName(name);
        return name;
    }

    ToolPanelMaker previousMaker = nullptr;
    EditorWindow editor;
    HWND window = nullptr;
    LayerListPanel* panel = nullptr;
};

} // namespace

TEST_F(LayersPanelFrameTest, ButtonsFollowTheLayers)
{
    // One layer: Delete and Merge Down disabled.
    ASSERT_EQ(Rows().ItemCount(), 1);
    EXPECT_TRUE(IsWindowVisible(Rows().Handle()));
    EXPECT_TRUE(Enabled(kNewLayerButton));
    EXPECT_TRUE(Enabled(kDuplicateLayerButton));
    EXPECT_FALSE(Enabled(kDeleteLayerButton));
    EXPECT_FALSE(Enabled(kMergeLayerButton));

    // New Layer: a second layer on top, current, as one "Layer Creation" step.
    const uint32_t steps = CurrentProject().history.GetCount();
    Press(kNewLayerButton);
    ASSERT_EQ(BottomFirst().size(), 2u);
    EXPECT_EQ(CurrentProject().history.GetCount(), steps + 1);
    EXPECT_EQ(NewestStep(), L"Layer Creation");
    ASSERT_EQ(Rows().ItemCount(), 2);
    EXPECT_EQ(Rows().CurrentItem()->GetLayer(), BottomFirst()[1]);
    EXPECT_EQ(editor.Selection().CurrentLayer(), BottomFirst()[1]);
    EXPECT_TRUE(Enabled(kDeleteLayerButton));
    EXPECT_TRUE(Enabled(kMergeLayerButton));
    // The bottom layer current: Merge Down disabled.
    Rows().SelectRow(Rows().ItemAt(1));
    EXPECT_EQ(editor.Selection().CurrentLayer(), BottomFirst()[0]);
    EXPECT_FALSE(Enabled(kMergeLayerButton));

    // Delete Layer: the current one goes as one "Layer Deletion" step; Undo brings its row back.
    Press(kDeleteLayerButton);
    ASSERT_EQ(BottomFirst().size(), 1u);
    EXPECT_EQ(NewestStep(), L"Layer Deletion");
    EXPECT_EQ(Rows().ItemCount(), 1);
    editor.UndoCommand();
    EXPECT_EQ(BottomFirst().size(), 2u);
    EXPECT_EQ(Rows().ItemCount(), 2);

    // No project: no rows, no background row, the four buttons disabled.
    CurrentProject().MarkSavedState(); // closes without the save question
    editor.CurrentDocument()->markedChanged = false;
    editor.CloseDocument(editor.CurrentDocument());
    shelltest::Pump();
    ASSERT_EQ(editor.CurrentDocument(), nullptr);
    EXPECT_EQ(Rows().ItemCount(), 0);
    EXPECT_FALSE(IsWindowVisible(Rows().Item(kBackgroundRowId)));
    for (int id : {kNewLayerButton, kDeleteLayerButton, kDuplicateLayerButton, kMergeLayerButton})
        EXPECT_FALSE(Enabled(id)) << id;
}

TEST_F(LayersPanelFrameTest, LayerDragReorders)
{
    Press(kNewLayerButton);
    Press(kNewLayerButton);
    const std::vector<Layer*> before = BottomFirst(); // A, B, C
    ASSERT_EQ(before.size(), 3u);
    ASSERT_EQ(Rows().ItemAt(0)->GetLayer(), before[2]);
    const uint32_t steps = CurrentProject().history.GetCount();

    // Row C dragged past A: the project reads C, A, B from the bottom and the rows B, A, C.
    LayerRow& row = Rows().ItemAt(0)->Row();
    const int h = row.height;
    PostMessageW(row.Handle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(2, h / 2));
    PostMessageW(row.Handle(), WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(2, h / 2 + 3 * h));
    PostMessageW(row.Handle(), WM_LBUTTONUP, 0, MAKELPARAM(2, h / 2 + 3 * h));
    shelltest::Pump();
    EXPECT_EQ(BottomFirst(), (std::vector<Layer*>{before[2], before[0], before[1]}));
    ASSERT_EQ(Rows().ItemCount(), 3);
    EXPECT_EQ(Rows().ItemAt(0)->GetLayer(), before[1]);
    EXPECT_EQ(Rows().ItemAt(1)->GetLayer(), before[0]);
    EXPECT_EQ(Rows().ItemAt(2)->GetLayer(), before[2]);
    EXPECT_EQ(CurrentProject().history.GetCount(), steps); // no undo step
}

TEST_F(LayersPanelFrameTest, RowsAndMenusActThroughTheEditor)
{
    Layer* layer = BottomFirst()[0];
    LayerElementList* item = Rows().ItemAt(0);

    // Rename from the row: "Logo " becomes "Logo", one "Layer Rename" step.
    Rows().StartRename(item);
    SetWindowTextW(item->Item(kLayerRenameBoxId), L"Logo ");
    SendMessageW(Rows().Handle(), WM_COMMAND, kEndRenameCommand, 0);
    EXPECT_STREQ(layer->name, L"Logo");
    EXPECT_STREQ(item->State().name, L"Logo");
    EXPECT_EQ(NewestStep(), L"Layer Rename");

    // The eye hides the layer without an undo step; the lock locks it with one.
    const uint32_t steps = CurrentProject().history.GetCount();
    Rows().ToggleVisible(item);
    EXPECT_FALSE(layer->visible);
    EXPECT_EQ(CurrentProject().history.GetCount(), steps);
    Rows().ToggleVisible(item);
    EXPECT_TRUE(layer->visible);

    // Opacity 50 % through the popup: alpha 128, "Change Layer Opacity".
    Rows().ToggleOpacityPopup(item, POINT{200, 200});
    HWND popup = Rows().OpacityPopup().Handle();
    ASSERT_NE(popup, nullptr);
    HWND slider = GetDlgItem(popup, kOpacitySliderId);
    SendMessageW(slider, TBM_SETPOS, TRUE, 50);
    SendMessageW(popup, WM_HSCROLL, TB_ENDTRACK, reinterpret_cast<LPARAM>(slider));
    EXPECT_EQ(layer->opacity, 128);
    EXPECT_EQ(item->State().percent, 50u);
    Rows().ToggleOpacityPopup(item, POINT{200, 200});

    // Duplicate from the menu, then the background's "Transparent Background".
    Rows().OnCommand(kLayerMenuDuplicate, 0); // no menu open: nothing
    EXPECT_EQ(BottomFirst().size(), 1u);
    Press(kDuplicateLayerButton);
    ASSERT_EQ(BottomFirst().size(), 2u);
    EXPECT_STREQ(BottomFirst()[1]->name, L"Logo - Copy");
    EXPECT_EQ(NewestStep(), L"Layer Duplication");
    Rows().BackgroundRow().OnCommand(kBackgroundTransparent, 0);
    EXPECT_EQ(CurrentProject().background >> 24, 0u);

    Rows().ToggleLock(Rows().ItemOf(layer));
    EXPECT_TRUE(layer->locked);
    EXPECT_EQ(NewestStep(), L"Toggle Layer lock");
}

TEST_F(LayersPanelFrameTest, RowsShowInAMaximisedFrame)
{
    // The panel's height limit counts from its place in the layers column, not from the screen's top.
    ShowWindow(window, SW_MAXIMIZE);
    shelltest::Pump();
    Press(kNewLayerButton);
    shelltest::Pump();
    RECT rows = {};
    RECT item = {};
    GetWindowRect(Rows().Handle(), &rows);
    GetWindowRect(Rows().ItemAt(1)->Handle(), &item);
    EXPECT_GE(rows.bottom - rows.top, Rows().ContentHeightPixels());
    EXPECT_LE(item.bottom, rows.bottom);
}

TEST_F(LayersPanelFrameTest, ElementRowMenuActsInTheRowsList)
{
    // Three elements on the layer, the middle one of another kind; the list expanded.
    Layer* layer = BottomFirst()[0];
    std::vector<LayerTestElement*> made;
    for (uint32_t i = 0; i < 3; ++i) {
        made.push_back(new LayerTestElement(i));
        layer->AppendElement(made.back());
    }
    made[1]->typeKey = L"ellipse";
    editor.Tools()->Layers().Refresh(layer);
    LayerElementList* item = Rows().ItemAt(0);
    Rows().ToggleExpand(item);
    ASSERT_EQ(item->RowElements().size(), 3u);
    HWND list = item->Item(item->ListId());
    auto focus = [list](int row) {
        ListView_SetItemState(list, -1, 0, LVIS_SELECTED | LVIS_FOCUSED);
        ListView_SetItemState(list, row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    };

    // "Select All Similar Elements" on the front row: both elements of its kind, not the ellipse.
    focus(0);
    static int answer = 0;
    const ContextMenuRecorder previous = SetContextMenuRecorderForTesting([](HMENU, void*) { return answer; }, nullptr);
    answer = kCmdSelectAllSimilar;
    editor.ShowLayerElementMenu(made[2]);
    SetContextMenuRecorderForTesting(previous, nullptr);
    EXPECT_TRUE(editor.Selection().IsSelected(made[0]));
    EXPECT_TRUE(editor.Selection().IsSelected(made[2]));
    EXPECT_FALSE(editor.Selection().IsSelected(made[1]));

    // "Hide" (2236) hides the focused row's element through the list's check box.
    focus(1);
    SendMessageW(window, WM_COMMAND, kCmdHideShow, 0);
    shelltest::Pump();
    EXPECT_FALSE(made[1]->visible);
    EXPECT_TRUE(made[0]->visible);

    // The eye hands the layer's visibility to every element on it, and back.
    Rows().ToggleVisible(item);
    for (const LayerTestElement* element : made)
        EXPECT_FALSE(element->layerVisible);
    Rows().ToggleVisible(item);
    for (const LayerTestElement* element : made)
        EXPECT_TRUE(element->layerVisible);
}

TEST_F(LayersPanelFrameTest, RowsStayClearOfTheScrollBar)
{
    // The rows and the background row lie inside the panel's client area, left of its scroll bar, with
    // one layer and with enough layers to scroll, before and after scrolling.
    auto clientOnScreen = [this] {
        RECT client = {};
        GetClientRect(Rows().Handle(), &client);
        MapWindowPoints(Rows().Handle(), nullptr, reinterpret_cast<POINT*>(&client), 2);
        return client;
    };
    auto expectClear = [&](const char* when) {
        const RECT client = clientOnScreen();
        for (int i = 0; i < Rows().ItemCount(); ++i) {
            LayerRow& row = Rows().ItemAt(i)->Row();
            RECT rect = {};
            GetWindowRect(row.Handle(), &rect);
            EXPECT_LE(rect.right, client.right) << when << " row " << i;
            const RECT lock = row.Zones().lock;
            EXPECT_GT(lock.right, lock.left) << when << " row " << i;
            EXPECT_LE(rect.left + lock.right, client.right) << when << " row " << i;
        }
        RECT background = {};
        GetWindowRect(Rows().Item(kBackgroundRowId), &background);
        EXPECT_LE(background.right, client.right) << when;
    };
    shelltest::Pump();
    expectClear("one layer");
    RECT background = {};
    GetWindowRect(Rows().Item(kBackgroundRowId), &background);
    EXPECT_TRUE(IsWindowVisible(Rows().Item(kBackgroundRowId)));
    EXPECT_LE(background.bottom, clientOnScreen().bottom); // one layer needs no scrolling
    // Without a scroll bar its skinned picture does not show over the rows either.
    HWND overlay = Rows().VerticalOverlay();
    EXPECT_FALSE(overlay && IsWindowVisible(overlay));

    // Layers are added until the panel reaches its height limit and the list scrolls.
    SCROLLINFO info = {};
    info.cbSize = sizeof(info);
    info.fMask = SIF_ALL;
    for (int i = 0; i < 60; ++i) {
        Press(kNewLayerButton);
        if (GetScrollInfo(Rows().Handle(), SB_VERT, &info) && info.nMax - info.nMin + 1 > static_cast<int>(info.nPage))
            break;
    }
    shelltest::Pump();
    ASSERT_TRUE(GetScrollInfo(Rows().Handle(), SB_VERT, &info));
    ASSERT_GT(info.nMax - info.nMin + 1, static_cast<int>(info.nPage));
    EXPECT_TRUE(overlay == nullptr || IsWindowVisible(overlay));
    expectClear("many layers");
    SendMessageW(Rows().Handle(), WM_VSCROLL, SB_BOTTOM, 0);
    shelltest::Pump();
    expectClear("scrolled");
}

TEST_F(LayersPanelFrameTest, BackgroundRowPaintsTheProjectBackground)
{
    // The swatch shows the project's background colour on screen (a blue one, unlike the panel).
    Rows().SetBackground(RGB(20, 60, 200), 255);
    shelltest::Pump();
    HWND row = Rows().Item(kBackgroundRowId);
    ASSERT_TRUE(IsWindowVisible(row));
    RedrawWindow(row, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    const RECT swatch = Rows().BackgroundRow().swatch;
    ASSERT_GT(swatch.right - swatch.left, 2);
    HDC dc = GetDC(row);
    const COLORREF shown = GetPixel(dc, (swatch.left + swatch.right) / 2, (swatch.top + swatch.bottom) / 2);
    ReleaseDC(row, dc);
    EXPECT_EQ(shown, RGB(20, 60, 200));
}

TEST_F(LayersPanelFrameTest, ClicksOnAnEmptyLayerPointAtTheRowOfTheCurrentLayer)
{
    // Every third click on nothing while the current layer is empty says, at the current layer's row,
    // that the element may lie on another layer.
    CanvasView* canvas = editor.Canvas();
    canvas->SetDrawingMode(CanvasMode::Select);
    RECT client{};
    GetClientRect(canvas->Handle(), &client);
    const LPARAM at = MAKELPARAM(client.right / 2, client.bottom / 2);
    for (int click = 0; click < 3; ++click) {
        EXPECT_EQ(Rows().LastBalloon(), nullptr);
        SendMessageW(canvas->Handle(), WM_LBUTTONDOWN, MK_LBUTTON, at);
        SendMessageW(canvas->Handle(), WM_LBUTTONUP, 0, at);
    }
    ASSERT_NE(Rows().LastBalloon(), nullptr);
    EXPECT_STREQ(Rows().LastBalloon(), kEmptyLayerMessage);
    HWND tip = Rows().BalloonWindow();
    ASSERT_NE(tip, nullptr);
    EXPECT_TRUE(IsWindowVisible(tip));
}
