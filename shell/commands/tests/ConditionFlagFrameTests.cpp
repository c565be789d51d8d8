// The condition flags read from the editor's state on the real frame: path combination of two selected
// elements, the zoom that lets the hand scroll, the shapes the knife can cut and the steps a tool keeps
// for itself; the effects an element shows already; the Hand command.
#include "shell/tests/ToolFrameFixture.h"

#include "document/bases/Element.h"
#include "document/bases/ElementTypeId.h"
#include "document/pathtools/BezierTool.h"
#include "document/paths/EditablePath.h"
#include "document/paths/PathPoint.h"
#include "document/project/Project.h"
#include "editor/effects/EffectExchange.h"
#include "testsupport/ShownEffectPanels.h"
#include "elements/freehand/PenStroke.h"
#include "elements/pixelart/PixelArtBrushElement.h"
#include "elements/pixelart/PixelArtProperties.h"
#include "elements/pixelart/PixelBrushTool.h"
#include "shell/EditorTools.h"
#include "shell/commands/PathCombinationOperands.h"
#include "shell/commands/ToolAvailability.h"
#include "shell/commands/ToolOwnSteps.h"
#include "ui/bars/LTabbedToolBar.h"
#include "tools/DragCreation.h"
#include "tools/ToolPanelHost.h"
#include "ui/panels/OptionPanel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

class ConditionFlagFrame : public ToolFrameTest {
protected:
    // "Gkfa" off: Undo and Redo test their own buttons.
    void BeforeFrame() override { WriteSettingString(L"Software", L"SVar", L"Gkfm"); }

    void DrawRectangle(float left, float top, float right, float bottom)
    {
        SendMessageW(window, WM_COMMAND, kCmdRectangle, 0);
        const uint32_t before = CountElements();
        PostDrag({{left, top}, {right, bottom}});
        ASSERT_TRUE(shelltest::PumpUntil([&] { return CountElements() == before + 1; }));
    }
    // Select All (it tests its button).
    void SelectAll()
    {
        editor.RefreshCommandStates();
        SendMessageW(window, WM_COMMAND, kCmdSelectAll, 0);
        editor.RefreshCommandStates();
    }
    // The explanation a refused command would get now, after a refresh; -1 when nothing fires.
    int Explained(int command, const wchar_t* usage)
    {
        editor.RefreshCommandStates();
        editor.ExplainUnavailableCommand(command, usage, false);
        editor.CloseBalloon();
        return editor.LastExplanation().condition;
    }
    // A pen stroke through the page points, closed when asked, on the current layer.
    Element* AddPen(std::initializer_list<LPointF> points, bool closed)
    {
        Project* project = editor.CurrentDocument()->currentProject;
        auto* outline = new EditablePath(static_cast<uint32_t>(project->width), static_cast<uint32_t>(project->height));
        for (const LPointF& point : points)
            outline->AddPoint(PathPoint::NewAt(point), false, false);
        if (closed)
            outline->AddPoint(PathPoint::NewAt(outline->First()->position), false, false);
        PenProperties record;
        EXPECT_TRUE(PenRecordWithOutline(record, outline));
        auto* pen = new PenStroke(record);
        project->AddElement(pen, CurrentLayer(), false, true, nullptr);
        return pen;
    }
    void SelectOnly(Element* element)
    {
        SendMessageW(window, WM_COMMAND, kCmdSelectTool, 0);
        editor.Tools()->Registry().ClearTools();
        editor.Tools()->SelectElement(element->CreateEditTool(), false);
    }
};

} // namespace

// A closed rectangle outline, clockwise from its top-left corner.
EditablePath RectangleOutline(float left, float top, float right, float bottom)
{
    EditablePath path(400, 300);
    for (const LPointF corner :
         {LPointF{left, top}, LPointF{right, top}, LPointF{right, bottom}, LPointF{left, bottom}, LPointF{left, top}})
        path.AddPoint(PathPoint::NewAt(corner), false, false);
    return path;
}

