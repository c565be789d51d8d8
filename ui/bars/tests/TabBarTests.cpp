#include "testsupport/DialogFixture.h"
#include "testsupport/DibCanvas.h"
#include "testsupport/GdiplusSession.h"

#include "foundation/geometry/LNumeric.h"
#include "ui/bars/LTabBar.h"
#include "graphics/LGraphics.h"
#include "ui/window/ShortcutKeyName.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

const bool kGdiplus = RegisterGdiplusSession();

using uitest::DialogTemplate;
using uitest::Pump;

constexpr int kStrip = 300;
constexpr uint16_t kBeforeSelect = 1005;
constexpr uint16_t kAfterSelect = 1006;
constexpr uint16_t kClose = 1007;
constexpr uint16_t kNewTab = 1008;
constexpr uint16_t kContext = 1009;
constexpr uint16_t kNewTabCtrl = 1010;

// Records the commands and the tab each one concerns; may remove the closed tab as an owner would.
class OwnerDialog : public uitest::RecordingDialog {
public:
    LTabBar* m_bar = nullptr;
    bool m_removeOnClose = false;
    std::vector<TabBarTab*> m_closedTabs;

    void OnCommand(WPARAM wparam, int code) override
    {
        RecordingDialog::OnCommand(wparam, code);
        if (m_bar && wparam == kClose) {
            m_closedTabs.push_back(m_bar->ClosedTab());
            if (m_removeOnClose)
                m_bar->RemoveTab(m_bar->ClosedTab());
        }
    }
};

// The strip with the visual-styles flag settable (Wine never has them).
class TestBar : public LTabBar {
public:
    void SetThemed(bool on) { m_themed = on ? 1 : 0; }
};

// A dialog whose "LPC" item carries the strip at an exact pixel size.
struct StripDemo {
    TestBar bar; // registers the class before the dialog is made
    OwnerDialog dialog;
    DialogTemplate t{8, L"Tabs"};
    HWND handle = nullptr;

    explicit StripDemo(int width = 600, int height = 30, bool configure = true)
    {
        t.Add({kStrip, L"LPC", 0, L"", 0, 0, 50, 10});
        handle = uitest::CreateDemo(dialog, t);
        dialog.m_bar = &bar;
        bar.AttachToDialogItem(&dialog, kStrip);
        if (configure) {
            TabBarCommands commands;
            commands.beforeSelect = kBeforeSelect;
            commands.afterSelect = kAfterSelect;
            commands.close = kClose;
            commands.newTab = kNewTab;
            commands.context = kContext;
            commands.newTabCtrl = kNewTabCtrl;
            bar.SetCommands(commands);
            bar.SetCloseButtons(true);
            bar.SetNewTabButton(true);
        }
        SetWindowPos(bar.Handle(), nullptr, 0, 0, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
        Pump();
        dialog.Reset();
    }
    ~StripDemo()
    {
        if (IsWindow(handle))
            DestroyWindow(handle);
        Pump();
    }
    void Send(UINT message, int x, int y, WPARAM wparam = 0)
    {
        SendMessageW(bar.Handle(), message, wparam, MAKELPARAM(x, y));
    }
    void Click(UINT down, UINT up, POINT at, POINT release)
    {
        Send(down, at.x, at.y);
        Send(up, release.x, release.y);
    }
    std::vector<TabBarTab*> AddTabs(int count, const wchar_t* stem = L"Project")
    {
        std::vector<TabBarTab*> tabs;
        for (int i = 0; i < count; ++i) {
            const std::wstring title = std::wstring(stem) + L" " + std::to_wstring(i + 1);
            tabs.push_back(bar.AddTab(title.c_str(), reinterpret_cast<void*>(static_cast<intptr_t>(i + 1))));
        }
        return tabs;
    }
};

POINT CentreOf(const RECT& rect)
{
    return POINT{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
}

// Holds keys down in the thread's keyboard state for the life of the object.
class HeldKeys {
public:
    explicit HeldKeys(std::initializer_list<int> keys)
    {
        GetKeyboardState(m_saved);
        BYTE state[256];
        std::copy(m_saved, m_saved + 256, state);
        for (int key : keys)
            state[key] = 0x80;
        SetKeyboardState(state);
    }
    ~HeldKeys() { SetKeyboardState(m_saved); }

private:
    BYTE m_saved[256];
};

bool Near(uint32_t colour, uint32_t expected, int tolerance)
{
    for (int shift = 0; shift < 24; shift += 8) {
        const int a = static_cast<int>(colour >> shift & 0xFF);
        const int b = static_cast<int>(expected >> shift & 0xFF);
        if (std::abs(a - b) > tolerance)
            return false;
    }
    return true;
}

} // namespace

TEST(TabBar, MetricsAreRoundedFractionsOfTheHeight)
{
    struct Case {
        int height;
        int tab, margin, close, gap, selectedTop, top, newTab, metric3, band, scrollWidth;
    };
    // -1: a value that falls exactly between two integers in binary, not checked.
    const Case cases[] = {
            {30, 23, 3, 12, 3, 2, 5, 21, 1, 3, 27},
            {5, 4, 1, 1, 1, 1, 1, -1, 1, 1, 5},
            {100, 78, 10, 41, 12, 5, 15, 70, 3, 10, 90},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.height);
        LTabBar bar;
        bar.height = c.height;
        bar.SetCloseButtons(true);
        EXPECT_EQ(bar.GetTabHeight(), c.tab);
        EXPECT_EQ(bar.GetTabMargin(), c.margin);
        EXPECT_EQ(bar.GetCloseButtonSize(), c.close);
        EXPECT_EQ(bar.GetCloseButtonGap(), c.gap);
        EXPECT_EQ(bar.GetSelectedTabTop(), c.selectedTop);
        EXPECT_EQ(bar.GetUnselectedTabTop(), c.top);
        if (c.newTab >= 0) {
            EXPECT_EQ(bar.GetNewTabButtonSize(), c.newTab);
        }
        EXPECT_EQ(bar.GetMetric3(), c.metric3);
        EXPECT_EQ(bar.GetMetric10(), c.band);
        EXPECT_EQ(bar.GetMetric90(), c.scrollWidth);
        bar.SetCloseButtons(false);
        EXPECT_EQ(bar.GetNewTabButtonSize(), 0);
    }
}

