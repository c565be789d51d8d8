// Rulers: tick marks by unit and zoom, grid lines from the settings, guides made, moved and deleted with
// the mouse, and what a ruler paints over the canvas (pixel grid, grid lines, guides).
#include "editor/canvasarea/RulerWindow.h"
#include "editor/canvas/CanvasView.h"
#include "testsupport/DialogFixture.h"
#include "testsupport/GdiplusSession.h"
#include "testsupport/PixelTestSupport.h"
#include "testsupport/SettingsTestRoot.h"

#include "foundation/settings/LSettings.h"
#include "graphics/LImageGraphics.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

const bool kGdiplus = RegisterGdiplusSession();

int SmallestTickLength(const std::vector<RulerTick>& ticks)
{
    int smallest = 99;
    for (const RulerTick& tick : ticks)
        smallest = std::min(smallest, tick.length);
    return smallest;
}

TEST(RulerTicksTest, SubdivisionsAppearOnlyWhenTheyAreFarEnoughApart)
{
    struct Case {
        const char* name;
        RulerUnit unit;
        float zoom;
        int spacing;  // pixels between neighbouring ticks
        int smallest; // the shortest tick drawn (1 the finest level)
    };
    const Case cases[] = {
            // 72 dpi at zoom 1: a sixteenth is 4.5 pixels, too close; eighths (9 pixels) are drawn.
            {"inches at 1", RulerUnit::Inches, 1.0f, 9, 2},
            {"inches at 2", RulerUnit::Inches, 2.0f, 9, 1},
            // A millimetre is 2.83 pixels: 5-millimetre ticks only.
            {"millimetres at 1", RulerUnit::Millimetres, 1.0f, 14, 4},
            {"millimetres at 2", RulerUnit::Millimetres, 2.0f, 6, 1},
            // 5 millimetres are 1.4 pixels at zoom 0.1: centimetre ticks alone.
            {"centimetres at 0.1", RulerUnit::Centimetres, 0.1f, 3, 5},
    };
    for (const Case& c : cases) {
        std::vector<RulerTick> ticks;
        LayoutRulerTicks(c.unit, 72.0f, c.zoom, 0.0f, 400.0f, 0.0f, ticks);
        ASSERT_GT(ticks.size(), 3u) << c.name;
        EXPECT_NEAR(c.spacing, ticks[2].pixel - ticks[1].pixel, 1) << c.name;
        EXPECT_EQ(c.smallest, SmallestTickLength(ticks)) << c.name;
    }
}

TEST(RulerTicksTest, LabelsNameTheUnitAndKeepTheirDistance)
{
    std::vector<RulerTick> ticks;
    // Inches at zoom 1, scrolled 100 pixels: the first whole inch shown is 2 (144 - 100 = 44).
    LayoutRulerTicks(RulerUnit::Inches, 72.0f, 1.0f, 100.0f, 300.0f, 10.0f, ticks);
    std::vector<std::pair<int, int>> labels;
    for (const RulerTick& tick : ticks)
        if (tick.label)
            labels.emplace_back(tick.pixel, tick.number);
    ASSERT_GE(labels.size(), 3u);
    EXPECT_EQ(std::make_pair(44, 2), labels[0]);
    EXPECT_EQ(std::make_pair(116, 3), labels[1]);

    // Centimetres at zoom 0.1 put centimetre ticks 2.83 pixels apart: a gap of 21 pixels labels every 8th.
    LayoutRulerTicks(RulerUnit::Centimetres, 72.0f, 0.1f, 0.0f, 100.0f, 21.0f, ticks);
    std::vector<int> numbers;
    for (const RulerTick& tick : ticks)
        if (tick.label)
            numbers.push_back(tick.number);
    ASSERT_GE(numbers.size(), 2u);
    EXPECT_EQ(0, numbers[0]);
    EXPECT_EQ(8, numbers[1]); // 7 centimetres are 19.8 pixels, 8 are 22.7
    // Millimetres count millimetres on their labels.
    LayoutRulerTicks(RulerUnit::Millimetres, 72.0f, 1.0f, 0.0f, 100.0f, 0.0f, ticks);
    ASSERT_TRUE(ticks[2].label);
    EXPECT_EQ(10, ticks[2].number);
}

class RulerGridTest : public SettingsTestRoot {};

