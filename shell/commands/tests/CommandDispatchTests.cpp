// The editor's commands on the real frame: the dispatch through the table, the refusals explained at
// the button that helps, the start screen, the tool buttons and tips, and Undo and Redo of a drawn
// rectangle.
#include "shell/tests/ShellFrameFixture.h"

#include "document/bases/Element.h"
#include "document/bases/Tool.h"
#include "document/project/Layer.h"
#include "document/project/Project.h"
#include "document/project/ProjectDocument.h"
#include "editor/canvas/CanvasView.h"
#include "editor/canvasarea/CanvasAreaWindow.h"
#include "foundation/settings/LSettings.h"
#include "shell/EditorTools.h"
#include "shell/commands/CommandStubTable.h"
#include "shell/commands/CommandUsageNames.h"
#include "shell/controllers/EditorControllers.h"
#include "ui/bars/LTabbedToolBar.h"
#include "ui/mainwindow/InfoBarControl.h"
#include "ui/skin/LFrameCaptionHandler.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

// Every switch the commands read is decided, so the ribbon is the same on every run.
class CommandFrameTest : public shelltest::ShownEditorTest {
protected:
    explicit CommandFrameTest(const wchar_t* switches = L"HAgnYy6wGkfmTzxnOhmpXSMoQueoZ1fwAHdrSkytPf4tBu0rPfdr"
                                                        L"QUORVELPresetbrushes2offQUORVELAddknifeoff")
            : ShownEditorTest(switches)
    {}
    void Command(int id, int source = kCommandFromMenuOrRibbon)
    {
        SendMessageW(window, WM_COMMAND, MAKEWPARAM(id, source), 0);
        // An explanation's balloon polls with a zero timer, which would keep the test's pump busy.
        editor.CloseBalloon();
    }
    void NewProject()
    {
        Command(kCmdNewProject);
        ASSERT_NE(editor.CurrentDocument(), nullptr);
        ASSERT_TRUE(Rendered());
    }
    LPARAM AtPage(float x, float y) { return shelltest::CanvasPointAt(*editor.Canvas(), x, y); }
    Layer* CurrentLayer() { return editor.Selection().CurrentLayer(); }
    void DragRectangle()
    {
        Command(kCmdRectangle);
        const HWND view = editor.Canvas()->Handle();
        PostMessageW(view, WM_LBUTTONDOWN, MK_LBUTTON, AtPage(40, 40));
        PostMessageW(view, WM_MOUSEMOVE, MK_LBUTTON, AtPage(90, 70));
        PostMessageW(view, WM_MOUSEMOVE, MK_LBUTTON, AtPage(140, 100));
        PostMessageW(view, WM_LBUTTONUP, 0, AtPage(140, 100));
        ASSERT_TRUE(shelltest::PumpUntil([this] { return CurrentLayer() && CurrentLayer()->elements; }));
    }
    // A key as the loop offers it, with Ctrl held.
    bool CtrlKey(WPARAM key)
    {
        BYTE state[256] = {};
        GetKeyboardState(state);
        const BYTE before = state[VK_CONTROL];
        state[VK_CONTROL] = 0x80;
        SetKeyboardState(state);
        const bool taken = editor.TranslateKey(window, WM_KEYDOWN, key, 0);
        state[VK_CONTROL] = before;
        SetKeyboardState(state);
        shelltest::Pump();
        return taken;
    }
    std::wstring MenuText(int command)
    {
        wchar_t text[300] = {};
        GetMenuStringW(editor.GetMenu(), static_cast<UINT>(command), text, 299, MF_BYCOMMAND);
        return text;
    }
    std::wstring Tip(int command)
    {
        ToolBarItem* item = editor.ToolBar() ? editor.ToolBar()->FindItemPreferVisible(command) : nullptr;
        return item ? item->tooltip : L"";
    }
};

} // namespace

TEST_F(CommandFrameTest, StartScreenLetsOnlyItsOwnCommandThrough)
{
    editor.SetStartScreenShown(true);
    Command(kCmdNewProject);
    Command(kCmdUndo);
    EXPECT_EQ(editor.CurrentDocument(), nullptr);
    EXPECT_EQ(editor.LastExplanation().condition, -1);
    editor.SetStartScreenShown(false);
    NewProject();
}