TEST(TabBar, ColoursFollowTheSkinAndTheEnabledState)
{
    StripDemo demo;
    struct Case {
        bool skinned, enabled;
        COLORREF buttonFill, buttonOutline, tab, selectedBottom, selectedTop, text;
    };
    const COLORREF face = GetSysColor(COLOR_BTNFACE);
    const COLORREF grey = GetSysColor(COLOR_GRAYTEXT);
    const Case cases[] = {
            {true, true, 0x4B4B4B, 0xCDCDCD, 0x303030, 0x2A7A26, 0x2A7A26, 0xCDCDCD},
            {true, false, 0x5C5C5C, 0x5C5C5C, 0x4B4B4B, 0x5C5C5C, 0x4B4B4B, 0xA0A0A0},
            {false, true, face, 0xBEBEBE, face, 0xFFFFFF, face, 0x000000},
            {false, false, grey, grey, grey, 0xD2D2D2, 0xFBEEE3, 0x808080},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.skinned) + "," + std::to_string(c.enabled));
        demo.dialog.SetSkinned(c.skinned);
        EnableWindow(demo.bar.Handle(), c.enabled);
        EXPECT_EQ(demo.bar.IsSkinned(), c.skinned);
        EXPECT_EQ(demo.bar.GetButtonFillColour(), c.buttonFill);
        EXPECT_EQ(demo.bar.GetButtonOutlineColour(), c.buttonOutline);
        EXPECT_EQ(demo.bar.GetTabColour(), c.tab);
        EXPECT_EQ(demo.bar.GetSelectedTabBottomColour(), c.selectedBottom);
        EXPECT_EQ(demo.bar.GetSelectedTabTopColour(), c.selectedTop);
        EXPECT_EQ(demo.bar.GetTextColour(), c.text);
    }
}

