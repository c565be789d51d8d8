#include "testsupport/DialogFixture.h"
#include "ui/dialogs/LChildDialog.h"
#include "ui/layout/LCellGrid.h"

#include <gtest/gtest.h>

namespace {

class TestPanel : public LChildDialog {
public:
    TestPanel(bool horizontal, bool vertical) : LChildDialog(horizontal, vertical) {}
    void OnInitDialog() override
    {
        ++inits;
        if (light)
            RemoveThemeColours();
    }
    int inits = 0;
    bool light = false;
};

// A panel of 200 x 150 pixels inside a demo dialog.
struct PanelFixture {
    explicit PanelFixture(bool skinned, bool horizontal = true, bool vertical = true) : panel(horizontal, vertical)
    {
        panel.light = !skinned;
        created = panel.Create(demo.handle);
        if (created)
            MoveWindow(panel.Handle(), 10, 10, 200, 150, TRUE);
        uitest::Pump();
    }
    ~PanelFixture()
    {
        if (panel.Handle())
            DestroyWindow(panel.Handle());
        uitest::Pump();
    }
    bool BarShown(LONG bar) const { return (GetWindowLongW(panel.Handle(), GWL_STYLE) & bar) != 0; }

    uitest::Demo<> demo;
    TestPanel panel;
    bool created = false;
};

UINT WheelLines()
{
    UINT lines = 3;
    if (!SystemParametersInfoW(SPI_GETWHEELSCROLLLINES, 0, &lines, 0))
        lines = 3;
    return lines;
}

} // namespace

TEST(ChildDialog, CreatesAChildPanelWithItsStyles)
{
    PanelFixture f(false);
    ASSERT_TRUE(f.created);
    EXPECT_EQ(1, f.panel.inits);
    EXPECT_EQ(f.demo.handle, GetParent(f.panel.Handle()));
    const LONG style = GetWindowLongW(f.panel.Handle(), GWL_STYLE);
    EXPECT_TRUE(style & WS_CHILD);
    EXPECT_TRUE(style & WS_CLIPCHILDREN);
    EXPECT_TRUE(GetWindowLongW(f.panel.Handle(), GWL_EXSTYLE) & WS_EX_CONTROLPARENT);
    EXPECT_EQ(nullptr, f.panel.VerticalOverlay());
    EXPECT_EQ(10, f.panel.WheelStep());
}

TEST(ChildDialog, ContentOfTheClientSizeDoesNotScroll)
{
    PanelFixture f(false);
    ASSERT_TRUE(f.created);
    f.panel.SetContentSize(f.panel.GetClientWidth(), f.panel.GetClientHeight());
    f.panel.ScrollTo(50, 50);
    EXPECT_EQ(0, f.panel.ScrollX());
    EXPECT_EQ(0, f.panel.ScrollY());
    EXPECT_FALSE(f.BarShown(WS_VSCROLL));
    EXPECT_FALSE(f.BarShown(WS_HSCROLL));
}

TEST(ChildDialog, LargerContentScrollsWithinItsBounds)
{
    PanelFixture f(false);
    ASSERT_TRUE(f.created);
    f.panel.SetContentSize(1000, 800);
    EXPECT_TRUE(f.BarShown(WS_VSCROLL));
    EXPECT_TRUE(f.BarShown(WS_HSCROLL));
    const int width = f.panel.GetClientWidth();
    const int height = f.panel.GetClientHeight();
    EXPECT_EQ(200 - GetSystemMetrics(SM_CXVSCROLL), width);

    f.panel.ScrollTo(5000, 5000);
    EXPECT_EQ(1000 - width, f.panel.ScrollX());
    EXPECT_EQ(800 - height, f.panel.ScrollY());
    f.panel.ScrollTo(-5, 10);
    EXPECT_EQ(0, f.panel.ScrollX());
    EXPECT_EQ(10, f.panel.ScrollY());
    EXPECT_EQ(10, GetScrollPos(f.panel.Handle(), SB_VERT));

    SendMessageW(f.panel.Handle(), WM_VSCROLL, SB_LINEDOWN, 0);
    EXPECT_EQ(10 + f.panel.DialogUnitsToPixelsY(10), f.panel.ScrollY());
    SendMessageW(f.panel.Handle(), WM_HSCROLL, SB_PAGERIGHT, 0);
    EXPECT_EQ(width, f.panel.ScrollX());
    f.panel.OnHScroll(SB_LINELEFT);
    EXPECT_EQ(width - f.panel.DialogUnitsToPixelsX(4), f.panel.ScrollX());
    f.panel.OnVScroll(SB_PAGEUP);
    EXPECT_EQ(0, f.panel.ScrollY());
}

