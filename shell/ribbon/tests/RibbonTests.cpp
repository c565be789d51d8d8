// The editor's command bar under seeded feature switches: the Home tab made at creation, each tab's
// items added the first time it is shown, the Suite tab, and hints with shortcuts.
#include "shell/ribbon/RibbonBuilder.h"
#include "shell/commands/CommandTables.h"
#include "shell/statusbar/ZoomControl.h"
#include "shell/tests/SeededEditorFrame.h"
#include "shell/tests/ShellFrameFixture.h"
#include "ui/bars/LTabbedToolBar.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

namespace {

// The items of a row as commands: separators 0 (or their anchor), hidden buttons negated (the layout
// hides separators as it needs), without the bar's own marker and chevron.
std::vector<int> Row(LTabbedToolBar& bar, int tab)
{
    std::vector<int> row;
    for (const ToolBarItem& item : bar.Tab(tab).items) {
        if (item.chevron || item.command == kRightAlignCommand)
            continue;
        row.push_back(item.hidden && !item.IsSeparatorLike() ? -item.command : item.command);
    }
    return row;
}

const ToolBarItem* Item(LTabbedToolBar& bar, int command)
{
    int tab = 0, index = 0;
    return bar.FindItemById(tab, command, index) ? &bar.Tab(tab).items[index] : nullptr;
}

std::wstring ShortcutText(uint32_t code)
{
    wchar_t name[260];
    return ShortcutKeyName(code, name);
}

class RibbonTest : public shelltest::SeededFrameTest<shelltest::RecordingEditor> {
protected:
    void Build(const std::wstring& switches)
    {
        SeededFrameTest::Build(switches);
        bar = editor.ToolBar();
        ASSERT_NE(nullptr, bar);
    }
    // Shows the tab as a click on it does.
    void ShowTab(int tab)
    {
        bar->ShowTab(tab);
        shelltest::Pump();
    }

