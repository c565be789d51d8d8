// The layers panel in a window of its own: what its rows, menus, popup and element lists send the editor
// (recorded by a sink) for the layers of a small project.
#include "document/bases/ElementGroup.h"
#include "document/project/Layer.h"
#include "editor/layers/LayersPanel.h"
#include "editor/selection/SelectedElementSet.h"
#include "foundation/memory/LMemory.h"
#include "foundation/settings/FeatureFlags.h"
#include "testsupport/LayerTestElement.h"
#include "testsupport/RecordingTaskContext.h"

#include <commctrl.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

struct Note {
    int code;
    WPARAM wparam;
    LPARAM lparam;
    std::wstring text;  // a rename's name
    int moveIndex = -1; // the index of a LayerElementMove
};

class RecordingSink : public LayerPanelSink {
public:
    LRESULT NotifyLayers(int code, WPARAM wparam, LPARAM lparam) override
    {
        Note note{code, wparam, lparam, L""};
        if (code == kLayerNotifyRename) {
            note.text = reinterpret_cast<const wchar_t*>(lparam);
            LFree(reinterpret_cast<void*>(lparam));
        }
        if (code == kLayerNotifyElementToLayer)
            note.moveIndex = reinterpret_cast<const LayerElementMove*>(wparam)->index;
        notes.push_back(note);
        return 0;
    }
    std::vector<Note> Only(int code) const
    {
        std::vector<Note> found;
        for (const Note& note : notes)
            if (note.code == code)
                found.push_back(note);
        return found;
    }
    std::vector<Note> notes;
};

// Answers every menu with the command chosen by the test.
class TestLayersPanel : public LayersPanel {
public:
    using LayersPanel::LayersPanel;
    int menuAnswer = 0;
    HWND balloonWindow = nullptr;
    POINT balloonAt = {};

protected:
    int TrackMenu(HMENU) override { return menuAnswer; }
    void ShowBalloon(HWND window, const wchar_t* text, int x, int y) override
    {
        balloonWindow = window;
        balloonAt = POINT{x, y};
        LayersPanel::ShowBalloon(window, text, x, y);
    }
};

void Pump()
{
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

class LayersPanelTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        owner = CreateWindowExW(0, L"STATIC", L"", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 420, 640, nullptr, nullptr,
                                nullptr, nullptr);
        ASSERT_NE(owner, nullptr);
        const wchar_t* names[3] = {L"A", L"B", L"C"}; // bottom first
        for (int i = 0; i < 3; ++i) {
            layers.push_back(std::make_unique<Layer>(names[i]));
            if (i > 0)
                layers[i - 1]->next = layers[i].get();
        }
        panel = std::make_unique<TestLayersPanel>(&sink, &selection);
        ASSERT_TRUE(panel->Create(owner));
        MoveWindow(panel->Handle(), 0, 0, 400, 600, TRUE);
        panel->ShowLayer(layers[0].get(), layers[0].get());
        Pump();
        sink.notes.clear();
    }
    void TearDown() override
    {
        panel.reset();
        for (auto& layer : layers)
            layer->next = nullptr;
        DestroyWindow(owner);
    }
    LayerElementList* Item(int topIndex) { return panel->ItemAt(topIndex); }
    LPARAM At(int x, int y) { return MAKELPARAM(x, y); }

    HWND owner = nullptr;
    RecordingSink sink;
    SelectedElementSet selection;
    std::vector<std::unique_ptr<Layer>> layers;
    std::unique_ptr<TestLayersPanel> panel;
};

} // namespace

TEST_F(LayersPanelTest, RowsShowTheLayersTopFirst)
{
    ASSERT_EQ(panel->ItemCount(), 3);
    EXPECT_STREQ(Item(0)->State().name, L"C");
    EXPECT_STREQ(Item(2)->State().name, L"A");
    EXPECT_EQ(panel->CurrentItem(), Item(2));
    EXPECT_TRUE(panel->IsCurrentBottom());
    EXPECT_TRUE(IsWindowVisible(panel->Item(kBackgroundRowId)));

    // A changed layer list: the new layer's row goes in its place, the removed layer's row goes.
    layers[1]->opacity = 128;
    auto added = std::make_unique<Layer>(L"D");
    added->next = layers[2].get();
    layers[1]->next = added.get();
    layers[0]->next = layers[1].get();
    panel->UpdateLayers(layers[1].get(), added.get()); // A left the project
    ASSERT_EQ(panel->ItemCount(), 3);
    EXPECT_STREQ(Item(0)->State().name, L"C");
    EXPECT_STREQ(Item(1)->State().name, L"D");
    EXPECT_STREQ(Item(2)->State().name, L"B");
    EXPECT_EQ(Item(2)->State().percent, 50u); // alpha 128 shows 50%
    EXPECT_EQ(panel->CurrentItem(), Item(1));
    EXPECT_EQ(sink.Only(kLayerNotifySize).size(), 1u);
    layers[1]->next = layers[2].get();
    added->next = nullptr;

    // No layers: no rows and no background row.
    panel->Clear();
    EXPECT_EQ(panel->ItemCount(), 0);
    EXPECT_FALSE(IsWindowVisible(panel->Item(kBackgroundRowId)));
}