TEST(TabBar, LaysTabsOutSideBySideFromHalfTheHeight)
{
    StripDemo demo(600, 30);
    const auto tabs = demo.AddTabs(3);
    demo.bar.SelectTab(tabs[1]);
    const int side = demo.bar.CharWidthsToPixels(1.0f);
    ASSERT_GT(side, 0);

    EXPECT_EQ(tabs[0]->tabRect.left, 15);
    int total = 0;
    for (size_t i = 0; i < tabs.size(); ++i) {
        SCOPED_TRACE(i);
        const TabBarTab* tab = tabs[i];
        const bool selected = i == 1;
        const int top = selected ? 2 : 5;
        EXPECT_EQ(tab->tabRect.top, top);
        EXPECT_EQ(tab->tabRect.bottom - tab->tabRect.top, 23);
        EXPECT_EQ(tab->tabRect.right - tab->tabRect.left, tab->width);
        if (i + 1 < tabs.size()) {
            EXPECT_EQ(tab->tabRect.right, tabs[i + 1]->tabRect.left);
        }
        // Title one side margin in, moved down by half the tops' difference on the selected tab.
        EXPECT_EQ(tab->titleRect.left, tab->tabRect.left + side);
        EXPECT_EQ(tab->titleRect.top, top + 3 + (selected ? 1 : 0));
        // The close area: gap + size wide, ending one side margin before the right edge.
        EXPECT_EQ(tab->closeRect.right, tab->tabRect.right - side);
        EXPECT_EQ(tab->closeRect.right - tab->closeRect.left, 15);
        EXPECT_EQ(tab->closeRect.top, tab->titleRect.top);
        EXPECT_EQ(tab->closeRect.bottom, tab->tabRect.bottom - 3);
        const int titleWidth = tab->titleRect.right - tab->titleRect.left - side / 2;
        EXPECT_GT(titleWidth, 0);
        EXPECT_EQ(tab->width, side + titleWidth + 15 + side);
        total += tab->width;
    }
    EXPECT_EQ(demo.bar.TotalTabWidth(), total);
    EXPECT_FALSE(demo.bar.TabsOverflow());
    EXPECT_EQ(demo.bar.LargestScroll(), 0);
    EXPECT_TRUE(demo.bar.IsSelectedTabVisible());
    // The new-tab button: one side margin + H/2 right of the tabs, 21 square, centred above the band.
    const RECT& button = demo.bar.NewTabRect();
    EXPECT_EQ(button.left, total + side + 15);
    EXPECT_EQ(button.right - button.left, 21);
    EXPECT_EQ(button.top, 3);
    EXPECT_EQ(button.bottom - button.top, 21);

    // A badge adds its width and a margin; fixed mode gives every tab the same width.
    const int before = tabs[0]->width;
    ASSERT_TRUE(demo.bar.SetTabBadge(tabs[0], L"2"));
    const int badgeWidth = tabs[0]->badgeRect.right - tabs[0]->badgeRect.left;
    EXPECT_GT(badgeWidth, 0);
    EXPECT_EQ(tabs[0]->width, before + badgeWidth + 3);
    EXPECT_EQ(tabs[0]->badgeRect.right, tabs[0]->closeRect.left);
    demo.bar.SetFixedTabWidth(true, 150);
    for (const TabBarTab* tab : tabs)
        EXPECT_EQ(tab->width, 150);
    EXPECT_EQ(tabs[1]->titleRect.right - tabs[1]->titleRect.left, 150 - 2 * side - 15);
    // Without close buttons the tabs have no close area and the new-tab button no size.
    demo.bar.SetFixedTabWidth(false, 0);
    demo.bar.SetCloseButtons(false);
    EXPECT_EQ(tabs[2]->width, side + (tabs[2]->titleRect.right - tabs[2]->titleRect.left - side / 2) + side);
    EXPECT_EQ(demo.bar.GetNewTabButtonSize(), 0);
}

TEST(TabBar, OverflowShowsTheScrollButtonsThatCanScroll)
{
    StripDemo demo(400, 30);
    auto tabs = demo.AddTabs(12);
    const int side = demo.bar.CharWidthsToPixels(1.0f);
    ASSERT_TRUE(demo.bar.TabsOverflow());
    const int limit = demo.bar.VisibleLimit();
    EXPECT_EQ(limit, 400 - 21 - 2 * side);
    EXPECT_EQ(demo.bar.LargestScroll(), demo.bar.TotalTabWidth() + 15 - limit);
    EXPECT_EQ(demo.bar.NewTabRect().left, 400 - 21 - side);
    EXPECT_FALSE(demo.bar.IsLeftScrollShown());
    EXPECT_TRUE(demo.bar.IsRightScrollShown());
    EXPECT_EQ(demo.bar.RightScrollRect().right, limit);
    EXPECT_EQ(demo.bar.RightScrollRect().bottom, 27);

    // Selecting the last tab scrolls it into view: the right end.
    demo.bar.SelectTab(tabs.back());
    EXPECT_EQ(demo.bar.ScrollOffset(), -demo.bar.LargestScroll());
    EXPECT_EQ(tabs.back()->tabRect.right, limit);
    EXPECT_TRUE(demo.bar.IsSelectedTabVisible());
    EXPECT_TRUE(demo.bar.IsLeftScrollShown());
    EXPECT_FALSE(demo.bar.IsRightScrollShown());
    // And the first one back to the start.
    demo.bar.SelectTab(tabs.front());
    EXPECT_EQ(demo.bar.ScrollOffset(), 0);
    EXPECT_EQ(tabs.front()->tabRect.left, 15);

    // Without the new-tab button the limit is H/2 from the right edge and the right button ends at W.
    demo.bar.SetNewTabButton(false);
    EXPECT_EQ(demo.bar.VisibleLimit(), 400 - 15);
    EXPECT_EQ(demo.bar.RightScrollRect().right, 400);
}

