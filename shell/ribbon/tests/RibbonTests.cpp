// The editor's command bar under seeded feature switches: the Home tab made at creation, each tab's
// items added the first time it is shown, the Suite tab, and hints with shortcuts.
#include "shell/ribbon/RibbonBuilder.h"
#include "shell/commands/CommandTables.h"
#include "shell/statusbar/ZoomControl.h"
#include "shell/tests/SeededEditorFrame.h"
#include "shell/tests/ShellFrameFixture.h"
#include "ui/bars/LTabbedToolBar.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cwchar>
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
    const std::vector<int> home = {kCmdNewProject,
                                   kCmdOpen,
                                   kCmdSave,
                                   kCmdSaveAs,
                                   -2004,
                                   0,
                                   kCmdUndo,
                                   kCmdRedo,
                                   0,
                                   kCmdCut,
                                   kCmdCopy,
                                   kCmdPaste,
                                   0,
                                   kCmdSelectTool,
                                   kCmdHomePen,
                                   0,
                                   kCmdText,
                                   kCmdCurvedText,
                                   kCmdHomeToolsSeparator,
                                   kCmdInsertImage,
                                   kCmdInsertClipart,
                                   kCmdHomeInsertSeparator,
                                   kCmdOptions};
    EXPECT_EQ(home, Row(*bar, kHomeTab));
    EXPECT_TRUE(bar->Tab(kHelpTab).flags & kTabHidden);
    ASSERT_NE(nullptr, Item(*bar, kCmdCustomShapes));
    EXPECT_TRUE(Item(*bar, kCmdCustomShapes)->hidden); // Custom Shapes without "Le1k"
    // The pen: a split toggle whose arrow opens 2213, its hint with the pen's key.
    const ToolBarItem* pen = Item(*bar, kCmdHomePen);
    ASSERT_NE(nullptr, pen);
    EXPECT_EQ(kItemToggle | kItemSplit, pen->kind);
    EXPECT_EQ(kCmdDrawingTools, pen->alternateCommand);
    const LShortcut* key = FindShortcut(GetShortcutTable(), kShortcutTableRows, kCmdPenTool);
    ASSERT_NE(nullptr, key);
    EXPECT_EQ(L"Draw a free-form shape with the pen (" + ShortcutText(key->code) + L")", pen->tooltip);
    EXPECT_EQ(kInitialStrokeCommand, editor.LastStrokeCommand());
    // The status bar's zoom buttons name their keys too.
    for (const auto& [button, command, name] :
         {std::tuple{kZoomInId, kCmdZoomIn, L"Zoom In"}, {kZoomOutId, kCmdZoomOut, L"Zoom Out"}}) {
        const LShortcut* zoomKey = FindShortcut(GetShortcutTable(), kShortcutTableRows, command);
        ASSERT_NE(nullptr, zoomKey);
        wchar_t tip[260];
        editor.StatusBar().Zoom().GetTooltip(button, tip);
        EXPECT_EQ(std::wstring(name) + L" (" + ShortcutText(zoomKey->code) + L")", tip);
    }
    // Inserted items carry their shortcut keys.
    EXPECT_EQ(ShortcutText(kShortcutCtrl | kShortcutShift | 'S'), Item(*bar, kCmdSaveAs)->shortcutText);
    EXPECT_EQ(kItemToggle, Item(*bar, kCmdText)->kind);
    EXPECT_EQ(kItemToggle | kItemDropDown, Item(*bar, kCmdCurvedText)->kind);
}

TEST_F(RibbonTest, HomeWithEverySwitchOnSharesSaveAndAddImageButtons)
{
    Build(shelltest::AllRibbonSwitchesOn());
    const std::vector<int> home = {kCmdNewProject,
                                   kCmdOpen,
                                   kCmdSave,
                                   kCmdPrint,
                                   0,
                                   -2036,
                                   -2037,
                                   0,
                                   kCmdCut,
                                   kCmdCopy,
                                   kCmdPaste,
                                   0,
                                   kCmdSelectTool,
                                   0,
                                   kCmdSelectArea,
                                   kCmdHomePen,
                                   kCmdHomeText,
                                   kCmdHomeToolsSeparator,
                                   kCmdInsertImage,
                                   kCmdHomeInsertSeparator,
                                   kCmdOptions};
    EXPECT_EQ(home, Row(*bar, kHomeTab));
    EXPECT_FALSE(bar->Tab(kHelpTab).flags & kTabHidden);
    EXPECT_FALSE(Item(*bar, kCmdCustomShapes)->hidden);
    // No Save As button: Save's arrow opens the Save menu, Add Image's the image menu.
    EXPECT_EQ(nullptr, Item(*bar, kCmdSaveAs));
    EXPECT_EQ(kItemSplit, Item(*bar, kCmdSave)->kind);
    EXPECT_EQ(kCmdSaveOptions, Item(*bar, kCmdSave)->alternateCommand);
    EXPECT_EQ(kCmdAddImageOptions, Item(*bar, kCmdInsertImage)->alternateCommand);
    EXPECT_EQ(kCmdAreaSelectionTools, Item(*bar, kCmdSelectArea)->alternateCommand);
    EXPECT_EQ(kItemToggle | kItemDropDown, Item(*bar, kCmdHomeText)->kind);
}