TEST_F(LayersPanelTest, LayerDragReorders)
{
    // Row C (top) dragged down past A: the row moves at once, and the drop sends 8 with C and 0.
    LayerRow& row = Item(0)->Row();
    const int h = row.height;
    PostMessageW(row.Handle(), WM_LBUTTONDOWN, MK_LBUTTON, At(2, h / 2));
    PostMessageW(row.Handle(), WM_MOUSEMOVE, MK_LBUTTON, At(2, h / 2 + 3 * h));
    PostMessageW(row.Handle(), WM_LBUTTONUP, 0, At(2, h / 2 + 3 * h));
    Pump();
    const std::vector<Note> moved = sink.Only(kLayerNotifyMoved);
    ASSERT_EQ(moved.size(), 1u);
    EXPECT_EQ(moved[0].wparam, reinterpret_cast<WPARAM>(layers[2].get()));
    EXPECT_EQ(moved[0].lparam, 0);
    EXPECT_STREQ(Item(0)->State().name, L"B");
    EXPECT_STREQ(Item(2)->State().name, L"C");
    EXPECT_EQ(panel->CurrentItem(), Item(2)); // the dragged row was selected
}

TEST_F(LayersPanelTest, EyeLockAndMenuCommands)
{
    auto* element = new LayerTestElement(1);
    layers[0]->AppendElement(element);
    selection.SetLayerElements(layers[0].get(), layers[0]->elements);
    selection.AddElement(element);
    ASSERT_NE(selection.Selected(), nullptr);
    LayerElementList* top = Item(0);
    panel->ToggleVisible(top);
    ASSERT_EQ(sink.Only(kLayerNotifyVisibility).size(), 1u);
    EXPECT_EQ(sink.Only(kLayerNotifyVisibility)[0].wparam, reinterpret_cast<WPARAM>(layers[2].get()));
    EXPECT_EQ(sink.Only(kLayerNotifyVisibility)[0].lparam, 0);
    EXPECT_EQ(selection.Selected(), nullptr);
    panel->ToggleLock(top);
    ASSERT_EQ(sink.Only(kLayerNotifyLock).size(), 1u);
    EXPECT_EQ(sink.Only(kLayerNotifyLock)[0].lparam, 1);

    // The menu's states follow the layer: hidden shows "Show Layer", no elements no "Copy Layer".
    HMENU menu = panel->BuildLayerMenu(top);
    wchar_t text[64] = {};
    GetMenuStringW(menu, kLayerMenuVisibility, text, 64, MF_BYCOMMAND);
    EXPECT_STREQ(text, L"Show Layer");
    EXPECT_TRUE(GetMenuState(menu, kLayerMenuCopy, MF_BYCOMMAND) & MF_GRAYED);
    EXPECT_TRUE(GetMenuState(menu, kLayerMenuPaste, MF_BYCOMMAND) & MF_GRAYED);
    EXPECT_FALSE(GetMenuState(menu, kLayerMenuDelete, MF_BYCOMMAND) & MF_GRAYED);
    DestroyMenu(menu);
    panel->menuAnswer = kLayerMenuDuplicate;
    panel->ShowLayerMenu(top);
    ASSERT_EQ(sink.Only(kLayerNotifyDuplicate).size(), 1u);
    EXPECT_EQ(sink.Only(kLayerNotifyDuplicate)[0].wparam, reinterpret_cast<WPARAM>(layers[2].get()));
    // A command without a menu item under it does nothing.
    SendMessageW(panel->Handle(), WM_COMMAND, kLayerMenuDelete, 0);
    EXPECT_TRUE(sink.Only(kLayerNotifyDelete).empty());
}

