#include "testsupport/SkinTestSupport.h"

#include "ui/skin/SkinnedCombo.h"
#include "ui/skin/SkinnedControls.h"
#include "ui/skin/SkinnedScrollOverlay.h"
#include "ui/skin/SkinnedSpinOverlay.h"
#include "ui/skin/SkinnedTrackbar.h"

#include <commctrl.h>
#include <gtest/gtest.h>

using namespace skintest;

TEST(SkinnedTrackbar, ChannelShowsTheAccentUpToTheThumb)
{
    DarkDemo demo;
    HWND slider = demo.object.Item(uitest::kSlider);
    SetWindowPos(slider, nullptr, 0, 0, 200, 30, SWP_NOMOVE | SWP_NOZORDER);
    SendMessageW(slider, TBM_SETRANGE, TRUE, MAKELPARAM(0, 100));
    SkinTrackbar(&demo.object, slider);
    EXPECT_FALSE(GetWindowLongPtrW(slider, GWL_STYLE) & TBS_FIXEDLENGTH);
    SendMessageW(slider, TBM_SETPOS, TRUE, 50);

    RECT channel = {}, thumb = {};
    SendMessageW(slider, TBM_GETCHANNELRECT, 0, reinterpret_cast<LPARAM>(&channel));
    SendMessageW(slider, TBM_GETTHUMBRECT, 0, reinterpret_cast<LPARAM>(&thumb));
    ASSERT_GT(thumb.left - channel.left, 12);
    const int y = (channel.top + channel.bottom) / 2;
    // The trackbar paints into a DC handed with WM_PAINT (custom drawing included).
    RECT client = {};
    GetClientRect(slider, &client);
    DibCanvas picture(client.right, client.bottom, 0xFF00FF);
    SendMessageW(slider, WM_PAINT, reinterpret_cast<WPARAM>(picture.dc), 0);
    EXPECT_EQ(picture.Pixel(channel.left + 8, y), 0xEE8A56u);
    EXPECT_EQ(picture.Pixel(channel.right - 8, y), 0x303030u);
    EXPECT_EQ(picture.Pixel((thumb.left + thumb.right) / 2, y), 0xEE8A56u); // the thumb's inner disc
}

TEST(SkinnedTrackbar, PositionUnderTheMouseIsClampedToTheRange)
{
    DarkDemo demo;
    HWND slider = demo.object.Item(uitest::kSlider);
    SendMessageW(slider, TBM_SETRANGE, TRUE, MAKELPARAM(10, 110));
    SkinTrackbar(&demo.object, slider);
    RECT channel = {}, thumb = {};
    SendMessageW(slider, TBM_GETCHANNELRECT, 0, reinterpret_cast<LPARAM>(&channel));
    SendMessageW(slider, TBM_GETTHUMBRECT, 0, reinterpret_cast<LPARAM>(&thumb));
    MapWindowPoints(slider, nullptr, reinterpret_cast<POINT*>(&channel), 2);
    const int half = (thumb.right - thumb.left) / 2;
    const int start = channel.left + half, end = channel.right - half;
    EXPECT_EQ(SliderPositionAt(slider, start), 10);
    EXPECT_EQ(SliderPositionAt(slider, end), 110);
    EXPECT_EQ(SliderPositionAt(slider, (start + end) / 2), 60);
    EXPECT_EQ(SliderPositionAt(slider, start - 40), 10);
    EXPECT_EQ(SliderPositionAt(slider, end + 40), 110);
}

TEST(SkinnedSizeGrip, PaintsSixDotsInTheCorner)
{
    DarkDemo demo;
    HWND grip = demo.Add(L"ScrollBar", SBS_SIZEGRIP | SBS_SIZEBOXBOTTOMRIGHTALIGN, 750, 100, 100, 20, 20);
    SkinScrollBarControl(&demo.object, grip); // a size grip is skinned as one
    RECT client = {};
    GetClientRect(grip, &client);
    ASSERT_GE(client.right, 12);
    ASSERT_GE(client.bottom, 12);
    DibCanvas canvas(client.right, client.bottom, 0xFF00FF);
    SendMessageW(grip, WM_ERASEBKGND, reinterpret_cast<WPARAM>(canvas.dc), 0);
    int dots = 0;
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            const uint32_t pixel = canvas.Pixel(client.right - 11 + 3 * j, client.bottom - 10 + 3 * i);
            if (i + j > 1) {
                EXPECT_EQ(pixel, 0xC8C8C8u) << i << "," << j;
                ++dots;
            } else {
                EXPECT_EQ(pixel, 0x4B4B4Bu) << i << "," << j;
            }
        }
    }
    EXPECT_EQ(dots, 6);
    EXPECT_EQ(canvas.Pixel(2, 2), 0x4B4B4Bu);
}

