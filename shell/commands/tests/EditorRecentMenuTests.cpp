// The editor's recent-files submenu: the files it opens as 3501, 3502, ... or one greyed "No Recent
// Files"; and in the frame's File menu while its switch is on.
#include "shell/commands/CommandTables.h"
#include "shell/commands/EditorRecentMenu.h"
#include "shell/recent/RecentFiles.h"
#include "shell/tests/SeededEditorFrame.h"
#include "shell/tests/ShellFrameFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::wstring RecentEntryText(HMENU menu, int position)
{
    wchar_t text[260] = {};
    GetMenuStringW(menu, static_cast<UINT>(position), text, 260, MF_BYPOSITION);
    return text;
}

TEST(EditorRecentMenu, ListsTheFilesTheEditorOpensAtMostTenUnlessAll)
{
    struct Case {
        const wchar_t* path;
        bool listed;
    };
    const Case cases[] = {
            {L"C:\\a\\poster.qvl", true}, {L"C:\\a\\photo.JPG", true},   {L"C:\\a\\scan.tif", true},
            {L"C:\\a\\page.pdf", true},   {L"C:\\a\\art.svg", true},     {L"C:\\a\\shot.jfif", true},
            {L"C:\\a\\notes.txt", false}, {L"C:\\a.png\\readme", false}, {L"C:\\a\\noextension", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.listed, IsEditorRecentFile(c.path)) << c.path;

    std::vector<std::wstring> paths = {L"C:\\a\\notes.txt", L"C:\\a\\poster.qvl", L"C:\\a\\photo.png"};
    HMENU menu = BuildEditorRecentMenu(paths, false);
    ASSERT_NE(nullptr, menu);
    ASSERT_EQ(2, GetMenuItemCount(menu));
    EXPECT_EQ(L"C:\\a\\poster.qvl", RecentEntryText(menu, 0));
    EXPECT_EQ(3501u, GetMenuItemID(menu, 0));
    EXPECT_EQ(3502u, GetMenuItemID(menu, 1));
    EXPECT_EQ(0u, GetMenuState(menu, 0, MF_BYPOSITION) & MF_GRAYED);
    DestroyMenu(menu);

    std::vector<std::wstring> many(12, L"C:\\x.gif");
    menu = BuildEditorRecentMenu(many, false);
    EXPECT_EQ(10, GetMenuItemCount(menu));
    DestroyMenu(menu);
    menu = BuildEditorRecentMenu(many, true);
    EXPECT_EQ(12, GetMenuItemCount(menu));
    DestroyMenu(menu);
}

TEST(EditorRecentMenu, WithoutMatchingFilesOneGreyedEntry)
{
    HMENU menu = BuildEditorRecentMenu({L"C:\\a\\notes.txt"}, true);
    ASSERT_NE(nullptr, menu);
    ASSERT_EQ(1, GetMenuItemCount(menu));
    EXPECT_EQ(L"No Recent Files", RecentEntryText(menu, 0));
    EXPECT_EQ(3501u, GetMenuItemID(menu, 0));
    EXPECT_NE(0u, GetMenuState(menu, 0, MF_BYPOSITION) & MF_GRAYED);
    DestroyMenu(menu);
}

class EditorRecentFilesTest : public shelltest::SeededFrameTest<EditorWindow> {
protected:
    HMENU RecentPopup()
    {
        MENUITEMINFOW info = {};
        info.cbSize = sizeof(info);
        info.fMask = MIIM_SUBMENU;
        HMENU menu = editor.GetMenu();
        return menu && GetMenuItemInfoW(menu, kCmdRecentFilesMenu, FALSE, &info) ? info.hSubMenu : nullptr;
    }
};

TEST_F(EditorRecentFilesTest, TheSwitchPutsTheEditorsListInTheFileMenu)
{
    Build(shelltest::RibbonSwitches({L"Sysrecents"}));
    editor.RebuildRecentFilesMenu();
    HMENU popup = RecentPopup();
    ASSERT_NE(nullptr, popup);
    ASSERT_EQ(1, GetMenuItemCount(popup));
    EXPECT_EQ(3501u, GetMenuItemID(popup, 0));
    EXPECT_EQ(L"No Recent Files", RecentEntryText(popup, 0));
}

TEST_F(EditorRecentFilesTest, WithoutTheSwitchTheFramesListStays)
{
    Build(shelltest::RibbonSwitches({}));
    editor.RebuildRecentFilesMenu();
    HMENU popup = RecentPopup();
    ASSERT_NE(nullptr, popup);
    ASSERT_EQ(1, GetMenuItemCount(popup));
    EXPECT_EQ(static_cast<UINT>(kNoRecentFilesCommand), GetMenuItemID(popup, 0));
}

} // namespace