TEST(TabBar, RenamingAtTheRightEndKeepsTheOffsetInRange)
{
    struct Case {
        const wchar_t* title;
    };
    const Case cases[] = {{L"A much longer title for this project than before"}, {L"x"}};
    for (const Case& c : cases) {
        StripDemo demo(400, 30);
        auto tabs = demo.AddTabs(12);
        demo.bar.SelectTab(tabs.back());
        ASSERT_EQ(demo.bar.ScrollOffset(), -demo.bar.LargestScroll());
        EXPECT_TRUE(demo.bar.SetTabTitle(tabs.back(), c.title));
        EXPECT_FALSE(demo.bar.SetTabTitle(tabs.back(), c.title)); // unchanged
        EXPECT_LE(demo.bar.ScrollOffset(), 0);
        EXPECT_GE(demo.bar.ScrollOffset(), -demo.bar.LargestScroll());
    }

    // Titles and tooltips are cut at 259 characters.
    StripDemo demo;
    TabBarTab* tab = demo.bar.AddTab(L"t", nullptr);
    const std::wstring longText(400, L'w');
    EXPECT_TRUE(demo.bar.SetTabTitle(tab, longText.c_str()));
    EXPECT_EQ(std::wstring(tab->title), longText.substr(0, 259));
    EXPECT_FALSE(demo.bar.SetTabTitle(tab, longText.c_str()));
    demo.bar.SetTabTooltip(tab, longText.c_str());
    EXPECT_EQ(std::wstring(tab->tooltip), longText.substr(0, 259));
    TabBarTab* cut = demo.bar.AddTab(longText.c_str(), nullptr);
    EXPECT_EQ(wcslen(cut->title), 259u);
}

TEST(TabBar, RemovingATabForgetsEveryReferenceToIt)
{
    enum Reference { Hot, Pressed, Selected, HotClose, PressedClose, Closed, Context };
    for (Reference reference : {Hot, Pressed, Selected, HotClose, PressedClose, Closed, Context}) {
        SCOPED_TRACE(static_cast<int>(reference));
        StripDemo demo;
        auto tabs = demo.AddTabs(3);
        demo.bar.SelectTab(tabs[0]);
        TabBarTab* target = tabs[1];
        const POINT tabPoint = {target->titleRect.left + 1, CentreOf(target->titleRect).y};
        const POINT closePoint = CentreOf(target->closeRect);
        switch (reference) {
        case Hot:
            demo.Send(WM_MOUSEMOVE, tabPoint.x, tabPoint.y);
            ASSERT_EQ(demo.bar.HotTab(), target);
            break;
        case Pressed:
        case Selected:
            demo.Send(WM_LBUTTONDOWN, tabPoint.x, tabPoint.y);
            ASSERT_EQ(demo.bar.PressedTab(), target);
            ASSERT_EQ(demo.bar.SelectedTab(), target);
            break;
        case HotClose:
            demo.Send(WM_MOUSEMOVE, closePoint.x, closePoint.y);
            ASSERT_EQ(demo.bar.HotCloseTab(), target);
            break;
        case PressedClose:
            demo.Send(WM_LBUTTONDOWN, closePoint.x, closePoint.y);
            ASSERT_EQ(demo.bar.PressedCloseTab(), target);
            break;
        case Closed:
            demo.Click(WM_LBUTTONDOWN, WM_LBUTTONUP, closePoint, closePoint);
            ASSERT_EQ(demo.bar.ClosedTab(), target);
            break;
        case Context:
            demo.Send(WM_RBUTTONDOWN, tabPoint.x, tabPoint.y);
            ASSERT_EQ(demo.bar.ContextTab(), target);
            break;
        }
        demo.bar.RemoveTab(target);
        EXPECT_EQ(demo.bar.TabCount(), 2);
        for (TabBarTab* kept :
             {demo.bar.HotTab(), demo.bar.PressedTab(), demo.bar.SelectedTab(), demo.bar.HotCloseTab(),
              demo.bar.PressedCloseTab(), demo.bar.ClosedTab(), demo.bar.ContextTab()}) {
            EXPECT_NE(kept, target);
        }
        // The strip goes on working: the release, a move and a paint touch no freed tab.
        demo.Send(WM_LBUTTONUP, closePoint.x, closePoint.y);
        demo.Send(WM_MOUSEMOVE, tabPoint.x, tabPoint.y);
        demo.bar.Redraw();
        EXPECT_EQ(tabs[2]->tabRect.left, tabs[0]->tabRect.right);
    }

    // Removing the last tab of a scrolled strip resets the offset.
    StripDemo demo(400, 30);
    auto tabs = demo.AddTabs(12);
    demo.bar.SelectTab(tabs.back());
    ASSERT_LT(demo.bar.ScrollOffset(), 0);
    for (TabBarTab* tab : tabs) {
        demo.bar.RemoveTab(tab);
        EXPECT_GE(demo.bar.ScrollOffset(), -demo.bar.LargestScroll());
    }
    EXPECT_EQ(demo.bar.FirstTab(), nullptr);
    EXPECT_EQ(demo.bar.ScrollOffset(), 0);
    demo.bar.RemoveTab(tabs[0]); // no longer in the strip: nothing happens
}

