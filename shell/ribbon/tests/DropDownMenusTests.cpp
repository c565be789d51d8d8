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
    return command != 2059 && command != 2286;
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
            {2117, 2002, kHomeTab, {2002, 2003}},
            {2261, 2006, kHomeTab, {2006, 2020}},
            {2213, 2212, kHomeTab, {2214, -1, 2216, 2217, 2218, 2219, 2221, 2220}},
            {2290, 2252, kHomeTab, {2056, 2106}},
            {2264, 2252, kHomeTab, {2056, 2106}},
            {2251, 2208, kHomeTab, {2197, 2198, 2200, 2199, 2251, 2106}},
            {2089, 2089, kEditTab, {2090, 2091, 2092, 2093, 2094, 2095, 2266}},
            {2163, 2163, kDrawingTab, {2164, 2165}},
            {2227, 2227, kDrawingTab, {2228, 2229, 2230}},
            {2267, 2267, kDrawingTab, {2268, 2269}},
            {2271, 2271, kSelectTab, {2078, 2077}},
            {2272, 2272, kEditTab, {2039, 2040}},
            {2134, 2005, kHomeTab, {2005, 2104, 2162, 2167}},
            {2277, 2276, kHomeTab, {2058, 2059, 2060, 2061}},
            {2042, 2042, kEditTab, {2183, 2184}},
            {2288, 2288, kDrawingTab, {2289, 2287}},
            {2270, 2270, kEditTab, {-1, -1}},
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
    EXPECT_EQ(nullptr, BuildDropDownMenu(2005, state, place));
    EXPECT_EQ(0, place.anchor);
}

TEST(DropDownMenus, EntriesAreGreyedAndCheckedByTheState)
{
    DropDownState state;
    state.lastStrokeCommand = 2216;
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
            {2213, {L"Pencil", L">Pen", L"*Marker", L"Brush", L"Crayon", L"Spray", L"Custom Brush", L"Pixel Brush"}},
            {2163, {L"Horizontal", L"-*Vertical"}},
            {2267, {L"Pixel Brush", L"*Pixel Eraser"}},
            {2134, {L"New Project", L"-New Project from Clipboard", L"Custom Project", L"Icon Project", L"Banner Ad"}},
            {2271, {L"Expand Selection", L"Shrink Selection"}},
            {2277, {L"Rectangular", L"-Elliptical", L"Lasso", L"-Selection Brush", L"Magic Wand"}},
            {2290, {L"Text", L"Selected Path", L">Curved Text"}},
            {2042, {L"-Flip Horizontal", L"-Flip Vertical"}},
            {2149, {L"-No Recent Files"}},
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
    state.lastStrokeCommand = 2215;
    DropDownPlace place;
    HMENU menu = BuildDropDownMenu(2213, state, place);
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
    HMENU strokes = BuildDropDownMenu(2213, state, place);
    ASSERT_NE(nullptr, strokes);
    HMENU pen = GetSubMenu(strokes, 1);
    for (UINT command : {2228u, 2229u, 2230u})
        EXPECT_NE(nullptr, picture(pen, command)) << command;
    DestroyMenu(strokes);
    HMENU flips = BuildDropDownMenu(2042, state, place);
    // The Drawing tab's pen-type menu is a picture menu whatever the state says.
    state.menuBitmaps = false;
    HMENU penTypes = BuildDropDownMenu(2227, state, place);
    ASSERT_NE(nullptr, penTypes);
    for (UINT command : {2228u, 2229u, 2230u})
        EXPECT_NE(nullptr, picture(penTypes, command)) << command;
    DestroyMenu(penTypes);
    state.menuBitmaps = true;
    EXPECT_NE(nullptr, picture(flips, 2183));
    EXPECT_NE(nullptr, picture(flips, 2184));
    DestroyMenu(flips);
    state.menuBitmaps = false;
    flips = BuildDropDownMenu(2042, state, place);
    EXPECT_EQ(nullptr, picture(flips, 2183));
    DestroyMenu(flips);
}

TEST(DropDownMenus, EffectsMenuOffersOnlySupportedEffectsAndNothingWithoutAny)
{
    DropDownState state;
    DropDownPlace place;
    EXPECT_EQ(nullptr, BuildDropDownMenu(2278, state, place));
    state.effectSupported[0] = state.effectSupported[2] = state.effectSupported[3] = true;
    state.effectPresent[2] = true;
    HMENU menu = BuildDropDownMenu(2278, state, place);
    ASSERT_NE(nullptr, menu);
    EXPECT_EQ(2278, place.anchor);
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
    HMENU menu = BuildDropDownMenu(2149, state, place);
    ASSERT_NE(nullptr, menu);
    EXPECT_EQ(2148, place.anchor);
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
    ASSERT_TRUE(editor.ShowDropDownMenu(2117));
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
    EXPECT_FALSE(editor.ShowDropDownMenu(2005));
    EXPECT_FALSE(editor.ShowDropDownMenu(2278)); // no element, no effect to offer
    EXPECT_TRUE(editor.tracked.empty());
}

TEST_F(EditorDropDownTest, TheDrawingTabsPenOffersItsNibs)
{
    // The Drawing tab's pen button is a menu of the pen's nibs, shown under it on that tab.
    ASSERT_NE(nullptr, editor.ToolBar());
    editor.ToolBar()->ShowTab(kDrawingTab);
    shelltest::Pump();
    SendMessageW(window, WM_COMMAND, 2227, 0);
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
        EXPECT_TRUE(editor.ShowDropDownMenu(2163));
        return editor.tracked;
    }
};

TEST_F(MirrorDropDownTest, AMirrorAxisIsChosenOnceAndTheOtherStaysOffered)
{
    // Without a document nothing is mirrored.
    SendMessageW(window, WM_COMMAND, 2164, 0);
    EXPECT_EQ((std::vector<std::wstring>{L"Horizontal", L"Vertical"}), MirrorMenu());
    SendMessageW(window, WM_COMMAND, kCmdNewProject, 0);
    ASSERT_NE(nullptr, editor.CurrentDocument());
    CanvasAreaWindow* area = editor.CanvasArea();
    ASSERT_NE(nullptr, area);

    // Horizontal: the pencil draws about the vertical ruler's centre guide.
    SendMessageW(window, WM_COMMAND, 2164, 0);
    EXPECT_STREQ(L"pencil", editor.CurrentToolKey());
    EXPECT_TRUE(area->VerticalRuler().IsCenterGuideShown());
    EXPECT_FALSE(area->HorizontalRuler().IsCenterGuideShown());
    EXPECT_EQ(1, editor.Canvas()->MirrorAxis());
    EXPECT_TRUE(editor.ToolBar()->IsCommandChecked(2163));
    EXPECT_EQ((std::vector<std::wstring>{L"-*Horizontal", L"Vertical"}), MirrorMenu());

    // Vertical while mirroring keeps the tool chosen since; one ruler shows the guide at a time.
    SendMessageW(window, WM_COMMAND, 2054, 0);
    SendMessageW(window, WM_COMMAND, 2165, 0);
    EXPECT_STREQ(L"line", editor.CurrentToolKey());
    EXPECT_TRUE(area->HorizontalRuler().IsCenterGuideShown());
    EXPECT_FALSE(area->VerticalRuler().IsCenterGuideShown());
    EXPECT_EQ(2, editor.Canvas()->MirrorAxis());
    EXPECT_EQ((std::vector<std::wstring>{L"Horizontal", L"-*Vertical"}), MirrorMenu());
}

} // namespace