TEST(DrawScrollBarItem, PaintsTheWindowsBarIntoTheItem)
{
    DarkDemo demo;
    HWND panel = demo.Add(L"Static", WS_VSCROLL, 760, 20, 20, 100, 120);
    SCROLLINFO info = {sizeof(info), SIF_ALL, 0, 99, 20, 0, 0};
    SetScrollInfo(panel, SB_VERT, &info, TRUE);
    SCROLLBARINFO bar = {sizeof(bar)};
    ASSERT_TRUE(GetScrollBarInfo(panel, OBJID_VSCROLL, &bar));

    DibCanvas canvas(17, 120, 0xFF00FF);
    DRAWITEMSTRUCT item = {};
    item.CtlType = ODT_BUTTON;
    item.CtlID = 761;
    item.hDC = canvas.dc;
    item.rcItem = {0, 0, 17, 120};
    LHandlerData data = {761, reinterpret_cast<uintptr_t>(panel), static_cast<uintptr_t>(OBJID_VSCROLL)};
    LMessageParams params = {761, reinterpret_cast<LPARAM>(&item)};
    EXPECT_EQ(DrawScrollBarItem(&demo.object, &params, &data), 1);
    EXPECT_EQ(canvas.Pixel(0, 60), 0x202020u);
    EXPECT_EQ(canvas.Pixel(8, (bar.xyThumbTop + bar.xyThumbBottom) / 2), 0x646464u);
    EXPECT_EQ(canvas.Pixel(8, bar.xyThumbBottom + 10), 0x404040u);
    // Another item's message is left alone.
    item.CtlID = 762;
    params.wparam = 762;
    EXPECT_EQ(DrawScrollBarItem(&demo.object, &params, &data), 0);
}

TEST(SkinnedCompanions, HidingAnItemHidesItsOverlays)
{
    DarkDemo demo;
    HWND spin = demo.object.Item(uitest::kSpin);
    SkinSpinPair(&demo.object, spin);
    HWND overlay = UpDownOverlayOf(spin)->overlay;
    demo.object.HideItem(uitest::kSpin, true);
    EXPECT_FALSE(IsWindowVisible(overlay));
    demo.object.HideItem(uitest::kSpin, false);
    EXPECT_TRUE(IsWindowVisible(overlay));
    EXPECT_FALSE(GetWindowLongPtrW(spin, GWL_STYLE) & WS_VISIBLE); // the native control stays hidden
}

TEST(SkinnedCombo, EditableComboIsCreatedAgainOwnerDrawnWithDarkEditColours)
{
    DarkDemo demo;
    HWND combo = demo.object.Item(uitest::kCombo);
    SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(L"Alpha"));
    SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(L"Beta"));
    SkinComboBox(&demo.object, combo);
    HWND fresh = demo.object.Item(uitest::kCombo);
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(GetWindowLongPtrW(fresh, GWL_STYLE) & (CBS_OWNERDRAWFIXED | CBS_HASSTRINGS | 3),
              CBS_OWNERDRAWFIXED | CBS_HASSTRINGS | CBS_DROPDOWN);
    EXPECT_EQ(SendMessageW(fresh, CB_GETCOUNT, 0, 0), 2);
    COMBOBOXINFO info = {sizeof(info)};
    ASSERT_TRUE(GetComboBoxInfo(fresh, &info));
    DibCanvas canvas(4, 4);
    const LRESULT brush = SendMessageW(fresh, WM_CTLCOLOREDIT, reinterpret_cast<WPARAM>(canvas.dc),
                                       reinterpret_cast<LPARAM>(info.hwndItem));
    EXPECT_NE(brush, 0);
    EXPECT_EQ(GetTextColor(canvas.dc), 0xFFFFFFu);
    EXPECT_EQ(GetBkColor(canvas.dc), 0x303030u);
}