TEST(TabBar, CloseIsSentOnlyWhenPressAndReleaseMeetOnOneTab)
{
    struct Case {
        bool middle;
        int pressOn, releaseOn;
        bool closes;
    };
    const Case cases[] = {
            {false, 1, 1, true}, {false, 1, 2, false}, {false, 0, 2, false}, {true, 2, 2, true}, {true, 2, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.middle) + " " + std::to_string(c.pressOn) + ">" + std::to_string(c.releaseOn));
        StripDemo demo;
        demo.bar.SetMiddleClickCloses(true);
        demo.dialog.m_removeOnClose = true;
        auto tabs = demo.AddTabs(3);
        demo.bar.SelectTab(tabs[0]);
        demo.dialog.Reset();
        const POINT press = c.middle ? CentreOf(tabs[c.pressOn]->titleRect) : CentreOf(tabs[c.pressOn]->closeRect);
        const POINT release =
                c.middle ? CentreOf(tabs[c.releaseOn]->titleRect) : CentreOf(tabs[c.releaseOn]->closeRect);
        TabBarTab* pressed = tabs[c.pressOn];
        if (c.middle)
            demo.Click(WM_MBUTTONDOWN, WM_MBUTTONUP, press, release);
        else
            demo.Click(WM_LBUTTONDOWN, WM_LBUTTONUP, press, release);
        if (c.closes) {
            EXPECT_EQ(demo.dialog.commands, std::vector<WPARAM>{kClose});
            ASSERT_EQ(demo.dialog.m_closedTabs.size(), 1u);
            EXPECT_EQ(demo.dialog.m_closedTabs[0], pressed);
            EXPECT_EQ(demo.bar.TabCount(), 2); // the owner removed it while handling the command
        } else {
            EXPECT_TRUE(demo.dialog.commands.empty());
            EXPECT_EQ(demo.bar.TabCount(), 3);
        }
        EXPECT_EQ(demo.bar.PressedCloseTab(), nullptr);
        EXPECT_EQ(GetCapture(), nullptr);
    }
}

TEST(TabBar, ClickingTabsSelectsThemBetweenTheTwoSelectCommands)
{
    StripDemo demo;
    auto tabs = demo.AddTabs(3);
    demo.bar.SelectTab(tabs[0]);
    demo.dialog.Reset();

    const POINT second = CentreOf(tabs[1]->titleRect);
    demo.Click(WM_LBUTTONDOWN, WM_LBUTTONUP, second, second);
    EXPECT_EQ(demo.dialog.commands, (std::vector<WPARAM>{kBeforeSelect, kAfterSelect}));
    EXPECT_EQ(demo.bar.SelectedTab(), tabs[1]);
    EXPECT_EQ(demo.bar.FindTab(reinterpret_cast<void*>(2)), tabs[1]);
    EXPECT_EQ(demo.bar.FindTab(reinterpret_cast<void*>(9)), nullptr);

    // The selected tab again: no commands.
    demo.dialog.Reset();
    demo.Click(WM_LBUTTONDOWN, WM_LBUTTONUP, second, second);
    EXPECT_TRUE(demo.dialog.commands.empty());

    // A right click records the tab and sends the context command.
    const POINT third = CentreOf(tabs[2]->titleRect);
    demo.Send(WM_RBUTTONDOWN, third.x, third.y);
    EXPECT_EQ(demo.dialog.commands, std::vector<WPARAM>{kContext});
    EXPECT_EQ(demo.bar.ContextTab(), tabs[2]);
    EXPECT_EQ(demo.bar.SelectedTab(), tabs[1]);
}