TEST(ChildDialog, PanelWithoutBarsOnlyClampsOffsets)
{
    PanelFixture f(false, false, false);
    ASSERT_TRUE(f.created);
    f.panel.SetContentSize(400, 300);
    EXPECT_FALSE(f.BarShown(WS_VSCROLL));
    f.panel.ScrollTo(100, 1000);
    EXPECT_EQ(100, f.panel.ScrollX());
    EXPECT_EQ(300 - f.panel.GetClientHeight(), f.panel.ScrollY());
}

TEST(ChildDialog, WheelScrollsByWholeNotches)
{
    PanelFixture f(false);
    ASSERT_TRUE(f.created);
    f.panel.SetContentSize(1000, 2000);
    f.panel.ScrollTo(0, 500);
    const int notch = 10 * static_cast<int>(WheelLines());

    SendMessageW(f.panel.Handle(), WM_MOUSEWHEEL, MAKEWPARAM(0, 60), 0);
    EXPECT_EQ(500, f.panel.ScrollY());
    SendMessageW(f.panel.Handle(), WM_MOUSEWHEEL, MAKEWPARAM(0, 60), 0);
    EXPECT_EQ(500 - notch, f.panel.ScrollY());

    // A reversed direction discards the partial delta.
    f.panel.OnMouseWheel(60);
    f.panel.OnMouseWheel(-60);
    EXPECT_EQ(500 - notch, f.panel.ScrollY());
    f.panel.OnMouseWheel(-60);
    EXPECT_EQ(500, f.panel.ScrollY());
    f.panel.OnMouseWheel(-240);
    EXPECT_EQ(500 + 2 * notch, f.panel.ScrollY());
}

TEST(ChildDialog, LayoutGrowsTheContentToTheGrid)
{
    PanelFixture f(false);
    ASSERT_TRUE(f.created);
    f.panel.RootGrid().AddCell(new LCellSpacer(500, 60, 0, 0));
    f.panel.ApplyScroll();
    EXPECT_EQ(500, f.panel.ContentWidth());
    EXPECT_EQ(f.panel.GetClientHeight(), f.panel.ContentHeight());
    EXPECT_TRUE(f.BarShown(WS_HSCROLL));
    EXPECT_FALSE(f.BarShown(WS_VSCROLL));
}

TEST(ChildDialog, SkinnedBarsGetOverlaysInTheParent)
{
    PanelFixture f(true);
    ASSERT_TRUE(f.created);
    HWND vertical = f.panel.VerticalOverlay();
    ASSERT_NE(nullptr, vertical);
    ASSERT_NE(nullptr, f.panel.HorizontalOverlay());
    EXPECT_EQ(f.demo.handle, GetParent(vertical));
    EXPECT_EQ(static_cast<LONG_PTR>(LChildDialog::kVerticalOverlayKey), GetWindowLongPtrW(vertical, GWLP_ID));

    ShowWindow(f.demo.handle, SW_SHOWNA);
    f.panel.SetContentSize(1000, 800);
    RECT client = {};
    GetClientRect(f.panel.Handle(), &client);
    MapWindowPoints(f.panel.Handle(), f.demo.handle, reinterpret_cast<POINT*>(&client), 2);
    RECT strip = {};
    GetWindowRect(vertical, &strip);
    MapWindowPoints(nullptr, f.demo.handle, reinterpret_cast<POINT*>(&strip), 2);
    EXPECT_EQ(client.right, strip.left);
    EXPECT_EQ(GetSystemMetrics(SM_CXVSCROLL), strip.right - strip.left);
    EXPECT_EQ(client.bottom - client.top, strip.bottom - strip.top);
    EXPECT_TRUE(IsWindowVisible(vertical));

    // Content that fits hides the bars and their overlays, which would otherwise paint over the
    // panel; content that overflows again brings them back.
    f.panel.SetContentSize(100, 100);
    EXPECT_FALSE(f.BarShown(WS_VSCROLL));
    EXPECT_FALSE(IsWindowVisible(vertical));
    EXPECT_FALSE(IsWindowVisible(f.panel.HorizontalOverlay()));
    f.panel.SetContentSize(100, 800);
    EXPECT_TRUE(IsWindowVisible(vertical));
    EXPECT_FALSE(IsWindowVisible(f.panel.HorizontalOverlay()));

    DestroyWindow(f.panel.Handle());
    EXPECT_FALSE(IsWindow(vertical));
    EXPECT_EQ(nullptr, f.panel.VerticalOverlay());
}

TEST(ChildDialog, HelpGoesToTheParentAndChildrenFollowEnable)
{
    PanelFixture f(false);
    ASSERT_TRUE(f.created);
    HWND button = f.panel.CreatePushButton(L"Go", 300);
    ASSERT_NE(nullptr, button);
    f.panel.EnableChildren(false);
    EXPECT_FALSE(IsWindowEnabled(button));
    f.panel.EnableChildren(true);
    EXPECT_TRUE(IsWindowEnabled(button));

    f.panel.ShowHelp();
    uitest::Pump();
    EXPECT_EQ(1, f.demo.object.helpCount);
    EXPECT_FALSE(PostHelpCommand(nullptr));
}
