#include "testsupport/DialogFixture.h"

#include "ui/mainwindow/FeatureSearchEntry.h"
#include "ui/mainwindow/MainStatusBar.h"
#include "ui/mainwindow/MenuModePair.h"
#include "ui/mainwindow/SplashWebLink.h"

#include <gtest/gtest.h>

#include <cwchar>
#include <string>

namespace {

using uitest::Demo;
using uitest::Pump;

class CountingStatusBar : public MainStatusBar {
public:
    int messages = 0;
    int drawn = 0;
    LRESULT WindowProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) override
    {
        if (message == SB_SETTEXTW)
            ++messages;
        return MainStatusBar::WindowProc(window, message, wparam, lparam);
    }
    bool DrawItem(const DRAWITEMSTRUCT*) override
    {
        ++drawn;
        return true;
    }
};

TEST(MainStatusBar, CreatesASubclassedStatusBarThatReachesTheObject)
{
    Demo<> demo;
    CountingStatusBar bar;
    ASSERT_TRUE(bar.Create(&demo.object));
    HWND window = bar.Handle();
    ASSERT_NE(nullptr, window);
    wchar_t className[64] = {};
    GetClassNameW(window, className, 64);
    EXPECT_STREQ(L"msctls_statusbar32", className);
    EXPECT_EQ(demo.handle, GetParent(window));
    EXPECT_EQ(-1, GetDlgCtrlID(window));
    const LONG style = GetWindowLongW(window, GWL_STYLE);
    EXPECT_TRUE(style & SBARS_SIZEGRIP);
    EXPECT_TRUE(style & SBARS_TOOLTIPS);
    EXPECT_EQ(reinterpret_cast<LONG_PTR>(&bar), GetWindowLongPtrW(window, GWLP_USERDATA));
    EXPECT_NE(nullptr, GetPropW(window, L"OldWndProc"));
    EXPECT_EQ(&demo.object, bar.Owner());

    // Messages pass through the object to the bar's own procedure.
    SendMessageW(window, SB_SETTEXTW, 0, reinterpret_cast<LPARAM>(L"Ready"));
    EXPECT_EQ(1, bar.messages);
    wchar_t text[32] = {};
    SendMessageW(window, SB_GETTEXTW, 0, reinterpret_cast<LPARAM>(text));
    EXPECT_STREQ(L"Ready", text);

    // The owner's WM_DRAWITEM for the bar goes to the object, others do not.
    DRAWITEMSTRUCT item = {};
    item.hwndItem = window;
    SendMessageW(demo.handle, WM_DRAWITEM, 0, reinterpret_cast<LPARAM>(&item));
    EXPECT_EQ(1, bar.drawn);
    item.hwndItem = demo.handle;
    SendMessageW(demo.handle, WM_DRAWITEM, 0, reinterpret_cast<LPARAM>(&item));
    EXPECT_EQ(1, bar.drawn);
}

TEST(MainStatusBar, DestroyingTheBarFirstLeavesTheObjectWithoutAWindow)
{
    Demo<> demo;
    MainStatusBar bar;
    ASSERT_TRUE(bar.Create(&demo.object));
    DestroyWindow(bar.Handle());
    EXPECT_EQ(nullptr, bar.Handle());
    EXPECT_FALSE(bar.Create(nullptr));
}

TEST(FeatureSearchEntry, InitCutsEachText)
{
    FeatureSearchEntry entry;
    entry.next = &entry;
    const std::wstring longText(300, L'k');
    entry.Init(2057, L"Select", longText.c_str(), nullptr, -1);
    EXPECT_EQ(nullptr, entry.next);
    EXPECT_EQ(2057, entry.command);
    EXPECT_EQ(-1, entry.value);
    EXPECT_STREQ(L"Select", entry.texts[0]);
    EXPECT_EQ(259u, wcslen(entry.texts[1]));
    EXPECT_STREQ(L"", entry.texts[2]);
}

TEST(SplashWebLink, LeftAndTopInclusiveRightAndBottomExclusive)
{
    SplashWebLink link{10, 20, 110, 40};
    EXPECT_TRUE(link.IsOverWebLink(10, 20));
    EXPECT_TRUE(link.IsOverWebLink(109, 39));
    EXPECT_FALSE(link.IsOverWebLink(110, 30));
    EXPECT_FALSE(link.IsOverWebLink(50, 40));
    EXPECT_FALSE(link.IsOverWebLink(9, 30));
}

TEST(MenuModePair, EnablesTheOtherModeOnly)
{
    LModePairMenu menu;
    menu.AppendItem(kModePairFirstCommand, L"Simple mode");
    menu.AppendItem(kModePairSecondCommand, L"Full mode");
    SetMenuModePair(menu, true);
    EXPECT_TRUE(menu.ModeFlag());
    EXPECT_FALSE(GetMenuState(menu.Handle(), kModePairFirstCommand, MF_BYCOMMAND) & MF_GRAYED);
    EXPECT_TRUE(GetMenuState(menu.Handle(), kModePairSecondCommand, MF_BYCOMMAND) & MF_GRAYED);
    SetMenuModePair(menu, false);
    EXPECT_FALSE(menu.ModeFlag());
    EXPECT_TRUE(GetMenuState(menu.Handle(), kModePairFirstCommand, MF_BYCOMMAND) & MF_GRAYED);
    EXPECT_FALSE(GetMenuState(menu.Handle(), kModePairSecondCommand, MF_BYCOMMAND) & MF_GRAYED);
}

} // namespace
