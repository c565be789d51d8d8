#include "testsupport/DialogFixture.h"

#include "ui/mainwindow/InfoBarControl.h"

#include <gtest/gtest.h>

namespace {

using uitest::Demo;
using uitest::Pump;

// Text widths of 6 pixels a character.
class TestInfoBar : public InfoBarControl {
public:
    bool flat = false;

protected:
    int TextWidth(const wchar_t* text) override { return static_cast<int>(wcslen(text)) * 6; }
    bool IsFlatLook() const override { return flat; }
};

// The item's own visibility (the demo dialog itself is never shown).
bool IsShownItem(HWND window)
{
    return (GetWindowLongW(window, GWL_STYLE) & WS_VISIBLE) != 0;
}

struct InfoBarDemo {
    Demo<> demo;
    TestInfoBar bar;
    HWND window = nullptr;

    InfoBarDemo()
    {
        EXPECT_TRUE(bar.Create(&demo.object));
        window = demo.object.Item(kInfoBarItemId);
        MoveWindow(window, 0, 0, 500, 30, TRUE);
        demo.object.Reset();
    }
    POINT CentreOf(const RECT& r) const { return {(r.left + r.right) / 2, (r.top + r.bottom) / 2}; }
    void Click(POINT down, POINT up)
    {
        SendMessageW(window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(down.x, down.y));
        SendMessageW(window, WM_LBUTTONUP, 0, MAKELPARAM(up.x, up.y));
    }
};

TEST(InfoBar, CreatedHiddenAsItem9599AndShownTwiceKeepsTheSecondText)
{
    InfoBarDemo d;
    ASSERT_NE(nullptr, d.window);
    wchar_t className[16] = {};
    GetClassNameW(d.window, className, 16);
    EXPECT_STREQ(L"LPC", className);
    EXPECT_FALSE(IsShownItem(d.window));
    EXPECT_FALSE(d.bar.IsShown());

    d.bar.Show(L"First message", L"Update", 811, nullptr, 0, 813);
    EXPECT_TRUE(d.bar.IsShown());
    EXPECT_TRUE(IsShownItem(d.window));
    d.bar.Show(L"Second message", L"Open", 811, L"Later", 812, -1);
    EXPECT_TRUE(IsShownItem(d.window));
    EXPECT_STREQ(L"Second message", d.bar.Message());
    EXPECT_EQ(0, d.bar.CloseCommand());
    RedrawWindow(d.window, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    d.bar.flat = true;
    RedrawWindow(d.window, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    d.bar.Hide();
    EXPECT_FALSE(IsShownItem(d.window));
}

TEST(InfoBar, ElementGeometry)
{
    TestInfoBar bar; // no owner: 6 pixels a character, 13 a line, dialog units 1.5 x and 1.625 y
    bar.Show(L"Message", L"Go", 811, L"A longer label here", 812, 813);
    bar.LayoutElements(600, 30);
    const RECT cross = bar.CloseHit();
    // A 9-pixel cross 7 units (10 pixels) from the edge; its hit area 10 pixels wider on each side.
    EXPECT_EQ(571, cross.left);
    EXPECT_EQ(600, cross.right);
    EXPECT_EQ(static_cast<int>(2.375f * 13), cross.bottom);
    const RECT second = bar.ButtonAt(1).hit;
    const RECT first = bar.ButtonAt(0).hit;
    EXPECT_EQ(cross.left, second.right);
    EXPECT_EQ(19 * 6 + 24, second.right - second.left); // text + 4 characters beats 15 characters
    EXPECT_EQ(90, first.right - first.left);            // at least 15 characters
    EXPECT_EQ(6, second.left - first.right);            // 4 units apart
    EXPECT_EQ(std::min(22, static_cast<int>(1.9f * 13)), first.bottom - first.top);
    EXPECT_EQ(first.left - 10, bar.TextRect().right); // 7 units from the text
    EXPECT_EQ(10, bar.TextRect().left);
    EXPECT_EQ(811, bar.CommandAt(first.left, first.top));
    EXPECT_EQ(-1, bar.CommandAt(first.right, first.top));
    EXPECT_EQ(813, bar.CommandAt(cross.left, 0));
    EXPECT_EQ(-1, bar.CommandAt(20, 10));
}

TEST(InfoBar, ReleaseOverThePressedElementHidesAndSends)
{
    InfoBarDemo d;
    d.bar.Show(L"Update available", L"Install", 811, L"Later", 812, 813);
    const POINT first = d.CentreOf(d.bar.ButtonAt(0).hit);
    const POINT second = d.CentreOf(d.bar.ButtonAt(1).hit);

    SendMessageW(d.window, WM_MOUSEMOVE, 0, MAKELPARAM(first.x, first.y));
    EXPECT_EQ(811, d.bar.HotCommand());
    // Pressed on one button, released on the other: nothing.
    d.Click(first, second);
    EXPECT_TRUE(d.demo.object.commands.empty());
    EXPECT_TRUE(d.bar.IsShown());
    d.Click(second, second);
    ASSERT_EQ(1u, d.demo.object.commands.size());
    EXPECT_EQ(812u, LOWORD(d.demo.object.commands[0]));
    EXPECT_FALSE(d.bar.IsShown());

    // A command of 0 hides the bar without sending.
    d.bar.Show(L"Note", L"OK", 0, nullptr, 0, -1);
    d.Click(d.CentreOf(d.bar.ButtonAt(0).hit), d.CentreOf(d.bar.ButtonAt(0).hit));
    EXPECT_EQ(1u, d.demo.object.commands.size());
    EXPECT_FALSE(d.bar.IsShown());
}

} // namespace
