// "Video Tutorials" in the editor's Help menu: placed before the support page with a separator before
// About, once, and opening the tutorial page.
#include "shell/commands/CommandIds.h"
#include "shell/diagnostics/VideoTutorialsMenu.h"
#include "shell/diagnostics/WebPages.h"
#include "shell/tests/SeededEditorFrame.h"
#include "shell/tests/ShellFrameFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<std::wstring> g_tutorialPagesOpened;

void RecordTutorialPage(const wchar_t* address)
{
    g_tutorialPagesOpened.push_back(address);
}

// The popup of the menu bar that holds the command, and the command's position in it.
HMENU PopupHolding(HMENU menu, UINT command, int& position)
{
    for (int i = 0; i < GetMenuItemCount(menu); ++i) {
        HMENU popup = GetSubMenu(menu, i);
        for (int j = 0; popup && j < GetMenuItemCount(popup); ++j)
            if (GetMenuItemID(popup, j) == command) {
                position = j;
                return popup;
            }
    }
    return nullptr;
}

bool IsSeparatorAt(HMENU popup, int position)
{
    MENUITEMINFOW info = {};
    info.cbSize = sizeof(info);
    info.fMask = MIIM_FTYPE;
    return GetMenuItemInfoW(popup, static_cast<UINT>(position), TRUE, &info) && (info.fType & MFT_SEPARATOR);
}

class VideoTutorialsMenuTest : public shelltest::SeededFrameTest<EditorWindow> {
protected:
    void SetUp() override
    {
        shelltest::SeededFrameTest<EditorWindow>::SetUp();
        g_tutorialPagesOpened.clear();
        m_opener = SetWebPageOpener(RecordTutorialPage);
    }
    void TearDown() override
    {
        SetWebPageOpener(m_opener);
        shelltest::SeededFrameTest<EditorWindow>::TearDown();
    }
    WebPageOpener m_opener = nullptr;
};

TEST_F(VideoTutorialsMenuTest, StandsBeforeTheSupportPageAndOpensTheTutorialPage)
{
    Build(shelltest::RibbonSwitches({}));
    HMENU menu = editor.GetMenu();
    ASSERT_NE(nullptr, menu);
    int tutorials = -1;
    HMENU help = PopupHolding(menu, kCmdVideoTutorials, tutorials);
    ASSERT_NE(nullptr, help);
    EXPECT_EQ(static_cast<UINT>(kCmdSupportPage), GetMenuItemID(help, tutorials + 1));
    int about = -1;
    ASSERT_EQ(help, PopupHolding(menu, kCmdAbout, about));
    EXPECT_TRUE(IsSeparatorAt(help, about - 1));
    EXPECT_FALSE(IsSeparatorAt(help, about - 2)) << "one separator";
    const int items = GetMenuItemCount(help);
    EXPECT_FALSE(AddVideoTutorialsMenu(menu)) << "added once";
    EXPECT_EQ(items, GetMenuItemCount(help));

    SendMessageW(window, WM_COMMAND, kCmdVideoTutorials, 0);
    ASSERT_EQ(1u, g_tutorialPagesOpened.size());
    const std::wstring& page = g_tutorialPagesOpened[0];
    EXPECT_EQ(0u, page.find(L"https://"));
    EXPECT_NE(std::wstring::npos, page.find(L"/quorvel/tutorial.html")) << testing::PrintToString(page);
}

TEST(VideoTutorialsMenu, NeedsTheSupportPageItem)
{
    HMENU menu = CreateMenu();
    HMENU help = CreatePopupMenu();
    AppendMenuW(help, MF_STRING, kCmdAbout, L"About");
    AppendMenuW(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(help), L"Help");
    EXPECT_FALSE(AddVideoTutorialsMenu(menu));
    EXPECT_EQ(1, GetMenuItemCount(help));
    EXPECT_FALSE(AddVideoTutorialsMenu(nullptr));
    DestroyMenu(menu);
}

} // namespace