TEST_F(LayersPanelTest, RenameTrimsAndIgnoresBlanks)
{
    struct Case {
        const wchar_t* typed;
        const wchar_t* sent; // null: nothing sent
    } cases[] = {{L"   ", nullptr}, {L"C", nullptr}, {L"Logo ", L"Logo"}, {L"  Two words\t", L"Two words"}};
    LayerElementList* item = Item(0);
    for (const Case& c : cases) {
        sink.notes.clear();
        panel->NameClicked(item); // selects, then renames the current row
        panel->NameClicked(item);
        ASSERT_TRUE(item->IsRenaming());
        EXPECT_EQ(sink.Only(kLayerNotifyRenameStarted).size(), 1u);
        HWND box = item->Item(kLayerRenameBoxId);
        SetWindowTextW(box, c.typed);
        // Enter in the box, or the box losing the focus (command 2001), ends the rename.
        if (c.sent && c.sent[0] == L'L')
            SendMessageW(box, WM_KEYDOWN, VK_RETURN, 0);
        else
            SendMessageW(panel->Handle(), WM_COMMAND, kEndRenameCommand, 0);
        EXPECT_FALSE(item->IsRenaming());
        const std::vector<Note> renames = sink.Only(kLayerNotifyRename);
        if (!c.sent) {
            EXPECT_TRUE(renames.empty()) << c.typed;
            continue;
        }
        ASSERT_EQ(renames.size(), 1u);
        EXPECT_EQ(renames[0].wparam, reinterpret_cast<WPARAM>(layers[2].get()));
        EXPECT_EQ(renames[0].text, c.sent);
    }
}

TEST_F(LayersPanelTest, OpacityPopupSendsTheByteUnlessLocked)
{
    LayerElementList* item = Item(0);
    panel->ToggleOpacityPopup(item, POINT{100, 100});
    ASSERT_TRUE(panel->IsPopupOpen());
    HWND popup = panel->OpacityPopup().Handle();
    HWND slider = GetDlgItem(popup, kOpacitySliderId);
    SendMessageW(slider, TBM_SETPOS, TRUE, 50);
    SendMessageW(popup, WM_HSCROLL, TB_THUMBTRACK, reinterpret_cast<LPARAM>(slider));
    EXPECT_EQ(item->State().percent, 50u); // the text follows the drag
    EXPECT_TRUE(sink.Only(kLayerNotifyOpacity).empty());
    SendMessageW(popup, WM_HSCROLL, TB_ENDTRACK, reinterpret_cast<LPARAM>(slider));
    ASSERT_EQ(sink.Only(kLayerNotifyOpacity).size(), 1u);
    EXPECT_EQ(sink.Only(kLayerNotifyOpacity)[0].lparam, 128);

    // A locked layer: the balloon, the slider and text back, nothing sent.
    sink.notes.clear();
    layers[2]->locked = true;
    item->TakeLayerValues();
    SendMessageW(slider, TBM_SETPOS, TRUE, 20);
    SendMessageW(popup, WM_HSCROLL, TB_ENDTRACK, reinterpret_cast<LPARAM>(slider));
    EXPECT_TRUE(sink.Only(kLayerNotifyOpacity).empty());
    ASSERT_NE(panel->LastBalloon(), nullptr);
    EXPECT_STREQ(panel->LastBalloon(), L"Layer is locked. Unlock it to proceed modification.");
    EXPECT_EQ(SendMessageW(slider, TBM_GETPOS, 0, 0), 100);
    EXPECT_EQ(item->State().percent, 100u);
    // The arrow again closes it.
    panel->ToggleOpacityPopup(item, POINT{100, 100});
    EXPECT_FALSE(panel->IsPopupOpen());
}

TEST_F(LayersPanelTest, ABalloonAtTheCurrentRowNeedsARowAndAText)
{
    LayerElementList* current = panel->CurrentItem();
    ASSERT_NE(current, nullptr);
    EXPECT_FALSE(panel->ShowBalloonAtCurrentRow(L""));
    EXPECT_FALSE(panel->ShowBalloonAtCurrentRow(nullptr));
    EXPECT_EQ(panel->balloonWindow, nullptr);
    ASSERT_TRUE(panel->ShowBalloonAtCurrentRow(L"This layer is empty."));
    EXPECT_EQ(panel->balloonWindow, current->Row().Handle());
    EXPECT_EQ(panel->balloonAt.x, current->Row().width / 2);
    EXPECT_EQ(panel->balloonAt.y, current->Row().height / 2);
    EXPECT_STREQ(panel->LastBalloon(), L"This layer is empty.");
    // Without rows there is nowhere to show it.
    panel->Clear();
    EXPECT_FALSE(panel->ShowBalloonAtCurrentRow(L"This layer is empty."));
}

