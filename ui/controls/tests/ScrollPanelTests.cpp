#include "testsupport/DialogFixture.h"

#include "ui/controls/LScrollPanel.h"
#include "ui/controls/ScrollStepping.h"
#include "graphics/LGraphics.h"
#include "ui/skin/SkinnedScrollOverlay.h"
#include "testsupport/SkinTestSupport.h"

#include <gtest/gtest.h>

namespace {

using uitest::DialogTemplate;
using uitest::Pump;

constexpr int kPanel = 310;

// Content of a set size; drawing records the position it drew at.
class SizedPanel : public LScrollPanel {
public:
    int m_contentWidth = 0;
    int m_contentHeight = 0;
    int m_measures = 0;
    int m_drawnAtY = -1;

    void DrawContent(LGraphics&, int& height, int& width, bool measureOnly) override
    {
        height = m_contentHeight;
        width = m_contentWidth;
        if (measureOnly)
            ++m_measures;
        else
            m_drawnAtY = m_scrollY;
    }
};

struct PanelDemo {
    SizedPanel panel;
    uitest::RecordingDialog dialog;
    DialogTemplate t{8, L"Panel"};
    HWND handle = nullptr;

    PanelDemo(int contentWidth, int contentHeight)
    {
        t.Add({kPanel, L"LPC", WS_TABSTOP, L"", 10, 10, 150, 100});
        handle = uitest::CreateDemo(dialog, t);
        panel.m_contentWidth = contentWidth;
        panel.m_contentHeight = contentHeight;
        panel.AttachToDialogItem(&dialog, kPanel);
        ShowWindow(handle, SW_SHOWNOACTIVATE);
        Pump();
    }
    ~PanelDemo()
    {
        if (IsWindow(handle))
            DestroyWindow(handle);
        Pump();
    }
    HWND Window() const { return panel.Handle(); }
    SCROLLINFO Bar(int bar) const
    {
        SCROLLINFO info = {sizeof(info), SIF_ALL};
        GetScrollInfo(Window(), bar, &info);
        return info;
    }
    int ClientHeight() const
    {
        RECT r;
        GetClientRect(Window(), &r);
        return r.bottom;
    }
    void Resize(int width, int height)
    {
        SetWindowPos(Window(), nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER);
        Pump();
    }
};

} // namespace

TEST(ScrollPanel, MeasuresContentAndSetsRangeAndPage)
{
    PanelDemo demo(0, 1000);
    EXPECT_GT(demo.panel.m_measures, 0);
    const SCROLLINFO vertical = demo.Bar(SB_VERT);
    EXPECT_EQ(vertical.nMin, 0);
    EXPECT_EQ(vertical.nMax, 1000);
    EXPECT_EQ(static_cast<int>(vertical.nPage), demo.ClientHeight() + 1);
    EXPECT_EQ(demo.panel.PageHeight(), demo.ClientHeight() + 1);

    // Clamped to the last page; the window follows at ApplyScroll, then paints there.
    demo.panel.ScrollToY(5000);
    EXPECT_EQ(demo.panel.ScrollY(), 1000 - demo.panel.PageHeight());
    EXPECT_EQ(demo.Bar(SB_VERT).nPos, demo.panel.ScrollY());
    EXPECT_EQ(demo.panel.AppliedY(), 0);
    demo.panel.ApplyScroll();
    EXPECT_EQ(demo.panel.AppliedY(), demo.panel.ScrollY());
    UpdateWindow(demo.Window());
    EXPECT_EQ(demo.panel.m_drawnAtY, demo.panel.ScrollY());
    demo.panel.ScrollToY(-40);
    EXPECT_EQ(demo.panel.ScrollY(), 0);

    // The wheel scrolls by its distance.
    POINT screen = {5, 5};
    ClientToScreen(demo.Window(), &screen);
    SendMessageW(demo.Window(), WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-120)), MAKELPARAM(screen.x, screen.y));
    EXPECT_EQ(demo.panel.ScrollY(), 120);
    EXPECT_EQ(demo.panel.AppliedY(), 120);

    demo.panel.ScrollToTop();
    EXPECT_EQ(demo.panel.ScrollY(), 0);
    EXPECT_EQ(demo.Bar(SB_VERT).nPos, 0);
}

TEST(ScrollPanel, ContentShorterThanThePageResetsThePosition)
{
    PanelDemo demo(0, 1000);
    demo.panel.ScrollToY(300);
    demo.panel.m_contentHeight = 20;
    demo.panel.UpdateScrollBars();
    EXPECT_EQ(demo.panel.ScrollY(), 0);
    EXPECT_EQ(demo.panel.AppliedY(), 0);
    const SCROLLINFO vertical = demo.Bar(SB_VERT);
    EXPECT_LE(vertical.nMax - vertical.nMin, static_cast<int>(vertical.nPage));
}

