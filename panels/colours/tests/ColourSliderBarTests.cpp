#include "panels/colours/ColourSliderBar.h"
#include "testsupport/DialogFixture.h"

#include <gtest/gtest.h>

TEST(ColourSliderBar, RangeValueAndStops)
{
    ColourSliderBar bar(2004);
    EXPECT_EQ(100.0f, bar.Maximum());
    bar.SetValue(40.0f);
    bar.SetRange(100.0f); // already 0 to 100: the value stays
    EXPECT_EQ(40.0f, bar.Value());
    bar.SetRange(360.0f);
    EXPECT_EQ(0.0f, bar.Value());
    EXPECT_EQ(360.0f, bar.Maximum());
    bar.AddStop(0x0000FF, 0.0f);
    bar.AddStop(0xFF0000, 1.0f);
    ASSERT_EQ(2u, bar.StopCount());
    EXPECT_EQ((LColor{0xFF0000, 255}), bar.StopColour(1));
    EXPECT_EQ(1.0f, bar.StopPosition(1));
}

TEST(ColourSliderBar, DraggingSendsTheCommandOnlyForChanges)
{
    uitest::Demo<> demo;
    LCustomControl::RegisterWindowClass();
    demo.object.CreateChildControl(L"", 2003, L"LPC", WS_CHILD | WS_VISIBLE, 0);
    ColourSliderBar bar(2004);
    bar.AttachToDialogItem(&demo.object, 2003);
    MoveWindow(bar.Handle(), 0, 0, 200, 20, TRUE);
    bar.SetRange(360.0f);
    const bool swapped = GetSystemMetrics(SM_SWAPBUTTON) != 0;
    const UINT down = swapped ? WM_RBUTTONDOWN : WM_LBUTTONDOWN;
    const UINT up = swapped ? WM_RBUTTONUP : WM_LBUTTONUP;
    SendMessageW(bar.Handle(), down, 0, MAKELPARAM(50, 10));
    EXPECT_FLOAT_EQ(90.0f, bar.Value()); // 50 / 200 of 360, not rounded
    SendMessageW(bar.Handle(), WM_MOUSEMOVE, 0, MAKELPARAM(50, 12));
    SendMessageW(bar.Handle(), WM_MOUSEMOVE, 0, MAKELPARAM(static_cast<WORD>(-30), 12)); // clamped to 0
    EXPECT_EQ(0.0f, bar.Value());
    SendMessageW(bar.Handle(), WM_MOUSEMOVE, 0, MAKELPARAM(500, 12)); // clamped to W
    EXPECT_EQ(360.0f, bar.Value());
    SendMessageW(bar.Handle(), up, 0, MAKELPARAM(500, 12));
    SendMessageW(bar.Handle(), WM_MOUSEMOVE, 0, MAKELPARAM(20, 12)); // released: no change
    EXPECT_EQ(360.0f, bar.Value());
    ASSERT_EQ(3u, demo.object.commands.size());
    for (WPARAM command : demo.object.commands)
        EXPECT_EQ(2004u, command);
    // The thumb runs from 2 to W - 2 - its width.
    EXPECT_EQ(200 - 2 - bar.ThumbWidth(), bar.ThumbX());
}