TEST_F(LayersPanelTest, BackgroundMenuCommandsSendTheColour)
{
    panel->SetBackground(RGB(10, 20, 30), 255);
    struct Case {
        int command;
        WPARAM sent;
    } cases[] = {{kBackgroundTransparent, RGB(10, 20, 30)},
                 {kBackgroundBlack, 0xFF000000u},
                 {kBackgroundWhite, 0xFFFFFFFFu}};
    for (const Case& c : cases) {
        sink.notes.clear();
        panel->BackgroundRow().OnCommand(c.command, 0);
        ASSERT_EQ(sink.Only(kLayerNotifyBackground).size(), 1u) << c.command;
        EXPECT_EQ(sink.Only(kLayerNotifyBackground)[0].wparam, c.sent);
    }
    sink.notes.clear();
    panel->BackgroundRow().OnCommand(kBackgroundCanvasSize, 0);
    panel->BackgroundRow().OnCommand(kBackgroundImageCommand, 0);
    ASSERT_EQ(sink.notes.size(), 2u);
    EXPECT_EQ(sink.notes[0].code, kLayerNotifyCanvasSize);
    EXPECT_EQ(sink.notes[1].code, kLayerNotifyBackgroundImage);
}

class ElementListTest : public LayersPanelTest {
protected:
    void SetUp() override
    {
        LayersPanelTest::SetUp();
        // Layer A (current, bottom) holds four elements; the front two form a group.
        for (uint32_t i = 0; i < 4; ++i) {
            auto* element = new LayerTestElement(i);
            elements.push_back(element);
            layers[0]->AppendElement(element);
        }
        elements[2]->group = &group;
        elements[3]->group = &group;
        selection.SetLayerElements(layers[0].get(), layers[0]->elements);
        item = Item(2);
        panel->ToggleExpand(item);
        panel->FillElementList(layers[0].get(), layers[0]->elements, false, nullptr);
        sink.notes.clear();
    }
    void TearDown() override
    {
        for (Element* element : elements)
            element->group = nullptr;
        LayersPanelTest::TearDown();
    }
    void ChooseRows(std::initializer_list<int> rows)
    {
        HWND list = item->Item(item->ListId());
        ListView_SetItemState(list, -1, 0, LVIS_SELECTED);
        for (int row : rows)
            ListView_SetItemState(list, row, LVIS_SELECTED, LVIS_SELECTED);
    }

    ElementGroup group{1, false, false, L"Pair"};
    std::vector<Element*> elements; // back to front
    LayerElementList* item = nullptr;
};

TEST_F(ElementListTest, RowsListTheFrontFirstAndAGroupIsChosenWhole)
{
    ASSERT_EQ(item->RowElements().size(), 4u);
    EXPECT_EQ(item->RowElements()[0], elements[3]);
    EXPECT_EQ(item->RowElements()[3], elements[0]);
    // One member of the group chosen: the other is selected with it, on the canvas too.
    ChooseRows({0});
    panel->ListSelectionChanged(item);
    EXPECT_EQ(item->SelectedRows(), (std::vector<int>{0, 1}));
    panel->ListClicked(item);
    EXPECT_EQ(selection.CountSelected(), 2u);
    EXPECT_TRUE(selection.IsSelected(elements[2]));
    EXPECT_TRUE(selection.IsSelected(elements[3]));
    EXPECT_EQ(sink.Only(kLayerNotifyListSelection).size(), 1u);
    // Choosing another row afterwards leaves that row alone: the group does not come back while the list
    // clears its rows one by one.
    ChooseRows({3});
    EXPECT_EQ(item->SelectedRows(), (std::vector<int>{3}));
}

TEST_F(ElementListTest, AnInvisibleElementIsNotSelected)
{
    elements[0]->visible = false;
    item->SetRowChecked(3, false);
    ChooseRows({2, 3});
    panel->ListClicked(item);
    ASSERT_NE(panel->LastBalloon(), nullptr);
    EXPECT_STREQ(panel->LastBalloon(), L"Element is invisible, make it visible to select it.");
    EXPECT_TRUE(selection.IsSelected(elements[1]));
    EXPECT_FALSE(selection.IsSelected(elements[0]));
    EXPECT_EQ(item->SelectedRows(), (std::vector<int>{2}));
}

