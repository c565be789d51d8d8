// The element context menus as built from what the editor gathers: entries by kind, what is disabled,
// the aspect ratio checked, the group's "Edit" entries and the layer-row menu.
#include "shell/menus/ElementMenus.h"
#include "shell/commands/CommandIds.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Finds the entry with the id in the menu or its submenus; null menu when absent.
HMENU EntryIn(HMENU menu, int id, UINT& state)
{
    for (int i = 0; i < GetMenuItemCount(menu); ++i) {
        if (HMENU sub = GetSubMenu(menu, i)) {
            if (HMENU found = EntryIn(sub, id, state))
                return found;
            continue;
        }
        if (static_cast<int>(GetMenuItemID(menu, i)) == id) {
            state = GetMenuState(menu, static_cast<UINT>(i), MF_BYPOSITION);
            return menu;
        }
    }
    return nullptr;
}

bool HasEntry(HMENU menu, int id)
{
    UINT state = 0;
    return EntryIn(menu, id, state) != nullptr;
}

bool EntryEnabled(HMENU menu, int id)
{
    UINT state = 0;
    return EntryIn(menu, id, state) && !(state & (MF_GRAYED | MF_DISABLED));
}

bool EntryChecked(HMENU menu, int id)
{
    UINT state = 0;
    return EntryIn(menu, id, state) && (state & MF_CHECKED);
}

std::wstring EntryText(HMENU menu, int id)
{
    UINT state = 0;
    HMENU holder = EntryIn(menu, id, state);
    wchar_t text[128] = {};
    if (holder)
        GetMenuStringW(holder, static_cast<UINT>(id), text, 127, MF_BYCOMMAND);
    return text;
}

struct BuiltMenu {
    HMENU menu;
    explicit BuiltMenu(HMENU built) : menu(built) {}
    ~BuiltMenu()
    {
        if (menu)
            DestroyMenu(menu);
    }
};

ElementMenuFacts FactsOfProject(int kind, int width, int height)
{
    ElementMenuFacts facts;
    facts.kind = kind;
    facts.hasDocument = true;
    facts.hasProject = true;
    facts.projectWidth = width;
    facts.projectHeight = height;
    return facts;
}

TEST(ElementMenusTest, TheAspectRatioOfTheProjectIsChecked)
{
    const struct {
        int width, height, checked;
    } cases[] = {{1600, 900, kCmdAspectRatioFirst + 10},
                 {1000, 1000, kCmdAspectRatioFirst + 2},
                 {800, 600, kCmdAspectRatioFirst + 5},
                 {850, 1100, kCmdAspectRatioFirst + 8}};
    for (const auto& row : cases) {
        BuiltMenu held(BuildElementMenu(FactsOfProject(2, row.width, row.height)));
        ASSERT_NE(nullptr, held.menu);
        for (int id = kFirstAspectRatioCommand; id < kFirstAspectRatioCommand + kAspectRatioCount; ++id)
            EXPECT_EQ(id == row.checked, EntryChecked(held.menu, id)) << row.width << " x " << row.height << " " << id;
    }
    EXPECT_EQ(L"16 : 9",
              EntryText(BuiltMenu(BuildElementMenu(FactsOfProject(2, 1600, 900))).menu, kCmdAspectRatioFirst + 10));
}

