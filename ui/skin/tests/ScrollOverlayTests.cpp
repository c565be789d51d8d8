#include "testsupport/SkinTestSupport.h"

#include "ui/skin/SkinnedControls.h"
#include "ui/skin/SkinnedScrollOverlay.h"
#include "ui/skin/SkinnedSpinOverlay.h"

#include <gtest/gtest.h>

using namespace skintest;

namespace {

constexpr int kBarId = 600;

struct ScrollCounter {
    static inline int lineDowns = 0;
    static INT_PTR Count(LWindow*, const LMessageParams* params, LHandlerData*)
    {
        if (LOWORD(params->wparam) == SB_LINEDOWN)
            ++lineDowns;
        return 0;
    }
};

struct BarDemoScrollOverlay : DarkDemo {
    HWND bar;
    LScrollBarOverlay* overlay;
    BarDemoScrollOverlay()
    {
        bar = CreateSkinnedScrollBar(&object, kBarId, true);
        PlaceSkinnedScrollBar(bar, nullptr, 400, 20, GetSystemMetrics(SM_CXVSCROLL), 200);
        ShowSkinnedScrollBar(bar, true);
        SCROLLINFO info = {sizeof(info), SIF_ALL, 0, 100, 20, 0, 0};
        SetSkinnedScrollInfo(bar, info);
        overlay = ScrollBarOverlayOf(bar);
        uitest::Pump();
    }
    // A pixel halfway across the bar at y.
    uint32_t At(int y)
    {
        Picture picture(overlay->overlay);
        return picture.Pixel(picture.width / 2, y);
    }
};

} // namespace

TEST(ScrollBarOverlay, CoversTheHiddenBarAndPaintsTrackThumbAndArrows)
{
    BarDemoScrollOverlay demo;
    ASSERT_NE(demo.overlay, nullptr);
    EXPECT_FALSE(GetWindowLongPtrW(demo.bar, GWL_STYLE) & WS_VISIBLE);
    EXPECT_TRUE(IsWindowVisible(demo.overlay->overlay));
    RECT barRect = RectInParent(demo.bar), overlayRect = RectInParent(demo.overlay->overlay);
    EXPECT_TRUE(EqualRect(&barRect, &overlayRect));
    EXPECT_EQ(GetWindow(demo.bar, GW_HWNDPREV), demo.overlay->overlay);

    SCROLLBARINFO info = {sizeof(info)};
    ASSERT_TRUE(GetScrollBarInfo(demo.bar, OBJID_CLIENT, &info));
    const int thumbMiddle = (info.xyThumbTop + info.xyThumbBottom) / 2;
    EXPECT_EQ(demo.At(thumbMiddle), 0x646464u);
    EXPECT_EQ(demo.At(info.xyThumbBottom + 20), 0x404040u); // track
    EXPECT_EQ(demo.At(0), 0x202020u);                       // frame
}

TEST(ScrollBarOverlay, DisabledBarShowsArrowsAndTrackButNoThumb)
{
    BarDemoScrollOverlay demo;
    SCROLLBARINFO info = {sizeof(info)};
    ASSERT_TRUE(GetScrollBarInfo(demo.bar, OBJID_CLIENT, &info));
    const int thumbMiddle = (info.xyThumbTop + info.xyThumbBottom) / 2;
    const int track = info.xyThumbBottom + 20;

    EnableWindow(demo.bar, FALSE);
    uitest::Pump();
    EXPECT_FALSE(IsWindowEnabled(demo.overlay->overlay));
    const uint32_t dimmedTrack = demo.At(track);
    EXPECT_NE(dimmedTrack, 0x404040u); // the dimming panel lies over it
    EXPECT_EQ(demo.At(thumbMiddle), dimmedTrack);
    // The arrow boxes are still painted (dimmed track colour around the arrow).
    EXPECT_EQ(demo.At(4), dimmedTrack);

    EnableWindow(demo.bar, TRUE);
    uitest::Pump();
    EXPECT_EQ(demo.At(thumbMiddle), 0x646464u);
}

TEST(ScrollBarOverlay, AValueSetWithoutRedrawPaintsWithTheNextPaint)
{
    BarDemoScrollOverlay demo;
    HWND overlay = demo.overlay->overlay;
    ASSERT_FALSE(GetUpdateRect(overlay, nullptr, FALSE));
    SCROLLINFO info = {sizeof(info), SIF_POS, 0, 0, 0, 60, 0};
    SetScrollInfo(demo.bar, SB_CTL, &info, FALSE);
    // The overlay knows the new thumb but waits for its paint.
    SCROLLBARINFO bar = {sizeof(bar)};
    ASSERT_TRUE(GetScrollBarInfo(demo.bar, OBJID_CLIENT, &bar));
    EXPECT_EQ(demo.overlay->ThumbBox().top, bar.xyThumbTop);
    EXPECT_TRUE(GetUpdateRect(overlay, nullptr, FALSE));
    uitest::Pump();
    EXPECT_FALSE(GetUpdateRect(overlay, nullptr, FALSE));
    EXPECT_EQ(demo.At((bar.xyThumbTop + bar.xyThumbBottom) / 2), 0x646464u);
    // A value set with redraw is painted at once.
    info.nPos = 10;
    SendMessageW(demo.bar, SBM_SETSCROLLINFO, TRUE, reinterpret_cast<LPARAM>(&info));
    EXPECT_FALSE(GetUpdateRect(overlay, nullptr, FALSE));
}