TEST(TabBar, NewTabReleaseSendsTheCtrlCommandWhileCtrlIsDown)
{
    struct Case {
        bool ctrl;
        bool releaseOnButton;
        std::vector<WPARAM> commands;
    };
    const Case cases[] = {
            {false, true, {kNewTab}},
            {true, true, {kNewTabCtrl}},
            {true, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.ctrl) + " " + std::to_string(c.releaseOnButton));
        StripDemo demo;
        demo.AddTabs(2);
        const POINT button = CentreOf(demo.bar.NewTabRect());
        demo.Send(WM_LBUTTONDOWN, button.x, button.y);
        EXPECT_TRUE(demo.bar.IsNewTabPressed());
        HeldKeys keys(c.ctrl ? std::initializer_list<int>{VK_CONTROL} : std::initializer_list<int>{});
        demo.Send(WM_LBUTTONUP, c.releaseOnButton ? button.x : 5, button.y);
        EXPECT_EQ(demo.dialog.commands, c.commands);
        EXPECT_FALSE(demo.bar.IsNewTabPressed());
    }
}

TEST(TabBar, GlideTakesFiftyTicksOnACubicEaseOut)
{
    StripDemo demo(400, 30);
    auto tabs = demo.AddTabs(12);
    ASSERT_EQ(demo.bar.ScrollOffset(), 0);
    demo.bar.GlideTo(tabs.back());
    ASSERT_TRUE(demo.bar.IsGliding());
    const int target = demo.bar.GlideTarget();
    EXPECT_EQ(target, -demo.bar.LargestScroll()); // its right edge at the visible limit
    for (int step = 1; step <= LTabBar::kGlideSteps; ++step) {
        ASSERT_TRUE(demo.bar.IsGliding()) << step;
        demo.bar.OnTimerStep(TabBarTimer::Glide);
        const double e = std::pow(step / 50.0 - 1.0, 3.0) + 1.0;
        EXPECT_EQ(demo.bar.ScrollOffset(), static_cast<int>(RoundDouble(target * e))) << step;
    }
    EXPECT_FALSE(demo.bar.IsGliding());
    EXPECT_EQ(demo.bar.ScrollOffset(), target);
    EXPECT_EQ(tabs.back()->tabRect.right, demo.bar.VisibleLimit());
    demo.bar.OnTimerStep(TabBarTimer::Glide); // a late tick changes nothing
    EXPECT_EQ(demo.bar.ScrollOffset(), target);

    // A tab left of the middle glides its left edge to H/2; the timer drives it to the end.
    demo.bar.GlideTo(tabs[0]);
    EXPECT_EQ(demo.bar.GlideTarget(), 0);
    const DWORD start = GetTickCount();
    while (demo.bar.IsGliding() && GetTickCount() - start < 5000) {
        Pump();
        Sleep(2);
    }
    EXPECT_FALSE(demo.bar.IsGliding());
    EXPECT_EQ(demo.bar.ScrollOffset(), 0);
    EXPECT_EQ(tabs[0]->tabRect.left, 15);
}

TEST(TabBar, HoldingAScrollButtonScrollsAndReleasingGlidesToATabEdge)
{
    struct Case {
        bool left;
    };
    for (const Case c : {Case{false}, Case{true}}) {
        SCOPED_TRACE(c.left);
        StripDemo demo(400, 30);
        auto tabs = demo.AddTabs(12);
        if (c.left)
            demo.bar.SelectTab(tabs.back());
        const int sign = c.left ? 1 : -1;
        const int start = demo.bar.ScrollOffset();
        const POINT button = CentreOf(c.left ? demo.bar.LeftScrollRect() : demo.bar.RightScrollRect());

        demo.Send(WM_LBUTTONDOWN, button.x, button.y);
        EXPECT_EQ(demo.bar.ScrollOffset(), start + sign * 10);
        demo.bar.OnTimerStep(TabBarTimer::Repeat);
        demo.bar.OnTimerStep(TabBarTimer::Repeat);
        EXPECT_EQ(demo.bar.ScrollOffset(), start + sign * 30);
        demo.Send(WM_LBUTTONUP, button.x, button.y);
        EXPECT_FALSE(demo.bar.IsGliding());
        EXPECT_EQ(demo.bar.ScrollOffset(), start + sign * 30);

        // The next tick glides to a tab edge instead of scrolling.
        demo.bar.OnTimerStep(TabBarTimer::Repeat);
        ASSERT_TRUE(demo.bar.IsGliding());
        for (int i = 0; i < LTabBar::kGlideSteps; ++i)
            demo.bar.OnTimerStep(TabBarTimer::Glide);
        EXPECT_EQ(demo.bar.ScrollOffset(), demo.bar.GlideTarget());
        bool atEdge = false;
        for (const TabBarTab* tab : tabs) {
            atEdge = atEdge || (c.left ? tab->tabRect.left == 15 : tab->tabRect.right == demo.bar.VisibleLimit());
        }
        EXPECT_TRUE(atEdge);
        demo.bar.OnTimerStep(TabBarTimer::Repeat); // no further glide
        EXPECT_FALSE(demo.bar.IsGliding());

        // A press cancels a running glide; a double click scrolls 10 more.
        demo.bar.GlideTo(c.left ? tabs[0] : tabs.back());
        const int before = demo.bar.ScrollOffset();
        const POINT again = CentreOf(c.left ? demo.bar.LeftScrollRect() : demo.bar.RightScrollRect());
        demo.Send(WM_LBUTTONDOWN, again.x, again.y);
        EXPECT_FALSE(demo.bar.IsGliding());
        demo.Send(WM_LBUTTONUP, again.x, again.y);
        demo.Send(WM_LBUTTONDBLCLK, again.x, again.y);
        EXPECT_EQ(demo.bar.ScrollOffset(), before + sign * 20);
        demo.Send(WM_LBUTTONUP, again.x, again.y);
    }
}