TEST_F(CommandFrameTest, RefusedCommandsExplainAtTheButtonThatHelps)
{
    ASSERT_NE(editor.ToolBar(), nullptr);
    // No project: Undo points at New on Home.
    Command(kCmdUndo);
    EXPECT_STREQ(editor.LastExplanation().text, L"Create New project to start using Undo option");
    EXPECT_EQ(editor.LastExplanation().anchor, kCmdNewProject);
    EXPECT_EQ(editor.ToolBar()->CurrentTab(), 1);
    // A refused tool leaves its button checked only when it is the current tool's.
    editor.ToolBar()->SetCommandChecked(kCmdLine, true);
    Command(kCmdLine);
    EXPECT_STREQ(editor.LastExplanation().text, L"Create New project to start using Line tool");
    EXPECT_FALSE(editor.ToolBar()->IsCommandChecked(kCmdLine));
    // Drop-downs explain themselves in their own words (the Effects menu waits for a document too).
    Command(kCmdEffects);
    EXPECT_STREQ(editor.LastExplanation().text, L"Create New project to start using Effects options");
    Command(kCmdChangePathType);
    EXPECT_STREQ(editor.LastExplanation().text, L"Create New project to start using Path Conversion option");
    // A fresh project: nothing to undo.
    NewProject();
    Command(kCmdChangePathType);
    EXPECT_STREQ(editor.LastExplanation().text, L"Add Draw/Shape elements to use Path Conversion option");
    Command(kCmdUndo);
    EXPECT_STREQ(editor.LastExplanation().text, L"No changes detected to use Undo option");
    EXPECT_EQ(editor.LastExplanation().anchor, kCmdUndo);
    Command(kCmdDelete);
    EXPECT_STREQ(editor.LastExplanation().text, L"Add Draw/Shape elements to use Delete option");
    EXPECT_EQ(editor.LastExplanation().anchor, kCmdHomePen);
    // An element, nothing selected: Cut points at Select with the Select tab shown.
    DragRectangle();
    editor.Tools()->Registry().ClearTools();
    editor.RefreshCommandStates();
    Command(kCmdCut);
    EXPECT_STREQ(editor.LastExplanation().text, L"Please select an element to start using Cut option");
    EXPECT_EQ(editor.LastExplanation().anchor, kCmdSelectTool);
    // The balloon stays on the Select tab, at its own Select button.
    EXPECT_EQ(editor.ToolBar()->CurrentTab(), 3);
}

TEST_F(CommandFrameTest, TwoExplanationsWithoutRefreshUseTheSameFlags)
{
    NewProject();
    editor.RefreshCommandStates();
    editor.ExplainUnavailableCommand(kCmdUndo, L"Undo option", false);
    EXPECT_STREQ(editor.LastExplanation().text, L"No changes detected to use Undo option");
    // The document changes without a refresh: the flags of the first explanation still speak.
    editor.CurrentDocument()->markedChanged = true;
    editor.ExplainUnavailableCommand(kCmdUndo, L"Undo option", false);
    EXPECT_STREQ(editor.LastExplanation().text, L"No changes detected to use Undo option");
    editor.RefreshCommandStates();
    editor.ExplainUnavailableCommand(kCmdUndo, L"Undo option", false);
    EXPECT_STREQ(editor.LastExplanation().text, L"No changes detected to Undo");
}

TEST_F(CommandFrameTest, MenuEntriesWithoutTheirButtonTestTheOpenDocument)
{
    ASSERT_NE(editor.ToolBar(), nullptr);
    int tab = 0, item = 0;
    ASSERT_FALSE(editor.ToolBar()->FindItemById(tab, kCmdRoundedRectangle, item)); // no Rounded Rectangle button
    Command(kCmdRoundedRectangle);
    EXPECT_STREQ(editor.LastExplanation().text, L"Create New project to start using Rounded Rectangle");
    NewProject();
    Command(kCmdRoundedRectangle);
    EXPECT_STREQ(editor.CurrentToolKey(), L"rounded rectangle");
    // A shortcut tests the button, which this ribbon does not have.
    Command(kCmdSelectTool);
    Command(kCmdRoundedRectangle, kCommandFromShortcut);
    EXPECT_STREQ(editor.CurrentToolKey(), L"");
}

