// The drop-down menus of the command bar: their entries, greyed and checked states and where they
// open, and the editor opening one at its button.
#include "shell/ribbon/DropDownMenus.h"

#include "editor/canvas/CanvasView.h"
#include "editor/canvasarea/CanvasAreaWindow.h"
#include "shell/ribbon/RibbonBuilder.h"
#include "shell/tests/SeededEditorFrame.h"
#include "shell/tests/ShellFrameFixture.h"
#include "ui/bars/LTabbedToolBar.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// One entry as text: its caption, "-" before it when greyed, "*" when checked, ">" for a submenu.
std::vector<std::wstring> Entries(HMENU menu)
{
    std::vector<std::wstring> entries;
    for (int i = 0; menu && i < GetMenuItemCount(menu); ++i) {
        wchar_t text[260] = {};
        GetMenuStringW(menu, static_cast<UINT>(i), text, 260, MF_BYPOSITION);
        const UINT state = GetMenuState(menu, static_cast<UINT>(i), MF_BYPOSITION);
        std::wstring entry;
        if (state & (MF_GRAYED | MF_DISABLED))
            entry += L"-";
        if (state & MF_CHECKED)
            entry += L"*";
        if (GetSubMenu(menu, i))
            entry += L">";
        entries.push_back(entry + text);
    }
    return entries;
}

std::vector<int> Commands(HMENU menu)
{
    std::vector<int> commands;
    for (int i = 0; menu && i < GetMenuItemCount(menu); ++i)
        commands.push_back(static_cast<int>(GetMenuItemID(menu, i)));
    return commands;
}

bool OnlySome(void*, int command)
{
    return command != kCmdElliptical && command != kCmdSelectionBrush;
}

TEST(DropDownMenus, EachCommandOpensItsEntriesAtItsButton)
{
    struct Case {
        int command;
        int anchor;
        int tab;
        std::vector<int> commands; // -1 for a submenu
    };
    const Case cases[] = {
            {kCmdSaveOptions, kCmdSave, kHomeTab, {kCmdSave, kCmdSaveAs}},
            {kCmdAddImageOptions, kCmdInsertImage, kHomeTab, {kCmdInsertImage, kCmdInsertClipart}},
            {kCmdDrawingTools,
             kCmdHomePen,
             kHomeTab,
             {kCmdDrawingToolsPencil, -1, kCmdDrawingToolsMarker, kCmdDrawingToolsBrush, kCmdDrawingToolsCrayon,
              kCmdDrawingToolsSpray, kCmdDrawingToolsCustomBrush, kCmdDrawingToolsPixelBrush}},
            {kCmdTextOptions, kCmdHomeText, kHomeTab, {kCmdText, kCmdAddTextToPath}},
            {kCmdCreatePath, kCmdHomeText, kHomeTab, {kCmdText, kCmdAddTextToPath}},
            {kCmdDrawPath,
             kCmdCurvedText,
             kHomeTab,
             {kCmdCurvedTextArc, kCmdCurvedTextCircle, kCmdCurvedTextSquare, kCmdCurvedTextTriangle, kCmdDrawPath,
              kCmdAddTextToPath}},
            {kCmdChangePathType,
             kCmdChangePathType,
             kEditTab,
             {kCmdPathTypePen, kCmdPathTypePencil, kCmdPathTypeMarker, kCmdPathTypeCrayon, kCmdPathTypeBrush,
              kCmdPathTypeSpray, kCmdPathTypeCustomBrush}},
            {kCmdMirror, kCmdMirror, kDrawingTab, {kCmdMirrorHorizontal, kCmdMirrorVertical}},
            {kCmdDrawingPen,
             kCmdDrawingPen,
             kDrawingTab,
             {kCmdPenNibPlain, kCmdPenNibCalligraphy1, kCmdPenNibCalligraphy2}},
            {kCmdPixelBrushOptions, kCmdPixelBrushOptions, kDrawingTab, {kCmdPixelBrushPaint, kCmdPixelEraser}},
            {kCmdModify, kCmdModify, kSelectTab, {kCmdExpandSelection, kCmdContractSelection}},
            {kCmdResize, kCmdResize, kEditTab, {kCmdResizeImage, kCmdResizeCanvas}},
            {kCmdNewOptions,
             kCmdNewProject,
             kHomeTab,
             {kCmdNewProject, kCmdAdvancedProject, kCmdIconProject, kCmdNewBanner}},
            {kCmdAreaSelectionTools,
             kCmdSelectArea,
             kHomeTab,
             {kCmdRectangular, kCmdElliptical, kCmdLasso, kCmdMagicWand}},
            {kCmdFlip, kCmdFlip, kEditTab, {kCmdFlipHorizontal, kCmdFlipVertical}},
            {kCmdRectangleOptions, kCmdRectangleOptions, kDrawingTab, {kCmdRectangle, kCmdRoundedRectangle}},
            {kCmdAlign, kCmdAlign, kEditTab, {-1, -1}},
    };
    DropDownState state;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        DropDownPlace place;
        HMENU menu = BuildDropDownMenu(c.command, state, place);
        ASSERT_NE(nullptr, menu);
        EXPECT_EQ(c.anchor, place.anchor);
        EXPECT_EQ(c.tab, place.tab);
        EXPECT_EQ(c.commands, Commands(menu));
        DestroyMenu(menu);
    }
    DropDownPlace place = {1, 1};
    EXPECT_EQ(nullptr, BuildDropDownMenu(kCmdNewProject, state, place));
    EXPECT_EQ(0, place.anchor);
}