TEST_F(ElementListTest, ListHeightsAndStoppedFills)
{
    // An empty expanded list is 4.187 character heights.
    panel->RefillElementLists(layers[0].get(), nullptr);
    EXPECT_EQ(item->ListHeight(), ElementListHeight(0, 1, panel->CharHeightsToPixels(100.0f) / 100.0f));
    EXPECT_EQ(item->ItemHeight(), item->RowHeight() + item->ListHeight());

    // A stop request after 100 of 10,000 elements leaves 100 rows, reported as it went.
    std::unique_ptr<Layer> many = std::make_unique<Layer>(L"Many");
    for (uint32_t i = 0; i < 10000; ++i)
        many->AppendElement(new LayerTestElement(i));
    layers[2]->next = many.get();
    panel->UpdateLayers(layers[0].get(), layers[0].get());
    RecordingTaskContext task(99);
    panel->FillElementList(many.get(), many->elements, true, &task);
    LayerElementList* manyItem = panel->ItemOf(many.get());
    ASSERT_NE(manyItem, nullptr);
    EXPECT_TRUE(manyItem->IsExpanded());
    EXPECT_EQ(manyItem->RowElements().size(), 100u);
    ASSERT_FALSE(task.statuses.empty());
    EXPECT_EQ(task.statuses.back(), L"Added to Layer: 100 of 10000");
    layers[2]->next = nullptr;
    panel->UpdateLayers(layers[0].get(), layers[0].get());
}

TEST_F(ElementListTest, DropsMoveElementsAndAlwaysCommit)
{
    RECT rect = {};
    GetWindowRect(item->Handle(), &rect);
    MapWindowPoints(nullptr, panel->Handle(), reinterpret_cast<POINT*>(&rect), 2);
    const int y = rect.top + item->RowHeight() + 2;

    // A row dropped on its own place moves nothing and still commits.
    ChooseRows({1});
    panel->ElementDropped(item, 1, POINT{10, y});
    EXPECT_TRUE(sink.Only(kLayerNotifyElementMoved).empty());
    ASSERT_EQ(sink.Only(kLayerNotifyCommitMoves).size(), 1u);
    EXPECT_EQ(sink.notes.back().code, kLayerNotifyCommitMoves);

    // The back element dropped at the front: one move to position 0.
    sink.notes.clear();
    ChooseRows({3});
    panel->ElementDropped(item, 0, POINT{10, y});
    const std::vector<Note> moves = sink.Only(kLayerNotifyElementMoved);
    ASSERT_EQ(moves.size(), 1u);
    EXPECT_EQ(moves[0].wparam, reinterpret_cast<WPARAM>(elements[0]));
    EXPECT_EQ(moves[0].lparam, 0);

    // Dropped on another layer's row: the elements go to its front in order, both lists refill.
    sink.notes.clear();
    ChooseRows({2, 3});
    GetWindowRect(Item(0)->Handle(), &rect);
    MapWindowPoints(nullptr, panel->Handle(), reinterpret_cast<POINT*>(&rect), 2);
    panel->ElementDropped(item, -1, POINT{10, rect.top + 2});
    const std::vector<Note> transfers = sink.Only(kLayerNotifyElementToLayer);
    ASSERT_EQ(transfers.size(), 2u);
    EXPECT_EQ(transfers[0].lparam, reinterpret_cast<LPARAM>(layers[2].get()));
    EXPECT_EQ(transfers[0].moveIndex, 0);
    EXPECT_EQ(transfers[1].moveIndex, 1);
    EXPECT_EQ(sink.Only(kLayerNotifyFillList).size(), 2u);
    EXPECT_EQ(sink.notes.back().code, kLayerNotifyCommitMoves);
}

