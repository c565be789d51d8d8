#include "shell/statusbar/ZoomControl.h"

#include "testsupport/DialogFixture.h"
#include "ui/mainwindow/MainStatusBar.h"

#include <gtest/gtest.h>

#include <commctrl.h>

#include <string>
#include <vector>

namespace {

using uitest::Demo;

// The held button's timer as tests drive it: started and stopped by hand.
struct ManualClock {
    static inline std::vector<UINT> intervals;
    static inline int stops = 0;
    static void Start(HWND, UINT_PTR, UINT milliseconds) { intervals.push_back(milliseconds); }
    static void Stop(HWND, UINT_PTR) { ++stops; }
};
const ZoomRepeatClock kManualClock = {ManualClock::Start, ManualClock::Stop};

class ZoomControlTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ManualClock::intervals.clear();
        ManualClock::stops = 0;
        previousClock = SetZoomRepeatClockForTesting(&kManualClock);
        ASSERT_TRUE(bar.Create(&demo.object));
        ASSERT_TRUE(zoom.Create(bar, kEditorZoomLevels, 10));
        zoom.Layout(600, 24);
        demo.object.Reset();
    }
    void TearDown() override { SetZoomRepeatClockForTesting(previousClock); }

    std::wstring PercentText() const
    {
        wchar_t text[32] = {};
        GetWindowTextW(zoom.Item(kZoomPercentId), text, 32);
        return text;
    }
    // Zoom commands the bar's parent received.
    int ZoomCommands() const
    {
        int count = 0;
        for (WPARAM command : demo.object.commands)
            count += LOWORD(command) == kZoomCommandDefault;
        return count;
    }

    Demo<> demo;
    MainStatusBar bar;
    ZoomControl zoom;
    const ZoomRepeatClock* previousClock = nullptr;
};

TEST(ZoomSteps, PlusAndMinusGoToTheNextMultipleOfTen)
{
    struct Case {
        int from;
        bool in;
        int to;
    } cases[] = {{75, true, 80}, {75, false, 70}, {80, false, 70}, {80, true, 90}, {5, true, 10}, {100, false, 90}};
    for (const Case& c : cases)
        EXPECT_EQ(c.to, StepZoom(c.from, c.in)) << c.from << (c.in ? " +" : " -");
}

TEST_F(ZoomControlTest, BuildsChildrenMenuAndRangeFromTheLevels)
{
    for (int id : {kZoomOutId, kZoomInId, kZoomPercentId, kZoomSliderId})
        ASSERT_NE(nullptr, zoom.Item(id)) << id;
    EXPECT_EQ(bar.Handle(), GetParent(zoom.Item(kZoomSliderId)));
    EXPECT_EQ(5, SendMessageW(zoom.Item(kZoomSliderId), TBM_GETRANGEMIN, 0, 0));
    EXPECT_EQ(3200, SendMessageW(zoom.Item(kZoomSliderId), TBM_GETRANGEMAX, 0, 0));
    EXPECT_EQ(reinterpret_cast<HANDLE>(2074), GetPropW(bar.Handle(), L"ZoomCommand"));
    EXPECT_EQ(reinterpret_cast<HANDLE>(kCmdZoomFit), GetPropW(bar.Handle(), L"ZoomFit"));
    EXPECT_NE(nullptr, GetPropW(bar.Handle(), L"ZoomOldWndProc"));

    // The menu: 3200 down to 5, a separator, "Fit to View".
    HMENU menu = zoom.LevelMenu();
    ASSERT_EQ(12, GetMenuItemCount(menu));
    const wchar_t* expected[] = {L"3200%", L"1600%", L"800%", L"400%", L"200%", L"100%",
                                 L"75%",   L"50%",   L"25%",  L"5%",   L"",     L"Fit to View"};
    for (int i = 0; i < 12; ++i) {
        wchar_t text[32] = {};
        GetMenuStringW(menu, static_cast<UINT>(i), text, 32, MF_BYPOSITION);
        EXPECT_STREQ(expected[i], text) << i;
    }
    EXPECT_EQ(3200u, GetMenuItemID(menu, 0));
    EXPECT_EQ(5u, GetMenuItemID(menu, 9));

    // Without levels: 100 down to 5.
    Demo<> other;
    MainStatusBar otherBar;
    ASSERT_TRUE(otherBar.Create(&other.object));
    ZoomControl plain;
    ASSERT_TRUE(plain.Create(otherBar, nullptr, 0));
    EXPECT_EQ(7, GetMenuItemCount(plain.LevelMenu()));
    EXPECT_EQ(100, plain.Maximum());
    EXPECT_EQ(5, plain.Minimum());
}