TEST_F(CommandFrameTest, CommandsRunThroughTheTableOrSaySoInTheMessageBar)
{
    NewProject();
    Command(kCmdZoom400); // Zoom 400%
    EXPECT_FLOAT_EQ(editor.Canvas()->Zoom(), 4.0f);
    Command(kCmdZoom1600); // Zoom 1600%
    EXPECT_FLOAT_EQ(editor.Canvas()->Zoom(), 16.0f);
    for (int stub : {kCmdDeleteLayer, kCmdChangeColor, kCmdEditMemberFirst + 50}) {
        SCOPED_TRACE(stub);
        ASSERT_TRUE(IsStubCommand(stub));
        editor.MessageBar()->Show(L"", nullptr, 0, nullptr, 0, -1);
        Command(stub);
        ASSERT_NE(editor.MessageBar()->Message(), nullptr);
        EXPECT_STREQ(editor.MessageBar()->Message(), kCommandNotBuiltText);
    }
    // The message belongs to that command: the next one from a key or a button takes it away; a control's
    // own notification (an edit box's change) does not.
    Command(kCmdRectangleOptions);
    EXPECT_EQ(editor.LastHint(), nullptr);
    Command(kCmdDeleteLayer);
    SendMessageW(window, WM_COMMAND, MAKEWPARAM(kCmdZoom400, EN_CHANGE), 0);
    EXPECT_TRUE(editor.MessageBar()->IsShown());
    Command(kCmdZoom400, kCommandFromShortcut);
    EXPECT_FALSE(editor.MessageBar()->IsShown());
    EXPECT_EQ(editor.LastHint(), nullptr);
}

namespace {

// With "Skyh" the ribbon's Text (2252) opens the text menu and the bar has no button 2056 of its own.
class TextMenuFrameTest : public CommandFrameTest {
protected:
    TextMenuFrameTest()
            : CommandFrameTest(L"HAgnYy6wGkfmTzxnOhmpXSMoQueoZ1fwAHdrSkyhPf4tBu0rPfdrYx5oQUORVELPresetbrushes2off"
                               L"QUORVELAddknifeoff")
    {}
    int CountLayerElements()
    {
        int count = 0;
        for (const Element* element = CurrentLayer() ? CurrentLayer()->elements : nullptr; element;
             element = element->next)
            ++count;
        return count;
    }
};

} // namespace

// The text menu's entry, the Tools menu's and the key T all make a text box, though the bar shows the
// ribbon's Text button in place of 2056; without a project they are refused.
TEST_F(TextMenuFrameTest, TextRunsFromEveryPlaceWithoutItsOwnButton)
{
    int tab = 0, item = 0;
    ASSERT_FALSE(editor.ToolBar()->FindItemById(tab, kCmdText, item));
    Command(kCmdText, kCommandFromShortcut);
    EXPECT_EQ(editor.CurrentDocument(), nullptr);
    NewProject();
    for (int source : {kCommandFromMenuOrRibbon, kCommandFromShortcut}) {
        SCOPED_TRACE(source);
        Command(kCmdSelectTool);
        const int before = CountLayerElements();
        Command(kCmdText, source);
        EXPECT_STREQ(editor.CurrentToolKey(), L"text");
        EXPECT_EQ(CountLayerElements(), before + 1);
    }
}

TEST_F(CommandFrameTest, ViewTogglesChangeOnlyTheirSettingAndCheckMark)
{
    const struct {
        int command;
        const wchar_t* setting;
        bool byDefault;
    } toggles[] = {{kCmdDisplayGridLines, L"GridLines", false},
                   {kCmdEnableSnappingToGridLines, L"MoveResizeSnapping", true},
                   {kCmdEnableSnappingToOtherElements, L"OtherElementSnapping", true},
                   {kCmdEnableRotationSnapping, L"RotationSnapping", true}};
    for (const auto& toggled : toggles) {
        SCOPED_TRACE(toggled.command);
        bool before[4];
        for (int i = 0; i < 4; ++i)
            before[i] = ReadSettingBool(L"Options", toggles[i].setting, toggles[i].byDefault);
        Command(toggled.command);
        for (int i = 0; i < 4; ++i) {
            const bool now = ReadSettingBool(L"Options", toggles[i].setting, toggles[i].byDefault);
            EXPECT_EQ(now, toggles[i].command == toggled.command ? !before[i] : before[i]) << toggles[i].setting;
        }
        const UINT state = GetMenuState(editor.GetMenu(), static_cast<UINT>(toggled.command), MF_BYCOMMAND);
        ASSERT_NE(state, static_cast<UINT>(-1)); // the View menu holds the toggle
        EXPECT_EQ((state & MF_CHECKED) != 0, !before[&toggled - toggles]);
    }
}