TEST(ScrollBarOverlay, HoldingTheDownArrowRepeats)
{
    BarDemoScrollOverlay demo;
    ScrollCounter::lineDowns = 0;
    demo.object.Messages().AddSimple(WM_VSCROLL, ScrollCounter::Count);
    RECT client = {};
    GetClientRect(demo.overlay->overlay, &client);
    const POINT arrow = {client.right / 2, client.bottom - 5};
    POINT screen = arrow;
    ClientToScreen(demo.overlay->overlay, &screen);
    SetCursorPos(screen.x, screen.y);
    // The release arrives later, from a timer, whether or not the bar tracks in a loop of its own.
    static HWND target;
    static LPARAM where;
    target = demo.overlay->overlay;
    where = MAKELPARAM(arrow.x, arrow.y);
    const UINT_PTR timer = SetTimer(nullptr, 0, 700, [](HWND, UINT, UINT_PTR id, DWORD) {
        KillTimer(nullptr, id);
        HWND capture = GetCapture();
        PostMessageW(capture ? capture : target, WM_LBUTTONUP, 0, where);
    });
    ASSERT_NE(timer, 0u);
    SendMessageW(demo.overlay->overlay, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(arrow.x, arrow.y));
    PumpFor(900);
    EXPECT_GE(ScrollCounter::lineDowns, 3);
    EXPECT_EQ(GetCapture(), nullptr);
}

TEST(ScrollBarOverlay, ResizingTheBarMovesTheOverlayInTheSameStep)
{
    BarDemoScrollOverlay demo;
    SetWindowPos(demo.bar, nullptr, 300, 40, 20, 150, SWP_NOZORDER | SWP_NOACTIVATE);
    RECT overlayRect = RectInParent(demo.overlay->overlay);
    const RECT expected = {300, 40, 320, 190};
    EXPECT_TRUE(EqualRect(&overlayRect, &expected));
    SetWindowPos(demo.bar, nullptr, 310, 50, 0, 0, SWP_NOZORDER | SWP_NOSIZE | SWP_NOACTIVATE);
    overlayRect = RectInParent(demo.overlay->overlay);
    const RECT moved = {310, 50, 330, 200};
    EXPECT_TRUE(EqualRect(&overlayRect, &moved));
}

TEST(ScrollBarOverlay, DestroyingTheBarRemovesTheOverlay)
{
    BarDemoScrollOverlay demo;
    HWND overlay = demo.overlay->overlay;
    DestroyWindow(demo.bar);
    EXPECT_FALSE(IsWindow(overlay));
}

TEST(UpDownOverlay, HoverFollowsTheUpperAndLowerHalf)
{
    DarkDemo demo;
    HWND spin = demo.object.Item(uitest::kSpin);
    HWND buddy = demo.object.Item(uitest::kSpinEdit);
    SkinSpinPair(&demo.object, spin);
    LUpDownOverlay* record = UpDownOverlayOf(spin);
    ASSERT_NE(record, nullptr);
    RECT buddyRect = RectInParent(buddy), overlayRect = RectInParent(record->overlay);
    EXPECT_EQ(buddyRect.right, overlayRect.left);
    RECT client = {};
    GetClientRect(record->overlay, &client);
    ASSERT_GT(client.bottom, 6);

    struct Case {
        int y;
        bool up, down;
    } cases[] = {{1, true, false}, {client.bottom - 2, false, true}, {client.bottom / 2, true, false}};
    for (const Case& c : cases) {
        SendMessageW(record->overlay, WM_MOUSEMOVE, 0, MAKELPARAM(client.right / 2, c.y));
        EXPECT_EQ(record->upHover, c.up) << c.y;
        EXPECT_EQ(record->downHover, c.down) << c.y;
    }
    // The hovered half is lighter than the other one.
    SendMessageW(record->overlay, WM_MOUSEMOVE, 0, MAKELPARAM(client.right / 2, 1));
    Picture upper(record->overlay);
    SendMessageW(record->overlay, WM_MOUSEMOVE, 0, MAKELPARAM(client.right / 2, client.bottom - 2));
    Picture lower(record->overlay);
    EXPECT_GT(upper.Pixel(1, 1) & 0xFF, lower.Pixel(1, 1) & 0xFF);
}

TEST(UpDownOverlay, ClicksStillStepTheValue)
{
    DarkDemo demo;
    HWND spin = demo.object.Item(uitest::kSpin);
    demo.object.SetupSpinControl(uitest::kSpin, 0, 10);
    SkinSpinPair(&demo.object, spin);
    SendMessageW(spin, UDM_SETPOS32, 0, 5);
    LUpDownOverlay* record = UpDownOverlayOf(spin);
    ASSERT_NE(record, nullptr);
    RECT client = {};
    GetClientRect(record->overlay, &client);
    SendMessageW(record->overlay, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(client.right / 2, 2));
    EXPECT_TRUE(record->upPressed);
    SendMessageW(spin, WM_LBUTTONUP, 0, MAKELPARAM(client.right / 2, 2));
    EXPECT_FALSE(record->upPressed);
    EXPECT_EQ(SendMessageW(spin, UDM_GETPOS32, 0, 0), 6);
}