TEST(DropDownMenus, EntriesAreGreyedAndCheckedByTheState)
{
    DropDownState state;
    state.lastStrokeCommand = kCmdDrawingToolsMarker;
    state.mirrorAxis = 2;
    state.pixelEraser = true;
    state.clipboardProject = true;
    state.shrinkWording = true;
    state.selectionBrush = true;
    state.curvedTextMenu = true;
    state.available = OnlySome;
    struct Case {
        int command;
        std::vector<std::wstring> entries;
    };
    const Case cases[] = {
            {kCmdDrawingTools,
             {L"Pencil", L">Pen", L"*Marker", L"Brush", L"Crayon", L"Spray", L"Custom Brush", L"Pixel Brush"}},
            {kCmdMirror, {L"Horizontal", L"-*Vertical"}},
            {kCmdPixelBrushOptions, {L"Pixel Brush", L"*Pixel Eraser"}},
            {kCmdNewOptions,
             {L"New Project", L"-New Project from Clipboard", L"Custom Project", L"Icon Project", L"Banner Ad"}},
            {kCmdModify, {L"Expand Selection", L"Shrink Selection"}},
            {kCmdAreaSelectionTools, {L"Rectangular", L"-Elliptical", L"Lasso", L"-Selection Brush", L"Magic Wand"}},
            {kCmdTextOptions, {L"Text", L"Selected Path", L">Curved Text"}},
            {kCmdFlip, {L"-Flip Horizontal", L"-Flip Vertical"}},
            {kCmdWatermarkOptions, {L"-No Recent Files"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        DropDownPlace place;
        HMENU menu = BuildDropDownMenu(c.command, state, place);
        ASSERT_NE(nullptr, menu);
        EXPECT_EQ(c.entries, Entries(menu));
        DestroyMenu(menu);
    }
    // The pen's own entry is checked while it is the stroke tool.
    state.lastStrokeCommand = kCmdDrawingToolsPen;
    DropDownPlace place;
    HMENU menu = BuildDropDownMenu(kCmdDrawingTools, state, place);
    EXPECT_EQ(L"*>Pen", Entries(menu)[1]);
    DestroyMenu(menu);
}

TEST(DropDownMenus, PenNibsAndFlipsHavePicturesWhenMenusShowThem)
{
    DropDownState state;
    state.menuBitmaps = true;
    state.canFlip = true;
    const auto picture = [](HMENU menu, UINT command) {
        MENUITEMINFOW item = {};
        item.cbSize = sizeof(item);
        item.fMask = MIIM_BITMAP;
        return GetMenuItemInfoW(menu, command, FALSE, &item) ? item.hbmpItem : nullptr;
    };
    DropDownPlace place;
    HMENU strokes = BuildDropDownMenu(kCmdDrawingTools, state, place);
    ASSERT_NE(nullptr, strokes);
    HMENU pen = GetSubMenu(strokes, 1);
    for (UINT command : {2228u, 2229u, 2230u})
        EXPECT_NE(nullptr, picture(pen, command)) << command;
    DestroyMenu(strokes);
    HMENU flips = BuildDropDownMenu(kCmdFlip, state, place);
    // The Drawing tab's pen-type menu is a picture menu whatever the state says.
    state.menuBitmaps = false;
    HMENU penTypes = BuildDropDownMenu(kCmdDrawingPen, state, place);
    ASSERT_NE(nullptr, penTypes);
    for (UINT command : {2228u, 2229u, 2230u})
        EXPECT_NE(nullptr, picture(penTypes, command)) << command;
    DestroyMenu(penTypes);
    state.menuBitmaps = true;
    EXPECT_NE(nullptr, picture(flips, kCmdFlipHorizontal));
    EXPECT_NE(nullptr, picture(flips, kCmdFlipVertical));
    DestroyMenu(flips);
    state.menuBitmaps = false;
    flips = BuildDropDownMenu(kCmdFlip, state, place);
    EXPECT_EQ(nullptr, picture(flips, kCmdFlipHorizontal));
    DestroyMenu(flips);
}

TEST(DropDownMenus, EffectsMenuOffersOnlySupportedEffectsAndNothingWithoutAny)
{
    DropDownState state;
    DropDownPlace place;
    EXPECT_EQ(nullptr, BuildDropDownMenu(kCmdEffects, state, place));
    state.effectSupported[0] = state.effectSupported[2] = state.effectSupported[3] = true;
    state.effectPresent[2] = true;
    HMENU menu = BuildDropDownMenu(kCmdEffects, state, place);
    ASSERT_NE(nullptr, menu);
    EXPECT_EQ(kCmdEffects, place.anchor);
    EXPECT_EQ((std::vector<std::wstring>{L"Drop Shadow", L"-Bevel/Emboss", L"*Inner Glow", L"Outer Glow"}),
              Entries(menu));
    DestroyMenu(menu);
}

TEST(DropDownMenus, WatermarkMenuListsTheRecentPicturesOnly)
{
    DropDownState state;
    state.recentImages = {L"C:\\a\\one.PNG", L"C:\\a\\project.qvl", L"C:\\a.jpg\\noext", L"C:\\b\\two.jpeg",
                          L"C:\\b\\three.ico"};
    DropDownPlace place;
    HMENU menu = BuildDropDownMenu(kCmdWatermarkOptions, state, place);
    ASSERT_NE(nullptr, menu);
    EXPECT_EQ(kCmdAddWatermark, place.anchor);
    EXPECT_EQ((std::vector<std::wstring>{L"C:\\a\\one.PNG", L"C:\\b\\two.jpeg", L"C:\\b\\three.ico"}), Entries(menu));
    EXPECT_EQ((std::vector<int>{2150, 2151, 2152}), Commands(menu));
    DestroyMenu(menu);
    std::vector<std::wstring> many(12, L"x.bmp");
    EXPECT_EQ(10u, FilterWatermarkPictures(many, kWatermarkPictureCount).size());
}

TEST(DropDownMenus, BlendModesAreGreyedWhenCurrentOrUnsupported)
{
    HMENU menu = BuildBlendModeMenu(true, 1);
    ASSERT_NE(nullptr, menu);
    const std::vector<std::wstring> entries = Entries(menu);
    ASSERT_EQ(10u, entries.size());
    EXPECT_EQ(L"None", entries[0]);
    EXPECT_EQ(L"-Multiply", entries[1]);
    EXPECT_EQ(L"Dodge", entries[9]);
    EXPECT_EQ(3709u, GetMenuItemID(menu, 9));
    DestroyMenu(menu);
    menu = BuildBlendModeMenu(false, 1);
    EXPECT_EQ(L"-None", Entries(menu)[0]);
    DestroyMenu(menu);
}

// The editor with the menu tracking recorded instead of shown.
class DropDownEditor : public EditorWindow {
public:
    void TrackDropDown(HMENU menu, int x, int y) override
    {
        tracked = Entries(menu);
        at = {x, y};
        tabWhenTracked = ToolBar() ? ToolBar()->CurrentTab() : -1;
    }
    std::vector<std::wstring> tracked;
    POINT at = {};
    int tabWhenTracked = 0;
};

class EditorDropDownTest : public shelltest::SeededFrameTest<DropDownEditor> {
protected:
    void SetUp() override
    {
        SeededFrameTest::SetUp();
        Build(shelltest::RibbonSwitches({L"Yy6k"}));
    }
};

TEST_F(EditorDropDownTest, SaveMenuOpensUnderTheSaveButtonOnTheHomeTab)
{
    LTabbedToolBar* bar = editor.ToolBar();
    ASSERT_NE(nullptr, bar);
    bar->ShowTab(kEditTab);
    shelltest::Pump();
    ASSERT_TRUE(editor.ShowDropDownMenu(kCmdSaveOptions));
    EXPECT_EQ((std::vector<std::wstring>{L"Save", L"Save As"}), editor.tracked);
    EXPECT_EQ(kHomeTab, editor.tabWhenTracked);
    // Under the button: below the tab row, inside the frame.
    RECT frame = {};
    GetWindowRect(window, &frame);
    RECT barRect = {};
    GetWindowRect(bar->Handle(), &barRect);
    EXPECT_GT(editor.at.y, barRect.top + bar->TabRowHeight());
    EXPECT_GE(editor.at.x, frame.left);
    EXPECT_LT(editor.at.x, frame.right);
    // A command without a drop-down shows nothing and tells the caller.
    editor.tracked.clear();
    EXPECT_FALSE(editor.ShowDropDownMenu(kCmdNewProject));
    EXPECT_FALSE(editor.ShowDropDownMenu(kCmdEffects)); // no element, no effect to offer
    EXPECT_TRUE(editor.tracked.empty());
}

TEST_F(EditorDropDownTest, TheDrawingTabsPenOffersItsNibs)
{
    // The Drawing tab's pen button is a menu of the pen's nibs, shown under it on that tab; without a
    // project it is disabled and shows nothing.
    ASSERT_NE(nullptr, editor.ToolBar());
    editor.ToolBar()->ShowTab(kDrawingTab);
    shelltest::Pump();
    editor.RefreshCommandStates();
    SendMessageW(window, WM_COMMAND, kCmdDrawingPen, 0);
    shelltest::Pump();
    EXPECT_TRUE(editor.tracked.empty());
    SendMessageW(window, WM_COMMAND, kCmdNewProject, 0);
    ASSERT_TRUE(shelltest::PumpUntil([&] { return editor.CurrentDocument() != nullptr; }));
    editor.ToolBar()->ShowTab(kDrawingTab);
    shelltest::Pump();
    SendMessageW(window, WM_COMMAND, kCmdDrawingPen, 0);
    shelltest::Pump();
    EXPECT_EQ((std::vector<std::wstring>{L"Plain", L"Calligraphy 1", L"Calligraphy 2"}), editor.tracked);
    EXPECT_EQ(kDrawingTab, editor.tabWhenTracked);
}

class MirrorDropDownTest : public shelltest::SeededFrameTest<DropDownEditor> {
protected:
    void SetUp() override
    {
        SeededFrameTest::SetUp();
        Build(shelltest::RibbonSwitches({L"Mirrortool2"}));
    }
    std::vector<std::wstring> MirrorMenu()
    {
        editor.tracked.clear();
        EXPECT_TRUE(editor.ShowDropDownMenu(kCmdMirror));
        return editor.tracked;
    }
};

TEST_F(MirrorDropDownTest, AMirrorAxisIsChosenOnceAndTheOtherStaysOffered)
{
    // Without a document nothing is mirrored.
    SendMessageW(window, WM_COMMAND, kCmdMirrorHorizontal, 0);
    EXPECT_EQ((std::vector<std::wstring>{L"Horizontal", L"Vertical"}), MirrorMenu());
    SendMessageW(window, WM_COMMAND, kCmdNewProject, 0);
    ASSERT_NE(nullptr, editor.CurrentDocument());
    CanvasAreaWindow* area = editor.CanvasArea();
    ASSERT_NE(nullptr, area);

    // Horizontal: the pencil draws about the vertical ruler's centre guide.
    SendMessageW(window, WM_COMMAND, kCmdMirrorHorizontal, 0);
    EXPECT_STREQ(L"pencil", editor.CurrentToolKey());
    EXPECT_TRUE(area->VerticalRuler().IsCenterGuideShown());
    EXPECT_FALSE(area->HorizontalRuler().IsCenterGuideShown());
    EXPECT_EQ(1, editor.Canvas()->MirrorAxis());
    EXPECT_TRUE(editor.ToolBar()->IsCommandChecked(kCmdMirror));
    EXPECT_EQ((std::vector<std::wstring>{L"-*Horizontal", L"Vertical"}), MirrorMenu());

    // Vertical while mirroring keeps the tool chosen since; one ruler shows the guide at a time.
    SendMessageW(window, WM_COMMAND, kCmdLine, 0);
    SendMessageW(window, WM_COMMAND, kCmdMirrorVertical, 0);
    EXPECT_STREQ(L"line", editor.CurrentToolKey());
    EXPECT_TRUE(area->HorizontalRuler().IsCenterGuideShown());
    EXPECT_FALSE(area->VerticalRuler().IsCenterGuideShown());
    EXPECT_EQ(2, editor.Canvas()->MirrorAxis());
    EXPECT_EQ((std::vector<std::wstring>{L"Horizontal", L"-*Vertical"}), MirrorMenu());
}

} // namespace