TEST_F(RibbonTest, TextWithCurvedTextSplitsItsButton)
{
    Build(shelltest::RibbonSwitches({L"Pf4h"}));
    const std::vector<int> home = {kCmdNewProject,
                                   kCmdOpen,
                                   kCmdSave,
                                   kCmdSaveAs,
                                   -2004,
                                   0,
                                   kCmdUndo,
                                   kCmdRedo,
                                   0,
                                   kCmdCut,
                                   kCmdCopy,
                                   kCmdPaste,
                                   0,
                                   kCmdSelectTool,
                                   kCmdHomePen,
                                   kCmdHomeText,
                                   kCmdCurvedText,
                                   kCmdHomeToolsSeparator,
                                   kCmdInsertImage,
                                   kCmdInsertClipart,
                                   kCmdHomeInsertSeparator,
                                   kCmdOptions};
    EXPECT_EQ(home, Row(*bar, kHomeTab));
    EXPECT_EQ(kItemToggle | kItemSplit, Item(*bar, kCmdHomeText)->kind);
    EXPECT_EQ(kCmdTextOptions, Item(*bar, kCmdHomeText)->alternateCommand);
}

// Each tab shown for the first time: its items with every switch off and with every switch on.
struct TabCase {
    int tab;
    std::vector<int> off;
    std::vector<int> on;
};