TEST(CombinationOperandsTest, OutlinesMeetWhenTheyCrossOrOneHoldsTheOther)
{
    const struct {
        const char* name;
        LRectF second;
        bool meet;
        bool containedOnly;
    } cases[] = {
            {"overlapping", {100, 80, 200, 160}, true, false},
            {"apart", {260, 60, 330, 140}, false, false},
            {"inside", {60, 60, 100, 100}, true, true},
            {"around", {20, 20, 200, 160}, true, true},
    };
    const EditablePath first = RectangleOutline(40, 40, 160, 120);
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        const EditablePath second =
                RectangleOutline(row.second.left, row.second.top, row.second.right, row.second.bottom);
        bool containedOnly = !row.containedOnly;
        EXPECT_EQ(CombinationOperandsMeet(first, second, containedOnly), row.meet);
        EXPECT_EQ(containedOnly, row.containedOnly);
    }
}

// After the last project closes, nothing that draws or pastes stays enabled, on the bar or in the menu,
// and the last tool's option panel goes with the project.
TEST_F(ConditionFlagFrame, NothingToDrawOnOrPasteIntoOnceTheLastProjectCloses)
{
    SendMessageW(window, WM_COMMAND, kCmdEllipse, 0);
    shelltest::Pump();
    SendMessageW(window, WM_COMMAND, kCmdClose, 0);
    shelltest::Pump();
    ASSERT_EQ(nullptr, editor.CurrentDocument());
    editor.RefreshCommandStates();
    for (int command : {kCmdPaste, kCmdHomePen, kCmdCurvedText, kCmdHomeText, kCmdSelectAll})
        EXPECT_FALSE(editor.IsCommandEnabled(command)) << command;
    HMENU menu = editor.GetMenu();
    ASSERT_NE(nullptr, menu);
    for (int command : {kCmdPaste, kCmdEllipse, kCmdRectangle, kCmdPencil, kCmdLine, kCmdText})
        EXPECT_TRUE(GetMenuState(menu, static_cast<UINT>(command), MF_BYCOMMAND) & MF_GRAYED) << command;
    ToolPanelHost* host = editor.Tools() ? editor.Tools()->PanelHost() : nullptr;
    ASSERT_NE(nullptr, host);
    OptionPanel* panel = host->CurrentPanel();
    EXPECT_TRUE(!panel || !panel->Handle() || !IsWindowVisible(panel->Handle()));
}

TEST_F(ConditionFlagFrame, CombinationNeedsTwoSelectedElementsThatMeet)
{
    // Two rectangles that cross, the second drawn from a corner outside the first.
    DrawRectangle(40, 40, 160, 120);
    DrawRectangle(200, 160, 100, 80);
    SelectAll();
    EXPECT_EQ(Explained(kCmdCombine, L"Combine tool"), -1);
    EXPECT_EQ(Explained(kCmdSubtract, L"Subtract tool"), -1);
    // A locked layer never combines.
    CurrentLayer()->locked = true;
    EXPECT_EQ(Explained(kCmdCombine, L"Combine tool"), 15);
    EXPECT_STREQ(editor.LastExplanation().text, L"Please select two overlapping elements to use Combine tool");
    EXPECT_EQ(editor.LastExplanation().anchor, kCmdSelectTool);
    CurrentLayer()->locked = false;
    // One element selected is not a pair.
    SendMessageW(window, WM_COMMAND, kCmdSelectNone, 0);
    SelectOnly(CurrentLayer()->elements);
    EXPECT_EQ(Explained(kCmdCombine, L"Combine tool"), 15);
}

TEST_F(ConditionFlagFrame, HandWaitsForAZoomThatScrolls)
{
    EXPECT_EQ(Explained(kCmdHandTool, L"Hand Tool"), 9);
    EXPECT_STREQ(editor.LastExplanation().text, L"Project not zoomed in enough to use Hand Tool");
    EXPECT_EQ(editor.LastExplanation().anchor, kCmdHandTool);
    SendMessageW(window, WM_COMMAND, kCmdZoom400, 0); // Zoom 400%
    ASSERT_FALSE(editor.Canvas()->IsScrollFree());
    EXPECT_EQ(Explained(kCmdHandTool, L"Hand Tool"), -1);
}