TEST(TabBar, TooltipFollowsThePartUnderTheMouse)
{
    StripDemo demo;
    auto tabs = demo.AddTabs(2);
    demo.bar.SelectTab(tabs[0]);
    demo.bar.SetCloseShortcut(static_cast<int>('W' | kShortcutCtrl));
    demo.bar.SetTabTooltip(tabs[1], L"C:\\Designs\\Project 2.qvl");

    auto toolCount = [&] {
        HWND tip = demo.bar.TooltipWindow();
        return tip ? static_cast<int>(SendMessageW(tip, TTM_GETTOOLCOUNT, 0, 0)) : 0;
    };
    auto toolText = [&] {
        wchar_t text[260] = {};
        TOOLINFOW tool = {};
        tool.cbSize = sizeof(tool);
        tool.lpszText = text;
        SendMessageW(demo.bar.TooltipWindow(), TTM_ENUMTOOLSW, 0, reinterpret_cast<LPARAM>(&tool));
        return std::wstring(text);
    };
    struct Case {
        POINT at;
        const wchar_t* text;
    };
    const Case cases[] = {
            {CentreOf(demo.bar.NewTabRect()), L"Open a new tab"},
            {CentreOf(tabs[0]->closeRect), L"Close this tab (Ctrl+W)"},
            {CentreOf(tabs[1]->closeRect), L"Close this tab"},
            {CentreOf(tabs[1]->titleRect), L"C:\\Designs\\Project 2.qvl"},
            {CentreOf(tabs[0]->titleRect), L""},
    };
    for (const Case& c : cases) {
        demo.Send(WM_MOUSEMOVE, c.at.x, c.at.y);
        EXPECT_EQ(std::wstring(demo.bar.TooltipText()), c.text);
        EXPECT_EQ(toolCount(), c.text[0] ? 1 : 0) << c.at.x;
        if (c.text[0]) {
            EXPECT_EQ(toolText(), c.text);
        }
    }
    demo.Send(WM_MOUSEMOVE, CentreOf(tabs[1]->titleRect).x, 15);
    EXPECT_EQ(demo.bar.HotTab(), tabs[1]);
    SendMessageW(demo.bar.Handle(), WM_MOUSELEAVE, 0, 0);
    EXPECT_EQ(demo.bar.HotTab(), nullptr);
    EXPECT_EQ(toolCount(), 0);
}

TEST(TabBar, PaintsTheStateColoursOfEachLook)
{
    struct Case {
        bool skinned, enabled, themed;
        COLORREF background, selectedTop, selectedBottom, ordinary;
    };
    const COLORREF face = GetSysColor(COLOR_BTNFACE);
    const Case cases[] = {
            {true, true, false, 0x4B4B4B, 0x2A7A26, 0x2A7A26, 0x303030},
            {false, false, false, face, 0xFBEEE3, 0xD2D2D2, GetSysColor(COLOR_GRAYTEXT)},
            {false, true, false, face, face, 0xFFFFFF, face},
            // Visual styles: every tab in the ordinary colours, the selected one marked along its top.
            {true, true, true, 0x4B4B4B, 0x303030, 0x303030, 0x303030},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.skinned) + "," + std::to_string(c.enabled) + "," + std::to_string(c.themed));
        StripDemo demo(300, 30);
        demo.bar.SetThemed(c.themed);
        demo.dialog.SetSkinned(c.skinned);
        EnableWindow(demo.bar.Handle(), c.enabled);
        auto tabs = demo.AddTabs(2);
        demo.bar.SelectTab(tabs[0]);
        DibCanvas canvas(300, 30, 0x123456);
        LGraphics context;
        canvas.Attach(context);
        demo.bar.DrawContent(context);
        context.ReleaseGdip();
        // Background right of the new-tab button, and the band under the ordinary tab.
        EXPECT_EQ(canvas.Pixel(295, 10), c.background);
        EXPECT_EQ(canvas.Pixel(tabs[1]->tabRect.left + 3, 28), c.background);
        // The selected tab from its top colour to its bottom colour, running into the band.
        const int x = tabs[0]->tabRect.left + 3;
        const int top = tabs[0]->tabRect.top;
        EXPECT_PRED3(Near, canvas.Pixel(x, top + 4), c.selectedTop, 12);
        EXPECT_PRED3(Near, canvas.Pixel(x, 29), c.selectedBottom, 12);
        EXPECT_EQ(canvas.Pixel(tabs[1]->tabRect.left + 3, tabs[1]->tabRect.top + 4), c.ordinary);
        if (c.themed) {
            EXPECT_EQ(canvas.Pixel(x, top), RGB(230, 140, 44));
            EXPECT_EQ(canvas.Pixel(x, top + 1), RGB(254, 199, 60));
            EXPECT_EQ(canvas.Pixel(x, top + 2), RGB(254, 199, 60));
            EXPECT_EQ(canvas.Pixel(tabs[1]->tabRect.left + 3, tabs[1]->tabRect.top + 1), c.ordinary);
        }
    }
}