TEST_F(CommandFrameTest, ToolChoicesCheckTheirButtonsAndShowTheirTips)
{
    NewProject();
    LTabbedToolBar* bar = editor.ToolBar();
    ASSERT_NE(bar, nullptr);
    Command(kCmdLine);
    EXPECT_TRUE(bar->IsCommandChecked(kCmdLine));
    EXPECT_FALSE(bar->IsCommandChecked(kCmdSelectTool));
    Command(kCmdSelectTool);
    EXPECT_FALSE(bar->IsCommandChecked(kCmdLine));
    EXPECT_TRUE(bar->IsCommandChecked(kCmdSelectTool));
    // The straight-line tip on the first ten choices of Line (one above), then never.
    for (int i = 2; i <= 12; ++i) {
        Command(kCmdDeleteLayer); // a stub: the hint line says something else
        Command(kCmdLine);
        // The stub's message goes with the next command; the tip, while it is still due, takes its place.
        EXPECT_STREQ(editor.LastHint(), i <= 10 ? L"Hold Shift key while drawing to make a straight line" : nullptr)
                << i;
        EXPECT_EQ(editor.MessageBar()->IsShown(), i <= 10) << i;
        Command(kCmdSelectTool);
    }
    EXPECT_EQ(ReadSettingInt(L"Settings", L"StraightDrawInfo", 0), 10);
    // The Bezier hint three times.
    for (int i = 1; i <= 4; ++i) {
        Command(kCmdDeleteLayer);
        Command(kCmdBezierCurve);
        EXPECT_STREQ(editor.LastHint(), i <= 3 ? L"Double click first point to close path." : nullptr) << i;
    }
    // The pen from the Tools menu before the Drawing tab was ever shown: the tab that holds the button it
    // is tested on is completed first.
    ASSERT_FALSE(editor.RibbonTabsCompleted().drawing);
    Command(kCmdPenTool);
    EXPECT_TRUE(editor.RibbonTabsCompleted().drawing);
    EXPECT_STREQ(editor.CurrentToolKey(), L"pen");
}

TEST_F(CommandFrameTest, UndoRedoRectangle)
{
    NewProject();
    DragRectangle();
    Element* element = CurrentLayer()->elements;
    ASSERT_NE(editor.Canvas()->ElementTools(), nullptr);
    editor.RefreshCommandStates();
    EXPECT_EQ(Tip(kCmdUndo), L"Undo Rectangle Creation");
    EXPECT_EQ(MenuText(kCmdUndo).substr(0, 23), L"Undo Rectangle Creation");
    EXPECT_TRUE(CtrlKey('Z'));
    EXPECT_EQ(CurrentLayer()->elements, nullptr);
    EXPECT_EQ(editor.Canvas()->ElementTools(), nullptr);
    EXPECT_EQ(editor.Canvas()->GetActiveTool(), nullptr);
    EXPECT_EQ(editor.Selection().CountSelected(), 0u);
    EXPECT_EQ(Tip(kCmdRedo), L"Redo Rectangle Creation");
    EXPECT_EQ(MenuText(kCmdRedo).substr(0, 23), L"Redo Rectangle Creation");
    EXPECT_EQ(Tip(kCmdUndo), L"Undo");
    EXPECT_TRUE(CtrlKey('Y'));
    EXPECT_EQ(CurrentLayer()->elements, element);
    EXPECT_EQ(Tip(kCmdUndo), L"Undo Rectangle Creation");
    // The canvas renders the project again after each step.
    EXPECT_TRUE(shelltest::PumpUntil(
            [this] { return !editor.Cycle()->IsRenderRunning() && editor.Cycle()->Jobs() == nullptr; }));
}