TEST_F(ConditionFlagFrame, KnifeWantsAShapeOrAVisibleClosedPenOnTheLayer)
{
    EXPECT_EQ(Explained(kCmdKnife, L"Knife Tool"), 16);
    EXPECT_STREQ(editor.LastExplanation().text, L"Please add a shape to the current layer to use Knife Tool");
    EXPECT_EQ(editor.LastExplanation().anchor, kCmdEllipse);
    // An open pen stroke does not count, selected or not.
    Element* open = AddPen({{40, 40}, {120, 80}, {200, 40}}, false);
    SelectOnly(open);
    EXPECT_EQ(Explained(kCmdKnife, L"Knife Tool"), 16);
    // A closed one counts while its tool is on the canvas and it shows.
    Element* closed = AddPen({{40, 140}, {120, 180}, {200, 140}}, true);
    SelectOnly(closed);
    EXPECT_EQ(Explained(kCmdKnife, L"Knife Tool"), -1);
    closed->visible = false;
    EXPECT_EQ(Explained(kCmdKnife, L"Knife Tool"), 16);
    closed->visible = true;
    editor.Tools()->Registry().ClearTools();
    EXPECT_EQ(Explained(kCmdKnife, L"Knife Tool"), 16);
    // A shape on the layer counts without a selection.
    DrawRectangle(260, 60, 330, 140);
    editor.Tools()->Registry().ClearTools();
    EXPECT_EQ(Explained(kCmdKnife, L"Knife Tool"), -1);
}

TEST(CanUseEffectTest, AnEffectWhosePanelShowsIsAlreadyAdded)
{
    Tool rectangle;
    rectangle.kind = 2;
    Tool line;
    line.kind = 1;
    ShownEffectPanels host;
    const EffectPanelHost::Panel panels[] = {EffectPanelHost::DropShadow, EffectPanelHost::BevelEmboss,
                                             EffectPanelHost::FirstGlow, EffectPanelHost::SecondGlow};
    for (EffectPanelHost::Panel panel : panels) {
        SCOPED_TRACE(panel);
        EXPECT_TRUE(CanUseEffect(&rectangle, &host, panel));
        EXPECT_TRUE(CanUseEffect(&rectangle, nullptr, panel));
        EXPECT_FALSE(CanUseEffect(&line, &host, panel));
        EXPECT_FALSE(CanUseEffect(nullptr, &host, panel));
        // The panel shown takes only its own effect away.
        host.shown[panel] = true;
        for (EffectPanelHost::Panel other : panels)
            EXPECT_EQ(CanUseEffect(&rectangle, &host, other), other != panel) << other;
        host.shown[panel] = false;
    }
}

TEST_F(ConditionFlagFrame, ToolStepsLetUndoRunBeforeTheProjectHasAny)
{
    EXPECT_EQ(Explained(kCmdUndo, L"Undo option"), 1); // a fresh project: nothing changed
    SendMessageW(window, WM_COMMAND, kCmdBezierCurve, 0);
    const HWND view = editor.Canvas()->Handle();
    for (const LPointF point : {LPointF{40, 40}, LPointF{120, 60}}) {
        const LPARAM at = AtPage(point.x, point.y);
        PostMessageW(view, WM_MOUSEMOVE, 0, at);
        PostMessageW(view, WM_LBUTTONDOWN, MK_LBUTTON, at);
        PostMessageW(view, WM_LBUTTONUP, 0, at);
        shelltest::Pump();
    }
    ASSERT_NE(editor.CurrentPathTool(), nullptr);
    ASSERT_EQ(editor.CurrentPathTool()->path.GetPointCount(), 2u);
    editor.CurrentDocument()->markedChanged = true;
    EXPECT_EQ(Explained(kCmdUndo, L"Undo option"), -1);
    EXPECT_EQ(Explained(kCmdRedo, L"Redo option"), 3);
    SendMessageW(window, WM_COMMAND, kCmdUndo, 0);
    EXPECT_EQ(Explained(kCmdRedo, L"Redo option"), -1);
}