TEST_F(RulerGridTest, GridLinesFollowTheIncrementUnitAndZoom)
{
    RulerWindow ruler(true);
    ruler.SetView(0.0f, 500.0f, 0);
    EXPECT_TRUE(ruler.GridLinePositions().empty()); // "GridLines" is off by default

    WriteSettingBool(L"Options", L"GridLines", true);
    WriteSettingInt(L"Options", L"GridLineIncrement", 100);
    ruler.SetZoom(1.0f);
    const std::vector<float> inches = ruler.GridLinePositions();
    ASSERT_EQ(7u, inches.size());
    EXPECT_FLOAT_EQ(72.0f, inches[1]);
    EXPECT_FLOAT_EQ(432.0f, inches[6]);

    // Half an inch at zoom 2 is 72 window pixels, 36 canvas pixels.
    WriteSettingInt(L"Options", L"GridLineIncrement", 50);
    ruler.SetZoom(2.0f);
    EXPECT_FLOAT_EQ(36.0f, ruler.GridLinePositions()[1]);

    // Pixels: an increment of 2500 hundredths is 25 pixels; guides stay in front of the grid lines.
    WriteSettingInt(L"Options", L"UnitDefault", 3);
    WriteSettingInt(L"Options", L"GridLineIncrement", 2500);
    ruler.SetZoom(1.0f);
    ruler.SetGuides({300.0f, 10.0f});
    EXPECT_FLOAT_EQ(25.0f, ruler.GridLinePositions()[1]);
    EXPECT_EQ((std::vector<float>{10.0f, 300.0f}), ruler.GuidePositions());
    EXPECT_TRUE(ruler.Nodes()[0].guide && ruler.Nodes()[1].guide && !ruler.Nodes()[2].guide);
}

// A ruler in a dialog that records its notifications.
class RulerHost : public LDialog {
public:
    std::vector<std::pair<int, std::pair<WPARAM, LPARAM>>> notes;
    INT_PTR HandleMessage(UINT message, WPARAM wparam, LPARAM lparam) override
    {
        if (message > WM_APP_NOTIFY_BASE && message < WM_APP_NOTIFY_BASE + 200) {
            notes.push_back({static_cast<int>(message - WM_APP_NOTIFY_BASE), {wparam, lparam}});
            return TRUE;
        }
        return LDialog::HandleMessage(message, wparam, lparam);
    }
    bool Has(int code, WPARAM wparam, LPARAM lparam) const
    {
        for (const auto& note : notes)
            if (note.first == code && note.second.first == wparam && note.second.second == lparam)
                return true;
        return false;
    }
};

class RulerMouseTest : public SettingsTestRoot {
protected:
    void SetUp() override
    {
        SettingsTestRoot::SetUp();
        uitest::InitControls();
        LCustomControl::RegisterWindowClass();
        dialog = uitest::CreateDemo(host, demo);
        ASSERT_NE(nullptr, dialog);
        SetWindowPos(dialog, nullptr, 0, 0, 700, 200, SWP_NOZORDER);
        ShowWindow(dialog, SW_SHOW);
        HWND item = CreateWindowExW(0, L"LPC", L"", WS_CHILD | WS_VISIBLE, 0, 0, 600, 30, dialog,
                                    reinterpret_cast<HMENU>(static_cast<INT_PTR>(1001)), nullptr, nullptr);
        ASSERT_NE(nullptr, item);
        ruler.AttachToDialogItem(&host, 1001);
        // Canvas 400 pixels wide, its page 20 window pixels in from the ruler's start, zoom 1.
        ruler.SetZoom(1.0f);
        ruler.SetView(-20.0f, 400.0f, 0);
        uitest::Pump();
    }
    void TearDown() override
    {
        DestroyWindow(dialog);
        uitest::Pump();
        SettingsTestRoot::TearDown();
    }
    void Press(int x) { SendMessageW(ruler.Handle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, 10)); }
    void Move(int x) { SendMessageW(ruler.Handle(), WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(x, 10)); }
    void Release(int x) { SendMessageW(ruler.Handle(), WM_LBUTTONUP, 0, MAKELPARAM(x, 10)); }

    RulerHost host;
    uitest::DialogTemplate demo{8, L"Rulers"};
    HWND dialog = nullptr;
    RulerWindow ruler{true};
};

TEST_F(RulerMouseTest, AClickMakesAGuideAndDragsMoveOrDeleteIt)
{
    // A click at window pixel 120 is canvas pixel 100.
    Press(120);
    Release(120);
    EXPECT_EQ(std::vector<float>{100.0f}, ruler.GuidePositions());
    EXPECT_TRUE(host.Has(kRulerNotifyGuidesChanged, 1, 1));

    // Pressed 2 pixels off the guide it is taken; it follows the pointer and posts 60 (0, 0).
    host.notes.clear();
    Press(122);
    ASSERT_NE(nullptr, ruler.DraggedNode());
    EXPECT_TRUE(ruler.GuidePositions().empty());
    Move(60);
    EXPECT_FLOAT_EQ(40.0f, ruler.DraggedNode()->position);
    MSG posted = {};
    ASSERT_TRUE(PeekMessageW(&posted, dialog, WM_APP_NOTIFY_BASE + kRulerNotifyGuidesChanged,
                             WM_APP_NOTIFY_BASE + kRulerNotifyGuidesChanged, PM_REMOVE));
    EXPECT_EQ(0u, posted.wParam);
    EXPECT_EQ(0, posted.lParam);
    // Released at exactly canvas 0 it stays.
    Release(20);
    EXPECT_EQ(std::vector<float>{0.0f}, ruler.GuidePositions());
    EXPECT_EQ(nullptr, ruler.DraggedNode());

    // Dragged past the canvas end it goes.
    Press(20);
    Move(500);
    Release(421); // canvas 401
    EXPECT_TRUE(ruler.GuidePositions().empty());
    EXPECT_TRUE(host.Has(kRulerNotifyGuidesChanged, 1, 1));

    // A plain click outside the canvas makes nothing.
    host.notes.clear();
    Press(10);
    Release(10);
    EXPECT_TRUE(ruler.GuidePositions().empty());
    EXPECT_TRUE(host.Has(kRulerNotifyGuidesChanged, 0, 1));
}