    LTabbedToolBar* bar = nullptr;
};

TEST_F(RibbonTest, HomeWithEverySwitchOffHasSaveAsClipartAndPlainText)
{
    Build(shelltest::RibbonSwitches({}));
    const std::vector<int> home = {2005, 2001, 2002, 2003, -2004, 0,    2036, 2037, 0,    2031, 2032, 2034,
                                   0,    2057, 2212, 0,    2056,  2208, 2275, 2006, 2020, 2262, 2000};
    EXPECT_EQ(home, Row(*bar, kHomeTab));
    EXPECT_TRUE(bar->Tab(kHelpTab).flags & kTabHidden);
    ASSERT_NE(nullptr, Item(*bar, 2242));
    EXPECT_TRUE(Item(*bar, 2242)->hidden); // Custom Shapes without "Le1k"
    // The pen: a split toggle whose arrow opens 2213, its hint with the pen's key.
    const ToolBarItem* pen = Item(*bar, 2212);
    ASSERT_NE(nullptr, pen);
    EXPECT_EQ(kItemToggle | kItemSplit, pen->kind);
    EXPECT_EQ(2213, pen->alternateCommand);
    const LShortcut* key = FindShortcut(GetShortcutTable(), kShortcutTableRows, 2071);
    ASSERT_NE(nullptr, key);
    EXPECT_EQ(L"Draw a free-form shape with the pen (" + ShortcutText(key->code) + L")", pen->tooltip);
    EXPECT_EQ(kInitialStrokeCommand, editor.LastStrokeCommand());
    // The status bar's zoom buttons name their keys too.
    for (const auto& [button, command, name] :
         {std::tuple{kZoomInId, 2018, L"Zoom In"}, {kZoomOutId, 2019, L"Zoom Out"}}) {
        const LShortcut* zoomKey = FindShortcut(GetShortcutTable(), kShortcutTableRows, command);
        ASSERT_NE(nullptr, zoomKey);
        wchar_t tip[260];
        editor.StatusBar().Zoom().GetTooltip(button, tip);
        EXPECT_EQ(std::wstring(name) + L" (" + ShortcutText(zoomKey->code) + L")", tip);
    }
    // Inserted items carry their shortcut keys.
    EXPECT_EQ(ShortcutText(kShortcutCtrl | kShortcutShift | 'S'), Item(*bar, 2003)->shortcutText);
    EXPECT_EQ(kItemToggle, Item(*bar, 2056)->kind);
    EXPECT_EQ(kItemToggle | kItemDropDown, Item(*bar, 2208)->kind);
}

TEST_F(RibbonTest, HomeWithEverySwitchOnSharesSaveAndAddImageButtons)
{
    Build(shelltest::AllRibbonSwitchesOn());
    const std::vector<int> home = {2005, 2001, 2002, 2004, 0,    -2036, -2037, 0,    2031, 2032, 2034,
                                   0,    2057, 0,    2276, 2212, 2252,  2275,  2006, 2262, 2000};
    EXPECT_EQ(home, Row(*bar, kHomeTab));
    EXPECT_FALSE(bar->Tab(kHelpTab).flags & kTabHidden);
    EXPECT_FALSE(Item(*bar, 2242)->hidden);
    // No Save As button: Save's arrow opens the Save menu, Add Image's the image menu.
    EXPECT_EQ(nullptr, Item(*bar, 2003));
    EXPECT_EQ(kItemSplit, Item(*bar, 2002)->kind);
    EXPECT_EQ(2117, Item(*bar, 2002)->alternateCommand);
    EXPECT_EQ(2261, Item(*bar, 2006)->alternateCommand);
    EXPECT_EQ(2277, Item(*bar, 2276)->alternateCommand);
    EXPECT_EQ(kItemToggle | kItemDropDown, Item(*bar, 2252)->kind);
}

TEST_F(RibbonTest, TextWithCurvedTextSplitsItsButton)
{
    Build(shelltest::RibbonSwitches({L"Pf4h"}));
    const std::vector<int> home = {2005, 2001, 2002, 2003, -2004, 0,    2036, 2037, 0,    2031, 2032,
                                   2034, 0,    2057, 2212, 2252,  2208, 2275, 2006, 2020, 2262, 2000};
    EXPECT_EQ(home, Row(*bar, kHomeTab));
    EXPECT_EQ(kItemToggle | kItemSplit, Item(*bar, 2252)->kind);
    EXPECT_EQ(2290, Item(*bar, 2252)->alternateCommand);
}

// Each tab shown for the first time: its items with every switch off and with every switch on.
struct TabCase {
    int tab;
    std::vector<int> off;
    std::vector<int> on;
};

const TabCase kTabCases[] = {
        {kDrawingTab,
         {2160, 2067, 2068, 2070, 2227, 2069, 2072, 2161, 2052, 2274, -2242, 2063, 2111, 2064, 2065, 2112, 2113, 2054,
          2066},
         {2227, 2224, 0,    2231, 2067, 2068, 2070, 2069, 2072, 2267, 2052, 2163, 2274, 2242,
          2288, 2289, 2063, 2111, 2064, 2065, 2112, 2113, 2054, 0,    2073, 0,    2066}},
        {kSelectTab,
         {2225, 0, 2058, 2059, 2060, 2061, 0, 2076, 2135, 2241, 2031, 2032, 2034, 2038, 2246},
         {2225, 0, 2058, 2059, 2060, 2286, 2061, 0, 2076, 2135, 2271, 0, 2240, 2241, 2031, 2032, 2034, 2038, 2246}},
        {kBannerTab,
         {2174, 2176, 2171, 2172, 2173, 2177, 0},
         {2248, 0, 2174, 2176, 2171, 2172, 2173, 2175, 2177, 2181, 2180, 0, 0}},
        {kEditTab,
         {2053, 2039, 2040, 2148, 2284, 2279, 2270, 0, 2089, 2088, 0, 2192, 0, 2000},
         {2053, 2272, 0, 2042, 0,    2148, 2284, 2141, 2278, 2279, 2270, 0,
          2089, 2088, 0, 2142, 2143, 2144, 0,    2192, 2237, 0,    2000}},
        {kEffectsTab,
         {2182, 2183, 2184, 2185, 0, 2186, 2187, 2188, 2189, 0, 2000},
         {2249, 0, 2182, 2183, 2184, 2185, 0, 2186, 2187, 2188, 2189, 2291, 2273, 0, 2000}},
};

TEST_F(RibbonTest, TabsWithEverySwitchOffGetTheirPlainItemsWhenFirstShown)
{
    Build(shelltest::RibbonSwitches({}));
    for (const TabCase& c : kTabCases) {
        SCOPED_TRACE(c.tab);
        ShowTab(c.tab);
        EXPECT_EQ(c.off, Row(*bar, c.tab));
    }
    // Resize Image keeps its key letter.
    EXPECT_EQ(ShortcutText(FindShortcut(GetShortcutTable(), kShortcutTableRows, 2039)->code),
              Item(*bar, 2039)->shortcutText);
    EXPECT_STREQ(L"Element to Path", Item(*bar, 2088)->label);
}

TEST_F(RibbonTest, TabsWithEverySwitchOnGetTheirSwitchedItemsOnceAndTheEditMenuItsEntries)
{
    Build(shelltest::AllRibbonSwitchesOn());
    for (const TabCase& c : kTabCases) {
        SCOPED_TRACE(c.tab);
        ShowTab(c.tab);
        EXPECT_EQ(c.on, Row(*bar, c.tab));
    }
    // Showing the tabs again adds nothing.
    for (const TabCase& c : kTabCases) {
        ShowTab(kHomeTab);
        ShowTab(c.tab);
        EXPECT_EQ(c.on, Row(*bar, c.tab)) << c.tab;
    }
    EXPECT_STREQ(L"Create Path", Item(*bar, 2088)->label);
    EXPECT_EQ(2232, Item(*bar, 2231)->alternateCommand);
    EXPECT_EQ(kItemToggle | kItemDropDown, Item(*bar, 2227)->kind);
    // The Edit menu got "Add Frame" and the "Path Combination" submenu once.
    HMENU menu = editor.GetMenu();
    ASSERT_NE(nullptr, menu);
    wchar_t text[260] = {};
    EXPECT_GT(GetMenuStringW(menu, 2141, text, 260, MF_BYCOMMAND), 0);
    EXPECT_STREQ(L"Add Frame", text);
    int combinations = 0;
    for (int i = 0; i < GetMenuItemCount(menu); ++i) {
        HMENU popup = GetSubMenu(menu, i);
        for (int k = 0; popup && k < GetMenuItemCount(popup); ++k) {
            if (GetMenuStringW(popup, static_cast<UINT>(k), text, 260, MF_BYPOSITION) > 0 &&
                wcscmp(text, L"Path Combination") == 0) {
                ++combinations;
                HMENU combination = GetSubMenu(popup, k);
                ASSERT_NE(nullptr, combination);
                EXPECT_EQ(2142u, GetMenuItemID(combination, 0));
                EXPECT_EQ(2144u, GetMenuItemID(combination, 2));
            }
        }
    }
    EXPECT_EQ(1, combinations);
}

TEST_F(RibbonTest, SuiteTabOffersTheMakersProgramsWithTheirPictures)
{
    Build(shelltest::RibbonSwitches({}));
    const std::vector<int> suite = {2022, 2026, 2025, 2023, 2190, 2191, 2110};
    EXPECT_EQ(suite, Row(*bar, kSuiteTab));
    EXPECT_STREQ(L"Suite", bar->Tab(kSuiteTab).label);
    for (const ToolBarItem& item : bar->Tab(kSuiteTab).items) {
        if (item.chevron || item.command == kRightAlignCommand)
            continue;
        EXPECT_NE(0, item.icon) << item.command;
        EXPECT_NE(0, item.label[0]) << item.command;
        EXPECT_EQ(0, wcsncmp(item.tooltip, L"Open ", 5)) << item.command;
    }
}

TEST_F(RibbonTest, MenusShowTheSettingsCheckMarksAndVideoTutorials)
{
    WriteSettingInt(L"Options", L"GridLines", 0);
    WriteSettingInt(L"Options", L"RotationSnapping", 0);
    Build(shelltest::RibbonSwitches({}));
    HMENU menu = editor.GetMenu();
    ASSERT_NE(nullptr, menu);
    EXPECT_TRUE(GetMenuState(menu, 2075, MF_BYCOMMAND) & MF_CHECKED); // rulers on by default
    EXPECT_FALSE(GetMenuState(menu, 2118, MF_BYCOMMAND) & MF_CHECKED);
    EXPECT_TRUE(GetMenuState(menu, 2169, MF_BYCOMMAND) & MF_GRAYED); // grid snapping needs the grid
    EXPECT_FALSE(GetMenuState(menu, 2170, MF_BYCOMMAND) & MF_CHECKED);
    wchar_t text[260] = {};
    EXPECT_GT(GetMenuStringW(menu, 9021, text, 260, MF_BYCOMMAND), 0);
    EXPECT_STREQ(L"Video Tutorials", text);
    // The default unit was set from the locale.
    EXPECT_NE(-1, ReadSettingInt(L"Options", L"UnitDefault", -1));
}

TEST(HintWithShortcut, JoinsTheHintAndTheKeyNameOnlyWhenTheCommandHasAKey)
{
    const LShortcut table[] = {{kShortcutCtrl | 'Z', 2036}};
    wchar_t out[260];
    EXPECT_EQ(L"Undo the last action (" + ShortcutText(kShortcutCtrl | 'Z') + L")",
              std::wstring(HintWithShortcut(L"Undo the last action", 2036, table, 1, out)));
    EXPECT_STREQ(L"Redo the last undone action", HintWithShortcut(L"Redo the last undone action", 2037, table, 1, out));
    EXPECT_STREQ(L"", HintWithShortcut(nullptr, 2037, table, 1, out));
}

} // namespace