TEST_F(LayersPanelTest, OpacityPopupClosesWhenItLosesTheActivation)
{
    LayerElementList* item = Item(1);
    panel->ToggleOpacityPopup(item, POINT{100, 100});
    ASSERT_TRUE(panel->IsPopupOpen());
    HWND popup = panel->OpacityPopup().Handle();
    SendMessageW(popup, WM_ACTIVATE, WA_INACTIVE, reinterpret_cast<LPARAM>(owner));
    Pump();
    EXPECT_FALSE(panel->IsPopupOpen());
    EXPECT_FALSE(IsWindow(popup));
    // The click on the arrow that took the activation away does not open it again; the next click does.
    panel->ToggleOpacityPopup(item, POINT{100, 100});
    EXPECT_FALSE(panel->IsPopupOpen());
    panel->ToggleOpacityPopup(item, POINT{100, 100});
    ASSERT_TRUE(panel->IsPopupOpen());
    // Dragging the slider still reaches the row after a reopening.
    HWND slider = GetDlgItem(panel->OpacityPopup().Handle(), kOpacitySliderId);
    SendMessageW(slider, TBM_SETPOS, TRUE, 30);
    SendMessageW(panel->OpacityPopup().Handle(), WM_HSCROLL, TB_THUMBTRACK, reinterpret_cast<LPARAM>(slider));
    EXPECT_EQ(item->State().percent, 30u);
    // Esc closes it the same way.
    SendMessageW(panel->OpacityPopup().Handle(), WM_COMMAND, IDCANCEL, 0);
    EXPECT_FALSE(panel->IsPopupOpen());

    // Opened at the right edge of the work area, it moves left to stay whole on the screen.
    RECT work = {};
    ASSERT_TRUE(SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0));
    panel->ToggleOpacityPopup(Item(0), POINT{work.right - 5, work.top + 40});
    ASSERT_TRUE(panel->IsPopupOpen());
    RECT placed = {};
    GetWindowRect(panel->OpacityPopup().Handle(), &placed);
    EXPECT_LE(placed.right, work.right);
    EXPECT_EQ(placed.top, work.top + 40);
}

TEST_F(ElementListTest, SameTypeJoinsTheSelection)
{
    auto* odd = static_cast<LayerTestElement*>(elements[1]);
    odd->typeKey = L"ellipse";
    elements[2]->visible = false; // hidden: never selected
    HWND list = item->Item(item->ListId());
    // The back element (row 3) focused and selected: its kind joins the selection, the ellipse does not.
    ChooseRows({3});
    ListView_SetItemState(list, 3, LVIS_FOCUSED, LVIS_FOCUSED);
    SendMessageW(panel->Handle(), WM_APP_NOTIFY_BASE + kLayerNotifySameType, reinterpret_cast<WPARAM>(item), 0);
    EXPECT_TRUE(selection.IsSelected(elements[0]));
    EXPECT_TRUE(selection.IsSelected(elements[3]));
    EXPECT_FALSE(selection.IsSelected(elements[1]));
    EXPECT_FALSE(selection.IsSelected(elements[2]));
    EXPECT_EQ(item->SelectedRows(), (std::vector<int>{0, 3}));
    EXPECT_TRUE(sink.Only(kLayerNotifyListSelection).empty()); // the panel's own change, not a click

    // The ellipse focused: it joins what is selected already.
    ChooseRows({2});
    ListView_SetItemState(list, 2, LVIS_FOCUSED, LVIS_FOCUSED);
    panel->SelectSameType(item);
    EXPECT_EQ(selection.CountSelected(), 3u);
    EXPECT_TRUE(selection.IsSelected(elements[1]));

    // An item the panel does not hold is ignored.
    selection.Clear(nullptr);
    LayerElementList stranger(*panel, layers[0].get(), 9999);
    SendMessageW(panel->Handle(), WM_APP_NOTIFY_BASE + kLayerNotifySameType, reinterpret_cast<WPARAM>(&stranger), 0);
    EXPECT_EQ(selection.CountSelected(), 0u);
}

TEST_F(ElementListTest, FocusedRowCommandsFlipTheBoxAndLeaveLabelsAloneWithoutTheFlag)
{
    HWND list = item->Item(item->ListId());
    ChooseRows({1});
    ListView_SetItemState(list, 1, LVIS_FOCUSED, LVIS_FOCUSED);
    SendMessageW(item->Handle(), WM_COMMAND, kToggleFocusedCheckCommand, 0);
    EXPECT_FALSE(item->IsRowChecked(1));
    const std::vector<Note> flips = sink.Only(kLayerNotifyElementVisible);
    ASSERT_EQ(flips.size(), 1u);
    EXPECT_EQ(flips[0].wparam, reinterpret_cast<WPARAM>(elements[2]));

    // Label edits need the feature flag (drawn when the list was made): without it the command opens no
    // edit box.
    SendMessageW(item->Handle(), WM_COMMAND, kEditFocusedLabelCommand, 0);
    if (GetFeatureFlag(L"Wh4k"))
        EXPECT_NE(ListView_GetEditControl(list), nullptr);
    else
        EXPECT_EQ(ListView_GetEditControl(list), nullptr);
}
