// The share strip: clicks completed only on the pressed button, disabled buttons, hiding and showing
// with the menu's states, the pictures, and the pages the share commands open.
#include "shell/share/ShareBar.h"

#include "shell/diagnostics/WebPages.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

namespace {

std::vector<std::wstring> g_sharePages;
void RecordSharePage(const wchar_t* address)
{
    g_sharePages.push_back(address);
}

// Without an owner control a line is 13 pixels: buttons of 16 with a pad of 3, the first added (LinkedIn)
// rightmost, ending at x 200.
class ShareStrip : public testing::Test {
protected:
    void SetUp() override
    {
        m_menu = CreatePopupMenu();
        m_bar.AddButtons(nullptr, m_menu);
        m_bar.Show(true);
        m_bar.Place(200 - m_bar.TotalWidth(), 0, 16);
        g_sharePages.clear();
        m_opener = SetWebPageOpener(RecordSharePage);
    }
    void TearDown() override
    {
        SetWebPageOpener(m_opener);
        DestroyMenu(m_menu);
    }
    bool Greyed(int command) const { return (GetMenuState(m_menu, command, MF_BYCOMMAND) & MF_GRAYED) != 0; }

    ShareBar m_bar;
    HMENU m_menu = nullptr;
    WebPageOpener m_opener = nullptr;
};

} // namespace

TEST_F(ShareStrip, ButtonsMenuAndPictures)
{
    ASSERT_EQ(4, m_bar.ButtonCount());
    EXPECT_EQ(4 * 19, m_bar.TotalWidth());
    const int commands[] = {kCmdShareLinkedIn, kCmdShareTwitter, kCmdShareFacebook, kCmdLikeMakerFacebook};
    int index = 0;
    for (const ShareButton* button = m_bar.FirstButton(); button; button = button->next, ++index) {
        EXPECT_EQ(commands[index], button->command);
        EXPECT_NE(nullptr, button->pictures[0].bitmap) << button->text;
        EXPECT_NE(nullptr, button->pictures[1].bitmap) << button->text;
    }
    EXPECT_EQ(0, m_bar.HitTest(199, 5));
    EXPECT_EQ(3, m_bar.HitTest(200 - 4 * 19 + 1, 5));
    const int items[] = {kCmdLikeMakerFacebook, 0, kCmdShareFacebook,  kCmdShareTwitter,
                         kCmdShareLinkedIn,     0, kCmdHideShareIcons, kCmdShowShareIcons};
    ASSERT_EQ(8, GetMenuItemCount(m_menu));
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(items[i], static_cast<int>(GetMenuItemID(m_menu, i))) << i;
    EXPECT_TRUE(Greyed(kCmdShowShareIcons));
    EXPECT_FALSE(Greyed(kCmdHideShareIcons));
}

TEST_F(ShareStrip, OnlyAPressReleasedOnItsButtonRunsIt)
{
    m_bar.OnMouseMove(195, 5);
    EXPECT_EQ(0, m_bar.HoveredIndex());
    m_bar.OnMouseDown(195, 5);
    EXPECT_EQ(0, m_bar.PressedIndex());
    EXPECT_EQ(-1, m_bar.HoveredIndex());
    m_bar.OnMouseMove(175, 5); // onto the next button: the pressed one looks released
    EXPECT_EQ(0, m_bar.FirstButton()->flags[1]);
    EXPECT_EQ(-1, m_bar.OnMouseUp(175, 5));
    EXPECT_EQ(-1, m_bar.PressedIndex());

    m_bar.OnMouseDown(195, 5);
    EXPECT_EQ(-1, m_bar.OnMouseUp(195, 40)); // below the strip
    m_bar.OnMouseDown(195, 5);
    EXPECT_EQ(kCmdShareLinkedIn, m_bar.OnMouseUp(194, 6));

    // Through the command bar's calls: a completed click gives the command, anything else 0.
    EXPECT_TRUE(m_bar.Press(176, 5));
    EXPECT_EQ(0, m_bar.Release(120, 5));
    EXPECT_TRUE(m_bar.Press(176, 5));
    EXPECT_EQ(kCmdShareTwitter, m_bar.Release(176, 5));

    m_bar.EnableButton(kCmdShareTwitter, false);
    EXPECT_FALSE(m_bar.Press(176, 5));
    EXPECT_EQ(-1, m_bar.PressedIndex());
    EXPECT_EQ(0, m_bar.Release(176, 5));
    EXPECT_TRUE(g_sharePages.empty());
}

TEST_F(ShareStrip, HideAndShowSwapTheMenuStates)
{
    EXPECT_TRUE(m_bar.HandleCommand(kCmdHideShareIcons));
    EXPECT_FALSE(m_bar.IconsWanted());
    EXPECT_FALSE(m_bar.IsShown());
    EXPECT_EQ(0, m_bar.Width(16));
    EXPECT_FALSE(Greyed(kCmdShowShareIcons));
    EXPECT_TRUE(Greyed(kCmdHideShareIcons));

    EXPECT_TRUE(m_bar.HandleCommand(kCmdShowShareIcons));
    EXPECT_TRUE(m_bar.IsShown());
    EXPECT_EQ(m_bar.TotalWidth(), m_bar.Width(16));
    EXPECT_TRUE(Greyed(kCmdShowShareIcons));
    EXPECT_FALSE(Greyed(kCmdHideShareIcons));
    EXPECT_FALSE(m_bar.HandleCommand(kCmdRecentFirst));
    EXPECT_TRUE(g_sharePages.empty());
}

TEST_F(ShareStrip, ShareCommandsOpenTheirPages)
{
    struct Case {
        int command;
        std::vector<std::wstring> parts;
    } cases[] = {
            {kCmdShareLinkedIn,
             {L"https://www.linkedin.com/shareArticle?", L"url=https://www.quorvel.com/", L"&title=Qib+Software",
              L"&mini=true"}},
            {kCmdShareFacebook,
             {L"https://www.facebook.com/v4.0/dialog/share?app_id=451873920164538&display=page",
              L"&href=http%3A%2F%2Fwww.quorvel.com&", L"redirect_uri=https%3A%2F%2Fwww.facebook.com%2F"}},
            {kCmdShareTwitter,
             {L"https://twitter.com/intent/tweet?status=I%20just%20downloaded%20Quorvel%20Graphic%20Design%20Software."
              L"%20Try%20it%20here%3A%20https://www.quorvel.com/"}},
            {kCmdLikeMakerFacebook, {L"https://www.facebook.com/qibsoftware"}},
    };
    for (const Case& c : cases) {
        g_sharePages.clear();
        EXPECT_TRUE(HandleShareCommand(c.command));
        ASSERT_EQ(1u, g_sharePages.size()) << c.command;
        for (const std::wstring& part : c.parts)
            EXPECT_NE(std::wstring::npos, g_sharePages[0].find(part)) << g_sharePages[0];
    }
}