TEST(ScrollPanel, ZeroContentInOneDirectionLeavesThatBarAlone)
{
    PanelDemo demo(0, 1000);
    SCROLLINFO preset = {sizeof(preset), SIF_RANGE | SIF_PAGE, 0, 77, 10, 0, 0};
    SetScrollInfo(demo.Window(), SB_HORZ, &preset, TRUE);
    demo.panel.UpdateScrollBars();
    const SCROLLINFO horizontal = demo.Bar(SB_HORZ);
    EXPECT_EQ(horizontal.nMax, 77);
    EXPECT_EQ(horizontal.nPage, 10u);
    EXPECT_EQ(demo.panel.ScrollX(), 0);
}

TEST(ScrollPanel, ResizingAtTheEndKeepsTheLastPage)
{
    PanelDemo demo(0, 1000);
    RECT window;
    GetWindowRect(demo.Window(), &window);
    const int outerWidth = window.right - window.left;
    const int outerHeight = window.bottom - window.top;
    demo.panel.ScrollToY(1000);
    demo.panel.ApplyScroll();

    struct Case {
        int height;
    };
    for (const Case c : {Case{outerHeight - 40}, Case{outerHeight + 30}, Case{outerHeight - 60}}) {
        demo.Resize(outerWidth, c.height);
        EXPECT_EQ(demo.panel.PageHeight(), demo.ClientHeight() + 1);
        EXPECT_EQ(demo.panel.ScrollY(), 1000 - demo.panel.PageHeight()) << c.height;
    }
    // Away from the end, shrinking keeps the position.
    demo.panel.ScrollToY(100);
    demo.Resize(outerWidth, outerHeight - 70);
    EXPECT_EQ(demo.panel.ScrollY(), 100);
}

TEST(ScrollPanel, ScrollRequestsStepByLinePageAndEnds)
{
    struct Case {
        int code;
        int page;
        int expected; // from position 100 of 0 .. 1000, tracking at 333
        bool moves;
    };
    const Case cases[] = {
            {SB_LINEUP, 100, 95, true},     {SB_LINEDOWN, 100, 105, true},
            {SB_LINEDOWN, 19, 101, true},   {SB_LINEUP, 0, 99, true},
            {SB_PAGEUP, 50, 50, true},      {SB_PAGEDOWN, 50, 150, true},
            {SB_TOP, 50, 0, true},          {SB_BOTTOM, 50, 1000, true},
            {SB_THUMBTRACK, 50, 333, true}, {SB_THUMBPOSITION, 50, 333, true},
            {SB_ENDSCROLL, 50, -1, false},  {SB_ENDSCROLL + 1, 50, -1, false},
    };
    for (const Case& c : cases) {
        SCROLLINFO info = {sizeof(info), SIF_ALL, 0, 1000, static_cast<UINT>(c.page), 100, 333};
        int position = -1;
        EXPECT_EQ(StepScrollPosition(info, c.code, position), c.moves) << c.code;
        EXPECT_EQ(position, c.expected) << c.code << " page " << c.page;
    }
    SCROLLINFO info = {sizeof(info), SIF_ALL, 0, 1000, 100, 0, 0};
    EXPECT_EQ(ClampScrollPosition(info, 2000), 900);
    EXPECT_EQ(ClampScrollPosition(info, -5), 0);

    // Through the panel's own bar: a page under 20 pixels steps one pixel per line.
    PanelDemo demo(0, 1000);
    demo.Resize(120, 18);
    ASSERT_LT(demo.panel.PageHeight(), 20);
    demo.panel.ScrollToY(10);
    SendMessageW(demo.Window(), WM_VSCROLL, SB_LINEDOWN, 0);
    EXPECT_EQ(demo.panel.ScrollY(), 11);
    EXPECT_EQ(demo.panel.AppliedY(), 11);
    SendMessageW(demo.Window(), WM_VSCROLL, SB_ENDSCROLL, 0);
    EXPECT_EQ(demo.panel.ScrollY(), 11);
}

TEST(ScrollPanel, HorizontalContentGetsItsOwnBar)
{
    PanelDemo demo(2000, 0);
    const SCROLLINFO horizontal = demo.Bar(SB_HORZ);
    EXPECT_EQ(horizontal.nMax, 2000);
    RECT client;
    GetClientRect(demo.Window(), &client);
    EXPECT_EQ(static_cast<int>(horizontal.nPage), client.right + 1);
    SendMessageW(demo.Window(), WM_HSCROLL, SB_PAGEDOWN, 0);
    EXPECT_EQ(demo.panel.ScrollX(), client.right + 1);
    EXPECT_EQ(demo.panel.AppliedX(), client.right + 1);
    EXPECT_EQ(demo.panel.ScrollY(), 0);
}