TEST_F(CommandFrameTest, UndoTakingTheErasersElementGoesBackToSelect)
{
    NewProject();
    DragRectangle();
    Command(kCmdEraser);
    ASSERT_STREQ(editor.CurrentToolKey(), L"eraser");
    // Choosing the eraser let the rectangle go; selected again (from its row), the eraser works on it.
    EXPECT_EQ(editor.Canvas()->GetActiveTool(), nullptr);
    ASSERT_TRUE(editor.CanvasArea()->SelectElementTool(CurrentLayer()->elements));
    ASSERT_NE(editor.Canvas()->GetActiveTool(), nullptr);
    editor.RefreshCommandStates();
    Command(kCmdUndo);
    EXPECT_EQ(CurrentLayer()->elements, nullptr);
    EXPECT_STREQ(editor.CurrentToolKey(), L"");
    EXPECT_TRUE(editor.ToolBar()->IsCommandChecked(kCmdSelectTool));
}

TEST_F(CommandFrameTest, QuickAccessStripRunsItsCommandsThroughTheirTests)
{
    LFrameCaptionHandler* caption = editor.Caption();
    ASSERT_NE(caption, nullptr);
    std::vector<const LCaptionButton*> buttons;
    for (const LCaptionButton* button = caption->Buttons(); button; button = button->next)
        buttons.push_back(button);
    ASSERT_EQ(buttons.size(), 4u);
    const int commands[] = {kCmdUndo, kCmdRedo, kCmdSave, kCmdNewProject};
    for (size_t i = 0; i < buttons.size(); ++i) {
        EXPECT_EQ(buttons[i]->command, commands[i]);
        EXPECT_NE(buttons[i]->image, nullptr) << commands[i]; // its picture is in the program's resources
    }
    const auto click = [&](const LCaptionButton* button) {
        const POINT at = {button->x + button->width / 2, button->y + button->height / 2};
        caption->ButtonDown(at);
        caption->ButtonUp(at);
        editor.CloseBalloon();
    };
    // Undo without a project is refused like the bar's Undo and explained at New.
    click(buttons[0]);
    EXPECT_STREQ(editor.LastExplanation().text, L"Create New project to start using Undo option");
    EXPECT_EQ(editor.LastExplanation().anchor, kCmdNewProject);
    // New makes a project; Undo then has nothing to undo.
    click(buttons[3]);
    ASSERT_NE(editor.CurrentDocument(), nullptr);
    click(buttons[0]);
    EXPECT_STREQ(editor.LastExplanation().text, L"No changes detected to use Undo option");
}

TEST_F(CommandFrameTest, UndoOfASelectedElementDrawsTheWholeCanvasAgain)
{
    NewProject();
    DragRectangle();
    ASSERT_NE(editor.Canvas()->GetActiveTool(), nullptr); // drawn with its frame and rotation arrow
    ASSERT_TRUE(Rendered());
    const HWND canvas = editor.Canvas()->Handle();
    ValidateRect(canvas, nullptr);
    editor.UndoCommand();
    RECT update = {};
    RECT client = {};
    GetUpdateRect(canvas, &update, FALSE);
    GetClientRect(canvas, &client);
    EXPECT_TRUE(EqualRect(&update, &client));
}

TEST_F(CommandFrameTest, SelectAllTakesEveryElementOfAnUnlockedLayerAndSelectNoneDropsThem)
{
    NewProject();
    DragRectangle();
    // A second rectangle beside the first.
    Command(kCmdRectangle);
    const HWND view = editor.Canvas()->Handle();
    PostMessageW(view, WM_LBUTTONDOWN, MK_LBUTTON, AtPage(200, 40));
    PostMessageW(view, WM_MOUSEMOVE, MK_LBUTTON, AtPage(260, 100));
    PostMessageW(view, WM_LBUTTONUP, 0, AtPage(260, 100));
    ASSERT_TRUE(shelltest::PumpUntil([this] { return CurrentLayer()->elements && CurrentLayer()->elements->next; }));
    editor.RefreshCommandStates();
    Command(kCmdSelectAll);
    Tool* all = editor.Canvas()->GetActiveTool();
    ASSERT_NE(all, nullptr);
    EXPECT_EQ(all->GetKind(), kMultiElementToolTypeId);
    EXPECT_EQ(editor.Selection().CountSelected(), 2u);
    EXPECT_STREQ(editor.CurrentToolKey(), L"");
    Command(kCmdSelectNone);
    EXPECT_EQ(editor.Canvas()->GetActiveTool(), nullptr);
    EXPECT_EQ(editor.Selection().CountSelected(), 0u);
    // A locked layer's elements are not taken.
    CurrentLayer()->locked = true;
    editor.RefreshCommandStates();
    Command(kCmdSelectAll);
    EXPECT_EQ(editor.Canvas()->GetActiveTool(), nullptr);
    EXPECT_EQ(editor.Selection().CountSelected(), 0u);
}