TEST(ToolOwnStepsTest, PathAndPixelToolsReportTheirOwnSteps)
{
    EXPECT_FALSE(ReadToolOwnSteps(nullptr, OwnStepKinds::PathPixelAndCurvedText).keepsSteps);
    // The Bezier tool: one step of its own to undo, then one to redo.
    BezierTool path(400, 300);
    bool redraw = false, changed = false;
    path.OnMouseDown(10, 10, redraw, changed);
    path.OnMouseUp(10, 10, redraw, changed);
    ToolOwnSteps steps = ReadToolOwnSteps(&path, OwnStepKinds::PathAndPixel);
    EXPECT_TRUE(steps.keepsSteps);
    EXPECT_TRUE(steps.canUndo);
    EXPECT_FALSE(steps.canRedo);
    EXPECT_STREQ(steps.undoName, kBezierChangeName);
    path.OnCommand(kBezierCommandUndo, redraw, changed);
    steps = ReadToolOwnSteps(&path, OwnStepKinds::PathAndPixel);
    EXPECT_FALSE(steps.canUndo);
    EXPECT_TRUE(steps.canRedo);
    EXPECT_STREQ(steps.redoName, kBezierChangeName);
    // The pixel brush: a painted cell is a step the canvas's tool commands undo and redo.
    PixelArtBrushElement element{PixelArtProperties()};
    PixelBrushTool pixels(&element);
    ASSERT_EQ(pixels.GetKind(), static_cast<int32_t>(ElementTypeId::PixelArtBrush));
    EXPECT_TRUE(ReadToolOwnSteps(&pixels, OwnStepKinds::PathAndPixel).keepsSteps);
    EXPECT_FALSE(ReadToolOwnSteps(&pixels, OwnStepKinds::PathAndPixel).canUndo);
    pixels.OnMouseDown(3.5f, 3.5f, redraw, changed);
    pixels.OnMouseUp(3.5f, 3.5f, redraw, changed);
    steps = ReadToolOwnSteps(&pixels, OwnStepKinds::PathAndPixel);
    ASSERT_TRUE(steps.canUndo);
    EXPECT_STREQ(steps.undoName, L"Pixel Widget Change");
    EXPECT_TRUE(pixels.OnCommand(kPixelCommandUndo, redraw, changed));
    EXPECT_TRUE(ReadToolOwnSteps(&pixels, OwnStepKinds::PathAndPixel).canRedo);
}

namespace {

// The Select tab with its Hand button ("Bnxb" and "Xdfk" on).
class HandModeFrame : public ConditionFlagFrame {
protected:
    void BeforeFrame() override { WriteSettingString(L"Software", L"SVar", L"GkfmBnxbXdfk"); }
};

} // namespace

TEST_F(HandModeFrame, HandTogglesPanningAndAnotherToolEndsIt)
{
    editor.CompleteRibbonTab(kCmdSelectTab);
    SendMessageW(window, WM_COMMAND, kCmdZoom400, 0); // Zoom 400%: the view can scroll
    editor.RefreshCommandStates();
    ASSERT_TRUE(editor.IsCommandEnabled(kCmdHandTool));
    SendMessageW(window, WM_COMMAND, kCmdHandTool, 0);
    EXPECT_STREQ(editor.CurrentToolKey(), L"pan");
    EXPECT_TRUE(editor.Canvas()->IsPanToolOn());
    EXPECT_TRUE(editor.ToolBar()->IsCommandChecked(kCmdHandTool));
    // Hand again: the Select tool returns.
    SendMessageW(window, WM_COMMAND, kCmdHandTool, 0);
    EXPECT_STREQ(editor.CurrentToolKey(), L"");
    EXPECT_FALSE(editor.Canvas()->IsPanToolOn());
    EXPECT_FALSE(editor.ToolBar()->IsCommandChecked(kCmdHandTool));
    EXPECT_TRUE(editor.ToolBar()->IsCommandChecked(kCmdSelectTool));
    // Another tool chosen in hand mode ends it.
    SendMessageW(window, WM_COMMAND, kCmdHandTool, 0);
    ASSERT_TRUE(editor.Canvas()->IsPanToolOn());
    SendMessageW(window, WM_COMMAND, kCmdLine, 0);
    EXPECT_STREQ(editor.CurrentToolKey(), L"line");
    EXPECT_FALSE(editor.Canvas()->IsPanToolOn());
    EXPECT_FALSE(editor.ToolBar()->IsCommandChecked(kCmdHandTool));
}