TEST(ElementMenusTest, EntriesFollowTheKindOfTheElement)
{
    // An image: Sketch only with "Rmse"; no path conversion and no effect copying.
    ElementMenuFacts image = FactsOfProject(11, 100, 100);
    image.pasteEffectsAvailable = true;
    {
        BuiltMenu held(BuildElementMenu(image));
        EXPECT_FALSE(HasEntry(held.menu, kCmdElementSketch));
        EXPECT_FALSE(EntryEnabled(held.menu, kCmdElementToPath));
        EXPECT_FALSE(EntryEnabled(held.menu, kCmdCopyEffects));
        EXPECT_FALSE(EntryEnabled(held.menu, kCmdPasteEffects));
    }
    image.sketchFlag = true;
    EXPECT_TRUE(HasEntry(BuiltMenu(BuildElementMenu(image)).menu, kCmdElementSketch));

    // A rectangle: text on its path; the fill entries need a fill and no stroke tool.
    ElementMenuFacts rectangle = FactsOfProject(2, 100, 100);
    rectangle.usesFill = true;
    {
        BuiltMenu held(BuildElementMenu(rectangle));
        EXPECT_TRUE(HasEntry(held.menu, kCmdAddTextToPath));
        EXPECT_TRUE(EntryEnabled(held.menu, kCmdElementToPath));
        EXPECT_TRUE(EntryEnabled(held.menu, kCmdFillWithColor));
        EXPECT_FALSE(HasEntry(held.menu, kCmdCutAllLayers));
    }
    rectangle.strokeToolCurrent = true;
    EXPECT_FALSE(EntryEnabled(BuiltMenu(BuildElementMenu(rectangle)).menu, kCmdFillWithGradient));

    // A pencil stroke converts into the stroke kinds.
    BuiltMenu pencil(BuildElementMenu(FactsOfProject(14, 100, 100)));
    EXPECT_TRUE(HasEntry(pencil.menu, kCmdPathTypeSpray));
    EXPECT_FALSE(HasEntry(pencil.menu, kCmdElementToPath));

    // An area selection: the all-layers entries and the selection entries, never similar elements.
    ElementMenuFacts area = FactsOfProject(23, 100, 100);
    area.selectSimilar = true;
    area.contractSelection = true;
    BuiltMenu selection(BuildElementMenu(area));
    EXPECT_TRUE(HasEntry(selection.menu, kCmdCutAllLayers));
    EXPECT_TRUE(HasEntry(selection.menu, kCmdSelectInverse));
    EXPECT_EQ(L"Contract Selection", EntryText(selection.menu, kCmdContractSelection));
    EXPECT_FALSE(EntryEnabled(selection.menu, kCmdSelectAllSimilar));

    // Without an element: Delete and Cut are disabled; without a document Copy and Paste too; the crop
    // tool shows no menu.
    ElementMenuFacts none;
    none.pasteAvailable = true;
    BuiltMenu bare(BuildElementMenu(none));
    EXPECT_FALSE(EntryEnabled(bare.menu, kCmdDelete));
    EXPECT_FALSE(EntryEnabled(bare.menu, kCmdCut));
    EXPECT_FALSE(EntryEnabled(bare.menu, kCmdPaste));
    EXPECT_FALSE(EntryEnabled(bare.menu, kCmdSave));
    EXPECT_FALSE(HasEntry(bare.menu, kCmdAspectRatioFirst + 2));
    EXPECT_EQ(nullptr, BuildElementMenu(FactsOfProject(26, 100, 100)));
}

TEST(ElementMenusTest, AGroupListsItsMembersForEditing)
{
    EXPECT_EQ(L"Edit Text \"A rather long t...\"", GroupMemberEntry(16, L"A rather long text indeed"));
    EXPECT_EQ(L"Edit Text \"Fifteen chars!!\"", GroupMemberEntry(16, L"Fifteen chars!!"));
    EXPECT_EQ(L"Edit Text (Empty)", GroupMemberEntry(16, L""));
    EXPECT_EQ(L"Edit Rectangle Element", GroupMemberEntry(2, L"Rectangle"));

    ElementMenuFacts group = FactsOfProject(20, 100, 100);
    group.isGroup = true;
    group.memberEntries = {GroupMemberEntry(16, L"A rather long text indeed"), GroupMemberEntry(2, L"Rectangle")};
    {
        BuiltMenu held(BuildElementMenu(group));
        EXPECT_TRUE(HasEntry(held.menu, kCmdUngroup));
        EXPECT_FALSE(HasEntry(held.menu, kCmdGroup));
        EXPECT_TRUE(EntryEnabled(held.menu, kCmdMerge));
        EXPECT_EQ(L"Edit Text \"A rather long t...\"", EntryText(held.menu, 3400));
        EXPECT_EQ(L"Edit Rectangle Element", EntryText(held.menu, 3401));
        EXPECT_FALSE(EntryEnabled(held.menu, kCmdCopyEffects));
    }
    // Locked: neither Ungroup nor Merge; not a group: Group.
    group.locked = true;
    BuiltMenu locked(BuildElementMenu(group));
    EXPECT_FALSE(HasEntry(locked.menu, kCmdUngroup));
    EXPECT_FALSE(HasEntry(locked.menu, kCmdMerge));
    group.locked = false;
    group.isGroup = false;
    EXPECT_TRUE(HasEntry(BuiltMenu(BuildElementMenu(group)).menu, kCmdGroup));
}

TEST(ElementMenusTest, TheLayerRowMenuFollowsTheSwitchesAndTheElement)
{
    LayerElementMenuFacts facts;
    EXPECT_EQ(nullptr, BuildLayerElementMenu(facts));
    facts.panelEditFlag = true;
    facts.pasteAvailable = true;
    {
        BuiltMenu empty(BuildLayerElementMenu(facts));
        EXPECT_FALSE(EntryEnabled(empty.menu, kCmdCut));
        EXPECT_TRUE(EntryEnabled(empty.menu, kCmdPaste));
        EXPECT_FALSE(EntryEnabled(empty.menu, kCmdDelete));
    }
    facts.hasElement = true;
    facts.visible = false;
    facts.renameFlag = true;
    BuiltMenu row(BuildLayerElementMenu(facts));
    EXPECT_EQ(L"Show", EntryText(row.menu, kCmdHideShow));
    EXPECT_TRUE(HasEntry(row.menu, kCmdRename));
    EXPECT_FALSE(EntryEnabled(row.menu, kCmdGroup)); // grouping needs a multiple selection
    EXPECT_TRUE(EntryEnabled(row.menu, kCmdDelete));
}

} // namespace
