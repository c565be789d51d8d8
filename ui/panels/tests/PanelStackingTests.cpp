#include "testsupport/DialogFixture.h"
#include "ui/panels/PanelStacking.h"

#include <gtest/gtest.h>

TEST(PanelTitleBar, FillEndsFollowTheButtonFace)
{
    EXPECT_EQ(RGB(130, 195, 255), PanelTitleBar::LightEnd(RGB(100, 150, 240)));
    EXPECT_EQ(RGB(80, 120, 192), PanelTitleBar::DarkEnd(RGB(100, 150, 240)));
    EXPECT_EQ(RGB(255, 255, 255), PanelTitleBar::LightEnd(RGB(255, 255, 255)));
}

TEST(OptionPanelHost, TitleBarAboveTheDock)
{
    uitest::Demo<> demo;
    OptionPanelHost host(L"Options");
    ASSERT_TRUE(host.Create(demo.handle));
    MoveWindow(host.Handle(), 0, 0, 240, 400, TRUE);
    host.ApplyScroll();
    host.Layout(0, 0, 240, 400);
    ASSERT_NE(nullptr, host.Dock().Handle());
    ASSERT_NE(nullptr, host.Item(kHostTitleBarId));
    const int bar = host.DialogUnitsToPixelsY(10) + 8;
    EXPECT_EQ(bar, host.TitleBarHeight());
    EXPECT_EQ(bar, host.GetItemRect(kHostTitleBarId).height);
    RECT dock = {};
    GetWindowRect(host.Dock().Handle(), &dock);
    MapWindowPoints(nullptr, host.Handle(), reinterpret_cast<POINT*>(&dock), 2);
    EXPECT_EQ(bar, dock.top);
    EXPECT_EQ(400, dock.bottom);
    DestroyWindow(host.Handle());
    EXPECT_EQ(nullptr, host.Dock().Handle());

    OptionPanelHost untitled(nullptr);
    ASSERT_TRUE(untitled.Create(demo.handle));
    EXPECT_EQ(nullptr, untitled.Item(kHostTitleBarId));
    DestroyWindow(untitled.Handle());
}

TEST(FloatingPanelWindow, CoversTheTargetTranslucently)
{
    uitest::Demo<> demo;
    MoveWindow(demo.handle, 40, 50, 300, 200, TRUE);
    FloatingPanelWindow cover;
    ASSERT_TRUE(cover.CoverWindow(demo.handle));
    POINT origin = {0, 0};
    ClientToScreen(demo.handle, &origin);
    RECT client = {};
    GetClientRect(demo.handle, &client);
    RECT rect = {};
    GetWindowRect(cover.Handle(), &rect);
    EXPECT_EQ(origin.x, rect.left);
    EXPECT_EQ(origin.y, rect.top);
    EXPECT_EQ(client.right, rect.right - rect.left);
    EXPECT_EQ(demo.handle, GetWindow(cover.Handle(), GW_OWNER));
    EXPECT_TRUE(GetWindowLongW(cover.Handle(), GWL_EXSTYLE) & WS_EX_LAYERED);
    EXPECT_NE(nullptr, GetPropW(cover.Handle(), kModelessWindowProperty));
    cover.ShowOver(false, demo.handle);
    EXPECT_FALSE(IsWindowVisible(cover.Handle()));
    DestroyWindow(cover.Handle());
}