TEST_F(RulerMouseTest, TheCentreGuideShowsAtTheCentreAndDraggedOffGoesBack)
{
    float at = 0.0f;
    EXPECT_FALSE(ruler.GetCenterGuide(at));
    EXPECT_FLOAT_EQ(-1.0f, at);
    // The canvas reads the shown centre guide's canvas position; a ruler without one writes nothing.
    CanvasView canvas(nullptr);
    canvas.SetRulers(&ruler, nullptr);
    float first = -5.0f;
    float second = -7.0f;
    canvas.GetGuideValues(first, second);
    EXPECT_FLOAT_EQ(-5.0f, first);
    ruler.ShowCenterGuide();
    ASSERT_TRUE(ruler.GetCenterGuide(at));
    EXPECT_FLOAT_EQ(220.0f, at); // canvas 200, 20 pixels in
    EXPECT_TRUE(ruler.IsCenterGuideCentred());
    canvas.GetGuideValues(first, second);
    EXPECT_FLOAT_EQ(200.0f, first);
    EXPECT_FLOAT_EQ(-7.0f, second);
    canvas.SetRulers(nullptr, nullptr);

    // Dragged aside it is no longer centred; a guide list change is not reported for it.
    host.notes.clear();
    Press(220);
    Move(250);
    Release(250);
    EXPECT_TRUE(ruler.IsCenterGuideShown());
    EXPECT_FALSE(ruler.IsCenterGuideCentred());
    EXPECT_TRUE(ruler.GuidePositions().empty());
    EXPECT_TRUE(host.Has(kRulerNotifyGuidesChanged, 0, 1));
    ruler.RecenterCenterGuide();
    EXPECT_TRUE(ruler.IsCenterGuideCentred());

    // Dragged off the canvas: hidden, 92 (1), and back at the centre when shown again.
    Press(220);
    Release(5);
    EXPECT_FALSE(ruler.IsCenterGuideShown());
    EXPECT_TRUE(host.Has(kRulerNotifyCentreGuideRemoved, 1, 0));
    ruler.ShowCenterGuide();
    EXPECT_TRUE(ruler.IsCenterGuideCentred());
    ruler.HideCenterGuide();
    EXPECT_TRUE(host.Has(kRulerNotifyCentreGuideRemoved, 0, 0));
}

// Dark pixels along a row of an overlay painted on white.
int DarkColumns(LImage& image, int y)
{
    int dark = 0;
    for (int x = 0; x < 200; ++x)
        if ((Pixel32At(image, x, y) & 0xFF) < 0xF0)
            ++dark;
    return dark;
}

class RulerOverlayTest : public SettingsTestRoot {};

TEST_F(RulerOverlayTest, ThePixelGridStartsAtZoomEightAndGuidesDrawAcrossTheView)
{
    RulerWindow ruler(true);
    ruler.SetView(0.0f, 20.0f, 0); // a canvas 20 pixels wide
    auto paint = [&](LImage& image, float zoom) {
        image.Create(0, 200, 60);
        std::memset(image.GetPixels(), 0xFF, image.GetByteSize32());
        ruler.SetZoom(zoom);
        {
            LImageGraphics graphics(image);
            ruler.PaintCanvasOverlay(graphics, 20.0f, 4.0f, 200.0f, 60.0f, 0.0f);
        }
    };
    LImage below;
    paint(below, 7.99f);
    EXPECT_EQ(0, DarkColumns(below, 10));
    LImage grid;
    paint(grid, 8.0f);
    // 21 lines over 160 pixels, one per canvas pixel, only over the page's 32 rows.
    EXPECT_GE(DarkColumns(grid, 10), 20);
    EXPECT_EQ(0, DarkColumns(grid, 50));
    WriteSettingBool(L"Options", L"PixelGridLines", false);
    LImage off;
    paint(off, 8.0f);
    EXPECT_EQ(0, DarkColumns(off, 10));

    // A guide runs down the whole view, below the page too.
    ruler.SetGuides({10.0f});
    LImage guide;
    paint(guide, 1.0f);
    int darkInColumn = 0;
    for (int y = 0; y < 60; ++y)
        if ((Pixel32At(guide, 10, y) & 0xFF) < 0xF0 || (Pixel32At(guide, 11, y) & 0xFF) < 0xF0)
            ++darkInColumn;
    EXPECT_GE(darkInColumn, 20); // dotted
    WriteSettingBool(L"Options", L"RulerDisplay", false);
    LImage hidden;
    paint(hidden, 1.0f);
    EXPECT_EQ(0, DarkColumns(hidden, 30));
}

} // namespace