TEST(TabBar, LosingTheCaptureEndsPressesWithoutACommand)
{
    StripDemo demo(400, 30);
    auto tabs = demo.AddTabs(12);
    const POINT close = CentreOf(tabs[1]->closeRect);
    demo.Send(WM_LBUTTONDOWN, close.x, close.y);
    ASSERT_EQ(GetCapture(), demo.bar.Handle());
    SetCapture(demo.handle);
    EXPECT_EQ(demo.bar.PressedCloseTab(), nullptr);
    demo.Send(WM_LBUTTONUP, close.x, close.y);
    EXPECT_TRUE(demo.dialog.commands.empty());

    // A held scroll button stops repeating.
    const POINT button = CentreOf(demo.bar.RightScrollRect());
    demo.Send(WM_LBUTTONDOWN, button.x, button.y);
    ASSERT_TRUE(demo.bar.IsRightScrollPressed());
    SetCapture(demo.handle);
    EXPECT_FALSE(demo.bar.IsRightScrollPressed());
    const int offset = demo.bar.ScrollOffset();
    demo.bar.OnTimerStep(TabBarTimer::Repeat);
    EXPECT_TRUE(demo.bar.IsGliding());
    EXPECT_EQ(demo.bar.ScrollOffset(), offset);
    ReleaseCapture();
}

// The strip on screen: tabs added, selected, renamed and closed with the mouse, and a glide run by its
// own timer to the end, painted through the window.
TEST(TabBar, ShownStripAddsSelectsRenamesClosesAndGlides)
{
    StripDemo demo(400, 30);
    demo.dialog.m_removeOnClose = true;
    ShowWindow(demo.handle, SW_SHOWNOACTIVATE);
    Pump();
    auto tabs = demo.AddTabs(12);
    demo.bar.SelectTab(tabs[0]);
    Pump();

    const POINT second = CentreOf(tabs[1]->titleRect);
    demo.Click(WM_LBUTTONDOWN, WM_LBUTTONUP, second, second);
    EXPECT_EQ(demo.bar.SelectedTab(), tabs[1]);
    EXPECT_TRUE(demo.bar.SetTabTitle(tabs[1], L"Renamed design"));
    demo.bar.Redraw();
    HDC dc = GetDC(demo.bar.Handle());
    EXPECT_EQ(GetPixel(dc, tabs[1]->tabRect.left + 3, 29), 0x2A7A26u); // the selected tab joins the band
    ReleaseDC(demo.bar.Handle(), dc);

    const POINT close = CentreOf(tabs[2]->closeRect);
    demo.Click(WM_LBUTTONDOWN, WM_LBUTTONUP, close, close);
    EXPECT_EQ(demo.bar.TabCount(), 11);
    EXPECT_EQ(demo.bar.FindTab(reinterpret_cast<void*>(3)), nullptr);

    // Scrolling right with the button, released: the repeat and glide timers finish the move.
    const POINT right = CentreOf(demo.bar.RightScrollRect());
    demo.Send(WM_LBUTTONDOWN, right.x, right.y);
    demo.Send(WM_LBUTTONUP, right.x, right.y);
    const DWORD start = GetTickCount();
    do {
        Pump();
        Sleep(2);
    } while ((demo.bar.IsGliding() || GetTickCount() - start < 100) && GetTickCount() - start < 5000);
    EXPECT_FALSE(demo.bar.IsGliding());
    EXPECT_LT(demo.bar.ScrollOffset(), -10);
    EXPECT_EQ(demo.bar.ScrollOffset(), demo.bar.GlideTarget());
}