namespace {

// The shape tip's switch and the knife button on.
class ToolTipFrameTest : public shelltest::ShownEditorTest {
protected:
    ToolTipFrameTest() : ShownEditorTest(L"GkfmQUORVELShapedrawtip4onQUORVELAddknifeon") {}
    void Command(int id)
    {
        SendMessageW(window, WM_COMMAND, id, 0);
        editor.CloseBalloon();
    }
};

} // namespace

TEST_F(ToolTipFrameTest, ShapeAndKnifeTipsShowOncePerRun)
{
    Command(kCmdNewProject);
    ASSERT_TRUE(Rendered());
    Command(kCmdEllipse);
    EXPECT_STREQ(L"Click on the canvas to add an ellipse. Click and drag to create an ellipse of a specific size.",
                 editor.LastHint());
    EXPECT_EQ(1, ReadSettingInt(L"Settings", L"ShapeDrawingInfo", 0));
    Command(kCmdDeleteLayer); // a stub: the hint line says something else
    Command(kCmdPolygon);
    EXPECT_EQ(nullptr, editor.LastHint());
    EXPECT_FALSE(editor.MessageBar()->IsShown());
    EXPECT_EQ(1, ReadSettingInt(L"Settings", L"ShapeDrawingInfo", 0));

    // The knife needs a shape to cut: an ellipse, selected.
    Command(kCmdEllipse);
    const HWND view = editor.Canvas()->Handle();
    PostMessageW(view, WM_LBUTTONDOWN, MK_LBUTTON, shelltest::CanvasPointAt(*editor.Canvas(), 40, 40));
    PostMessageW(view, WM_MOUSEMOVE, MK_LBUTTON, shelltest::CanvasPointAt(*editor.Canvas(), 90, 70));
    PostMessageW(view, WM_LBUTTONUP, 0, shelltest::CanvasPointAt(*editor.Canvas(), 140, 100));
    Layer* layer = editor.Selection().CurrentLayer();
    ASSERT_TRUE(shelltest::PumpUntil([layer] { return layer && layer->elements; }));
    editor.CompleteRibbonTab(kCmdEditTab);
    editor.RefreshCommandStates();
    Command(kCmdKnife);
    EXPECT_STREQ(L"Hold Alt key to draw a straight line.", editor.LastHint());
    EXPECT_EQ(1, ReadSettingInt(L"Settings", L"KnifeToolTip", 0));
    Command(kCmdDeleteLayer);
    Command(kCmdKnife);
    EXPECT_EQ(nullptr, editor.LastHint());
}

// The controllers' tables are disjoint: a command id is taken by one row of one controller, so the order
// in which the editor asks them never matters.
TEST(EditorControllerTables, EveryCommandHasOneRow)
{
    EditorWindow editor;
    const ToolController tools(editor);
    const DocumentController documents(editor);
    const ElementController elements(editor);
    const ClipboardController clipboard(editor);
    const ViewController view(editor);
    const CommandBarController bar(editor);
    const EditorController* controllers[] = {&tools, &documents, &elements, &clipboard, &view, &bar};
    std::set<int> taken;
    for (const EditorController* controller : controllers) {
        size_t count = 0;
        const CommandRow* rows = controller->Rows(count);
        ASSERT_GT(count, 0u);
        for (size_t i = 0; i < count; ++i) {
            ASSERT_LE(rows[i].first, rows[i].last);
            ASSERT_NE(nullptr, rows[i].run);
            for (int id = rows[i].first; id <= rows[i].last; ++id)
                EXPECT_TRUE(taken.insert(id).second) << "command " << id << " has a second row";
        }
    }
    EXPECT_NE(nullptr, documents.FindRow(kCmdNewProject));
    EXPECT_EQ(nullptr, documents.FindRow(kCmdCut));
    EXPECT_NE(nullptr, clipboard.FindRow(kCmdCut));
    EXPECT_NE(nullptr, view.FindRow(kCmdZoom200)); // inside the menu's zoom range
}
