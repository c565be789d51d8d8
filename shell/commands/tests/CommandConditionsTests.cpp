// The explanation of a refused command from the condition flags: which condition speaks first, its
// text with the usage name, the button it points at and the tab shown first.
#include "shell/commands/CommandConditions.h"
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
            {"undo without project", 2036, L"Undo option", noDocument, 0,
             L"Create New project to start using Undo option", 2005, 1},
            {"undo on a fresh project", 2036, L"Undo option", fresh, 1, L"No changes detected to use Undo option", 2036,
             0},
            {"redo after a change", 2037, L"Redo option", FlagsWith({3}), 3, L"No changes detected to Redo", 2037, 0},
            {"delete on an empty layer", 2038, L"Delete option", fresh, 5,
             L"Add Draw/Shape elements to use Delete option", 2212, 1},
            {"cut without selection", 2031, L"Cut option", unselected, 6,
             L"Please select an element to start using Cut option", 2057, 3},
            {"already grouped", 2180, L"Group option", grouped, 10, L"Selection is already grouped", 2180, 3},
            {"ungroup without group", 2181, L"Ungroup option", FlagsWith({10}), 10,
             L"Please select grouped elements to start using Ungroup option", 2057, 3},
            {"stroke kinds of a shape", 2089, L"Path Type", FlagsWith({18}), 18,
             L"Please select a Shape element to use Path Type", 2057, 3},
            {"combine without pair", 2143, L"Subtract tool", FlagsWith({29}), 15,
             L"Please select two overlapping elements to use Subtract tool", 2057, 3},
            {"rotate without rotating tool", 2185, L"Rotate option", CommandConditionFlags(), 25,
             L"Please select a shape, image or a text element", 2057, 3},
            {"select inverse in an empty area", 2135, L"Inverse Selection tool", emptyArea, 8,
             L"Please make a selection in the canvas to start using Inverse Selection tool", 0, 3},
            {"hand in a fitted view", 2240, L"Hand Tool", FlagsWith({9}), 9,
             L"Project not zoomed in enough to use Hand Tool", 2240, 3},
            {"a document without layer leaves condition 0 quiet", 2288, L"Rectangle tools", noLayer, -1, L"", 0, 0},
            {"no condition of the set fires", 2076, L"Select All option", FlagsWith({6, 8}), -1, L"", 0, 0},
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
    const CommandUsage* pen = FindCommandUsage(2215);
    ASSERT_NE(pen, nullptr);
    EXPECT_EQ(pen->testOn, 2227);
    EXPECT_EQ(pen->explainAs, 2071);
    EXPECT_STREQ(pen->usageName, L"Pen tool");
    // Menu entries whose button may be missing test the open document from the menu.
    for (int command : {2289, 2287, 2073})
        EXPECT_EQ(FindCommandUsage(command)->test, CommandTest::OpenDocumentFromMenu) << command;
    EXPECT_EQ(FindCommandUsage(2005), nullptr); // New runs at once
    EXPECT_EQ(FindCommandUsage(2160)->test, CommandTest::OpenDocument);
}