TEST_F(ZoomControlTest, SetZoomClampsAndOnlyTheUsersChangesSendTheCommand)
{
    zoom.SetZoom(5000, false);
    EXPECT_EQ(3200, zoom.Position());
    EXPECT_EQ(L"3200%", PercentText());
    zoom.SetZoom(1, false);
    EXPECT_EQ(5, zoom.Position());
    zoom.SetZoom(-1, false);
    EXPECT_TRUE(zoom.IsAuto());
    EXPECT_EQ(L"Auto: 5%", PercentText());
    zoom.SetZoom(150, false);
    EXPECT_FALSE(zoom.IsAuto());
    EXPECT_EQ(0, ZoomCommands());

    zoom.SetZoom(250, true);
    EXPECT_EQ(1, ZoomCommands());
    // A slider drag and a level of the menu are the user's changes.
    zoom.OnSliderScroll(TB_THUMBTRACK, 640);
    EXPECT_EQ(640, zoom.Position());
    zoom.ChooseMenuItem(75);
    EXPECT_EQ(75, zoom.Position());
    EXPECT_EQ(3, ZoomCommands());
}

TEST_F(ZoomControlTest, ButtonsStepAndAHeldPlusRepeatsEvery25msAfter250ms)
{
    zoom.SetZoom(75, false);
    HWND plus = zoom.Item(kZoomInId);
    SendMessageW(plus, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(2, 2));
    EXPECT_EQ(80, zoom.Position());
    ASSERT_EQ(1u, ManualClock::intervals.size());
    EXPECT_EQ(25u, ManualClock::intervals[0]);
    EXPECT_EQ(reinterpret_cast<HANDLE>(2), GetPropW(plus, L"current"));
    // Ten ticks (250 ms) change nothing; every further one steps.
    for (int i = 0; i < 10; ++i)
        SendMessageW(plus, WM_TIMER, 1, 0);
    EXPECT_EQ(80, zoom.Position());
    for (int i = 0; i < 10; ++i)
        SendMessageW(plus, WM_TIMER, 1, 0);
    EXPECT_EQ(180, zoom.Position());
    SendMessageW(plus, WM_LBUTTONUP, 0, MAKELPARAM(2, 2));
    EXPECT_GE(ManualClock::stops, 1);
    EXPECT_EQ(reinterpret_cast<HANDLE>(1), GetPropW(plus, L"current"));
    SendMessageW(plus, WM_TIMER, 1, 0);
    EXPECT_EQ(180, zoom.Position());
    EXPECT_EQ(11, ZoomCommands());

    // "−" from 80 goes to 70; it stops at the smallest level.
    zoom.SetZoom(80, false);
    HWND minus = zoom.Item(kZoomOutId);
    SendMessageW(minus, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(2, 2));
    SendMessageW(minus, WM_LBUTTONUP, 0, MAKELPARAM(2, 2));
    EXPECT_EQ(70, zoom.Position());
    zoom.SetZoom(8, false);
    SendMessageW(minus, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(2, 2));
    SendMessageW(minus, WM_LBUTTONUP, 0, MAKELPARAM(2, 2));
    EXPECT_EQ(5, zoom.Position());
    // The wheel over a child does nothing.
    SendMessageW(minus, WM_MOUSEWHEEL, MAKEWPARAM(0, WHEEL_DELTA), 0);
    EXPECT_EQ(5, zoom.Position());
}

TEST_F(ZoomControlTest, FitToViewSendsTheFitCommandAndLeavesTheSlider)
{
    zoom.SetZoom(300, false);
    zoom.ChooseMenuItem(kZoomFitMenuId);
    ASSERT_EQ(1u, demo.object.commands.size());
    EXPECT_EQ(kCmdZoomFit, LOWORD(demo.object.commands[0]));
    EXPECT_EQ(300, zoom.Position());
}

TEST_F(ZoomControlTest, DestroyingTheBarRestoresItsProcedureAndForgetsTheControl)
{
    HWND window = bar.Handle();
    HWND slider = zoom.Item(kZoomSliderId);
    DestroyWindow(window);
    EXPECT_FALSE(zoom.IsCreated());
    EXPECT_FALSE(IsWindow(slider));
    EXPECT_EQ(nullptr, zoom.LevelMenu());
}

} // namespace
