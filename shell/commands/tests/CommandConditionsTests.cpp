// The explanation of a refused command from the condition flags: which condition speaks first, its
// text with the usage name, the button it points at and the tab shown first.
#include "shell/commands/CommandConditions.h"
#include "shell/commands/CommandIds.h"
#include "shell/commands/CommandUsageNames.h"

#include <gtest/gtest.h>

#include <initializer_list>

namespace {

CommandConditionFlags FlagsWith(std::initializer_list<int> ones)
{
    CommandConditionFlags flags;
    for (int k : ones)
        flags.flag[k] = 1;
    return flags;
}

} // namespace

TEST(CommandConditions, FirstFiringConditionExplainsWithItsButtonAndTab)
{
    CommandConditionFlags noDocument;
    PresetConditionsWithoutDocument(noDocument);
    CommandConditionFlags noLayer;
    PresetConditionsWithoutLayer(noLayer);
    // A fresh project: nothing changed, no element, no tool, nothing to undo or redo.
    const CommandConditionFlags fresh = FlagsWith({1, 2, 3, 5, 6, 8, 17});
    // One element on the layer, nothing selected.
    const CommandConditionFlags unselected = FlagsWith({1, 6, 8});
    // Two elements selected that already form one group.
    CommandConditionFlags grouped;
    // An area tool without an area: the balloon goes over the canvas.
    CommandConditionFlags emptyArea = FlagsWith({8});
    emptyArea.areaSelection = true;
    const struct {
        const char* name;
        int command;
        const wchar_t* usage;
        const CommandConditionFlags& flags;
        int condition;
        const wchar_t* text;
        int anchor;
        int tab;
    } cases[] = {
            {"undo without project", kCmdUndo, L"Undo option", noDocument, 0,
             L"Create New project to start using Undo option", kCmdNewProject, 1},
            {"undo on a fresh project", kCmdUndo, L"Undo option", fresh, 1, L"No changes detected to use Undo option",
             kCmdUndo, 0},
            {"redo after a change", kCmdRedo, L"Redo option", FlagsWith({3}), 3, L"No changes detected to Redo",
             kCmdRedo, 0},
            {"delete on an empty layer", kCmdDelete, L"Delete option", fresh, 5,
             L"Add Draw/Shape elements to use Delete option", kCmdHomePen, 1},
            {"cut without selection", kCmdCut, L"Cut option", unselected, 6,
             L"Please select an element to start using Cut option", kCmdSelectTool, 3},
            {"already grouped", kCmdGroup, L"Group option", grouped, 10, L"Selection is already grouped", kCmdGroup, 3},
            {"ungroup without group", kCmdUngroup, L"Ungroup option", FlagsWith({10}), 10,
             L"Please select grouped elements to start using Ungroup option", kCmdSelectTool, 3},
            {"stroke kinds of a shape", kCmdChangePathType, L"Path Type", FlagsWith({18}), 18,
             L"Please select a Shape element to use Path Type", kCmdSelectTool, 3},
            {"combine without pair", kCmdSubtract, L"Subtract tool", FlagsWith({29}), 15,
             L"Please select two overlapping elements to use Subtract tool", kCmdSelectTool, 3},
            {"rotate without rotating tool", kCmdRotate, L"Rotate option", CommandConditionFlags(), 25,
             L"Please select a shape, image or a text element", kCmdSelectTool, 3},
            {"select inverse in an empty area", kCmdSelectInverse, L"Inverse Selection tool", emptyArea, 8,
             L"Please make a selection in the canvas to start using Inverse Selection tool", 0, 3},
            {"hand in a fitted view", kCmdHandTool, L"Hand Tool", FlagsWith({9}), 9,
             L"Project not zoomed in enough to use Hand Tool", kCmdHandTool, 3},
            {"a document without layer leaves condition 0 quiet", kCmdRectangleOptions, L"Rectangle tools", noLayer, -1,
             L"", 0, 0},
            {"no condition of the set fires", kCmdSelectAll, L"Select All option", FlagsWith({6, 8}), -1, L"", 0, 0},
            {"ids outside the table", 2300, L"x", noDocument, -1, L"", 0, 0},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        CommandExplanation out;
        EXPECT_EQ(FindCommandExplanation(row.command, row.usage, row.flags, out), row.condition >= 0);
        EXPECT_EQ(out.condition, row.condition);
        EXPECT_STREQ(out.text, row.text);
        EXPECT_EQ(out.anchor, row.anchor);
        EXPECT_EQ(out.tab, row.tab);
        EXPECT_EQ(out.overCanvas, row.anchor == 0 && row.condition == 8);
    }
}

TEST(CommandConditions, UsageRowsTestTheButtonThatCarriesTheCommand)
{
    // The pen's drop-down entry is tested on the pen-types button and explained as the pen.
    const CommandUsage* pen = FindCommandUsage(kCmdDrawingToolsPen);
    ASSERT_NE(pen, nullptr);
    EXPECT_EQ(pen->testOn, kCmdDrawingPen);
    EXPECT_EQ(pen->explainAs, kCmdPenTool);
    EXPECT_STREQ(pen->usageName, L"Pen tool");
    // Menu entries whose button may be missing test the open document from the menu.
    for (int command : {kCmdRectangle, kCmdRoundedRectangle, kCmdBezierCurve})
        EXPECT_EQ(FindCommandUsage(command)->test, CommandTest::OpenDocumentFromMenu) << command;
    EXPECT_EQ(FindCommandUsage(kCmdNewProject), nullptr); // New runs at once
    EXPECT_EQ(FindCommandUsage(kCmdCustomBrushTool)->test, CommandTest::OpenDocument);
}