TEST(ScrollPanel, SkinnedBarItemsFollowTheNativeBars)
{
    PanelDemo demo(0, 1000);
    ASSERT_TRUE(demo.dialog.IsSkinned());
    // The panel made its skinned bar items in the owner.
    HWND vertical = GetDlgItem(demo.handle, kPanelVerticalBarId);
    HWND horizontal = GetDlgItem(demo.handle, kPanelHorizontalBarId);
    ASSERT_NE(vertical, nullptr);
    ASSERT_NE(horizontal, nullptr);
    demo.panel.PlaceSkinnedScrollBars();
    EXPECT_TRUE(GetWindowLongPtrW(demo.Window(), GWL_STYLE) & WS_CLIPSIBLINGS);

    RECT native = demo.panel.GetVerticalBarRect();
    RECT placed;
    GetWindowRect(vertical, &placed);
    EXPECT_TRUE(EqualRect(&native, &placed));
    // No horizontal content: its bar item goes out of sight.
    GetWindowRect(horizontal, &placed);
    EXPECT_TRUE(IsRectEmpty(&placed));

    // Not skinned: nothing moves.
    demo.dialog.SetSkinned(false);
    SetWindowPos(vertical, nullptr, 0, 0, 7, 7, SWP_NOZORDER);
    demo.panel.PlaceSkinnedScrollBars();
    GetWindowRect(vertical, &placed);
    EXPECT_EQ(placed.right - placed.left, 7);
}

TEST(ScrollPanel, TheSystemBarsAreLeftUndrawnOnlyWhileTheDarkBarsCoverThem)
{
    PanelDemo demo(1000, 1000);
    ASSERT_TRUE(demo.dialog.IsSkinned());
    EXPECT_TRUE(demo.panel.SkinnedBarsCoverOwn());
    // A dark bar out of place or hidden uncovers the system's bar, which is drawn again.
    LScrollBarOverlay* horizontal = ScrollBarOverlayOf(GetDlgItem(demo.handle, kPanelHorizontalBarId));
    ASSERT_NE(horizontal, nullptr);
    ShowWindow(horizontal->overlay, SW_HIDE);
    EXPECT_FALSE(demo.panel.SkinnedBarsCoverOwn());
    ShowWindow(horizontal->overlay, SW_SHOWNA);
    EXPECT_TRUE(demo.panel.SkinnedBarsCoverOwn());
    demo.dialog.SetSkinned(false);
    EXPECT_FALSE(demo.panel.SkinnedBarsCoverOwn());
    demo.dialog.SetSkinned(true);
    // Scrolling sets the position without drawing the covered bar; the dark thumb follows.
    SendMessageW(demo.Window(), WM_VSCROLL, SB_PAGEDOWN, 0);
    Pump();
    EXPECT_GT(demo.Bar(SB_VERT).nPos, 0);
    EXPECT_EQ(demo.panel.ScrollY(), demo.Bar(SB_VERT).nPos);
}

TEST(ScrollPanel, SkinnedPanelShowsDarkOverlayBarsThatFollowScrolling)
{
    PanelDemo demo(0, 1000);
    ASSERT_TRUE(demo.dialog.IsSkinned());
    LScrollBarOverlay* vertical = ScrollBarOverlayOf(GetDlgItem(demo.handle, kPanelVerticalBarId));
    LScrollBarOverlay* horizontal = ScrollBarOverlayOf(GetDlgItem(demo.handle, kPanelHorizontalBarId));
    ASSERT_NE(vertical, nullptr);
    ASSERT_NE(horizontal, nullptr);

    // The dark overlay stands exactly over the panel's own vertical bar; the unneeded horizontal one is gone.
    const RECT native = demo.panel.GetVerticalBarRect();
    RECT placed = {};
    GetWindowRect(vertical->overlay, &placed);
    EXPECT_TRUE(EqualRect(&native, &placed));
    EXPECT_TRUE(IsWindowVisible(vertical->overlay));
    GetWindowRect(horizontal->overlay, &placed);
    EXPECT_TRUE(IsRectEmpty(&placed));

    auto thumbTop = [&] {
        SCROLLBARINFO info = {sizeof(info)};
        GetScrollBarInfo(vertical->scrollBar, OBJID_CLIENT, &info);
        return static_cast<int>(info.xyThumbTop);
    };
    auto pixelAt = [&](int y) {
        skintest::Picture picture(vertical->overlay);
        return picture.Pixel(picture.width / 2, y);
    };
    const int startTop = thumbTop();
    EXPECT_EQ(pixelAt(startTop + 4), 0x646464u); // thumb
    EXPECT_EQ(pixelAt(0), 0x202020u);            // frame

    // Scrolling the panel moves the dark thumb; a request from the dark bar scrolls the panel.
    SendMessageW(demo.Window(), WM_VSCROLL, SB_PAGEDOWN, 0);
    Pump();
    EXPECT_GT(thumbTop(), startTop + 4);
    EXPECT_EQ(pixelAt(startTop + 4), 0x404040u); // track where the thumb was
    SendMessageW(demo.handle, WM_VSCROLL, SB_TOP, reinterpret_cast<LPARAM>(vertical->scrollBar));
    Pump();
    EXPECT_EQ(demo.panel.ScrollY(), 0);
    EXPECT_EQ(thumbTop(), startTop);

    // Content that fits hides the panel's bar and sends the dark one out of sight.
    demo.panel.m_contentHeight = 20;
    demo.panel.UpdateScrollBars();
    Pump();
    GetWindowRect(vertical->overlay, &placed);
    EXPECT_TRUE(IsRectEmpty(&placed));
}