const TabCase kTabCases[] = {
        {kDrawingTab,
         {kCmdCustomBrushTool, kCmdPencil, kCmdBrush, kCmdMarker, kCmdDrawingPen, kCmdSprayPaint, kCmdCrayon,
          kCmdPixelBrush, kCmdEraser, kCmdDrawingShapesSeparator, -2242, kCmdEllipse, kCmdCircle, kCmdPolygon,
          kCmdTriangle, kCmdStar, kCmdBubble, kCmdLine, kCmdPolyLine},
         {kCmdDrawingPen,
          kCmdDrawingSelect,
          0,
          kCmdCustomBrushChecked,
          kCmdPencil,
          kCmdBrush,
          kCmdMarker,
          kCmdSprayPaint,
          kCmdCrayon,
          kCmdPixelBrushOptions,
          kCmdEraser,
          kCmdMirror,
          kCmdDrawingShapesSeparator,
          kCmdCustomShapes,
          kCmdRectangleOptions,
          kCmdRectangle,
          kCmdEllipse,
          kCmdCircle,
          kCmdPolygon,
          kCmdTriangle,
          kCmdStar,
          kCmdBubble,
          kCmdLine,
          0,
          kCmdBezierCurve,
          0,
          kCmdPolyLine}},
        {kSelectTab,
         {kCmdSelectTabSelect, 0, kCmdRectangular, kCmdElliptical, kCmdLasso, kCmdMagicWand, 0, kCmdSelectAll,
          kCmdSelectInverse, kCmdSelectClipboardSeparator, kCmdCut, kCmdCopy, kCmdPaste, kCmdDelete,
          kCmdSelectEndSeparator},
         {kCmdSelectTabSelect, 0, kCmdRectangular, kCmdElliptical, kCmdLasso, kCmdSelectionBrush, kCmdMagicWand, 0,
          kCmdSelectAll, kCmdSelectInverse, kCmdModify, 0, kCmdHandTool, kCmdSelectClipboardSeparator, kCmdCut,
          kCmdCopy, kCmdPaste, kCmdDelete, kCmdSelectEndSeparator}},
        {kBannerTab,
         {kCmdBannerTabNew, kCmdChangeBackground, kCmdBannerButton, kCmdBannerText, kCmdShapeButton, kCmdResizeBanner,
          0},
         {kCmdBannerSelect, 0, kCmdBannerTabNew, kCmdChangeBackground, kCmdBannerButton, kCmdBannerText,
          kCmdShapeButton, kCmdTemplate, kCmdResizeBanner, kCmdUngroup, kCmdGroup, 0, 0}},
        {kEditTab,
         {kCmdCrop, kCmdResizeImage, kCmdResizeCanvas, kCmdAddWatermark, kCmdEditTabBackground, kCmdEditAlignSeparator,
          kCmdAlign, 0, kCmdChangePathType, kCmdElementToPath, 0, kCmdTrace, 0, kCmdOptions},
         {kCmdCrop,
          kCmdResize,
          0,
          kCmdFlip,
          0,
          kCmdAddWatermark,
          kCmdEditTabBackground,
          kCmdAddFrame,
          kCmdEffects,
          kCmdEditAlignSeparator,
          kCmdAlign,
          0,
          kCmdChangePathType,
          kCmdElementToPath,
          0,
          kCmdCombine,
          kCmdSubtract,
          kCmdIntersect,
          0,
          kCmdTrace,
          kCmdKnife,
          0,
          kCmdOptions}},
        {kEffectsTab,
         {kCmdDistort, kCmdFlipHorizontal, kCmdFlipVertical, kCmdRotate, 0, kCmdDropShadow, kCmdBevelEmboss,
          kCmdInnerGlow, kCmdOuterGlow, 0, kCmdOptions},
         {kCmdEffectsSelect, 0, kCmdDistort, kCmdFlipHorizontal, kCmdFlipVertical, kCmdRotate, 0, kCmdDropShadow,
          kCmdBevelEmboss, kCmdInnerGlow, kCmdOuterGlow, kCmdColorize, kCmdSketch, 0, kCmdOptions}},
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
    EXPECT_EQ(ShortcutText(FindShortcut(GetShortcutTable(), kShortcutTableRows, kCmdResizeImage)->code),
              Item(*bar, kCmdResizeImage)->shortcutText);
    EXPECT_STREQ(L"Element to Path", Item(*bar, kCmdElementToPath)->label);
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
    EXPECT_STREQ(L"Create Path", Item(*bar, kCmdElementToPath)->label);
    EXPECT_EQ(2232, Item(*bar, kCmdCustomBrushChecked)->alternateCommand);
    EXPECT_EQ(kItemToggle | kItemDropDown, Item(*bar, kCmdDrawingPen)->kind);
    // No two buttons of a tab read alike (the rectangle drop-down beside the rectangle button).
    for (const TabCase& c : kTabCases) {
        std::vector<std::wstring> labels;
        for (const ToolBarItem& item : bar->Tab(c.tab).items)
            if (!item.hidden && item.label && item.label[0]) {
                EXPECT_EQ(labels.end(), std::find(labels.begin(), labels.end(), item.label))
                        << "tab " << c.tab << " shows \"" << std::string(item.label, item.label + wcslen(item.label))
                        << "\" twice";
                labels.push_back(item.label);
            }
    }
    // The Edit menu got "Add Frame" and the "Path Combination" submenu once.
    HMENU menu = editor.GetMenu();
    ASSERT_NE(nullptr, menu);
    wchar_t text[260] = {};
    EXPECT_GT(GetMenuStringW(menu, kCmdAddFrame, text, 260, MF_BYCOMMAND), 0);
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
    const std::vector<int> suite = {kCmdLaunchLumora,   kCmdLaunchVelmora, kCmdLaunchParcelio, kCmdLaunchTessella,
                                    kCmdLaunchGlyphary, kCmdLaunchInkwell, kCmdLaunchWeblume};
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
    EXPECT_TRUE(GetMenuState(menu, kCmdEnableRulers, MF_BYCOMMAND) & MF_CHECKED); // rulers on by default
    EXPECT_FALSE(GetMenuState(menu, kCmdDisplayGridLines, MF_BYCOMMAND) & MF_CHECKED);
    EXPECT_TRUE(GetMenuState(menu, kCmdEnableSnappingToGridLines, MF_BYCOMMAND) &
                MF_GRAYED); // grid snapping needs the grid
    EXPECT_FALSE(GetMenuState(menu, kCmdEnableRotationSnapping, MF_BYCOMMAND) & MF_CHECKED);
    wchar_t text[260] = {};
    EXPECT_GT(GetMenuStringW(menu, kCmdVideoTutorials, text, 260, MF_BYCOMMAND), 0);
    EXPECT_STREQ(L"Video Tutorials", text);
    // The default unit was set from the locale.
    EXPECT_NE(-1, ReadSettingInt(L"Options", L"UnitDefault", -1));
}

TEST(HintWithShortcut, JoinsTheHintAndTheKeyNameOnlyWhenTheCommandHasAKey)
{
    const LShortcut table[] = {{kShortcutCtrl | 'Z', kCmdUndo}};
    wchar_t out[260];
    EXPECT_EQ(L"Undo the last action (" + ShortcutText(kShortcutCtrl | 'Z') + L")",
              std::wstring(HintWithShortcut(L"Undo the last action", kCmdUndo, table, 1, out)));
    EXPECT_STREQ(L"Redo the last undone action",
                 HintWithShortcut(L"Redo the last undone action", kCmdRedo, table, 1, out));
    EXPECT_STREQ(L"", HintWithShortcut(nullptr, kCmdRedo, table, 1, out));
}

} // namespace
