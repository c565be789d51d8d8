// The pen input over a fake ink: pressure from the newest packet with its metrics (a range of 0 gives
// 1.0), the neutral answers without the Tablet PC classes, the window and rectangle stacks, packets read
// in batches, and the tablet discovery.
#include "tools/tablet/TabletStylusPlugin.h"

#include "foundation/settings/LSettings.h"
#include "testsupport/SettingsTestRoot.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

struct FakeStroke {
    std::vector<int32_t> points; // x, y in turn
    std::vector<int32_t> pressures;
    bool hasMetrics = true;
    int32_t minimum = 0;
    int32_t maximum = 1023;
};

class FakeInk : public InkCollectorApi {
public:
    bool collector = true;
    bool enabled = false;
    bool tabletPc = true;
    std::vector<HWND> windowsSet;
    std::vector<RECT> rectsSet;
    std::vector<bool> enableCalls;
    std::vector<FakeStroke> strokes;
    std::vector<TabletInfo> tablets;
    int connects = 0;
    float lastWidth = -1;
    int singleTablet = -1;
    bool allTablets = false;

    bool HasCollector() const override { return collector; }
    bool IsEnabled() const override { return enabled; }
    void SetEnabled(bool on) override
    {
        enabled = on;
        enableCalls.push_back(on);
    }
    void SetWindow(HWND window) override { windowsSet.push_back(window); }
    bool ConnectEvents(InkCollectorEventSink&) override
    {
        ++connects;
        return true;
    }
    void SetInputRectangle(const RECT& rect) override { rectsSet.push_back(rect); }
    void SetPenWidth(float width) override { lastWidth = width; }
    void SetPenColour(COLORREF) override {}
    float MillimetresPerPixel() const override { return 0.25f; }
    void SetAllTabletsMode(bool on) override
    {
        allTablets = on;
        singleTablet = -1;
    }
    void SetSingleTabletMode(const TabletInfo& tablet) override
    {
        singleTablet = tablet.index;
        allTablets = false;
    }
    int32_t StrokeCount() override { return static_cast<int32_t>(strokes.size()); }
    int32_t PacketCount(int32_t stroke) override
    {
        return static_cast<int32_t>(strokes[static_cast<size_t>(stroke)].pressures.size());
    }
    bool StrokePoints(int32_t stroke, std::vector<int32_t>& out) override
    {
        out = strokes[static_cast<size_t>(stroke)].points;
        return true;
    }
    bool InkToPixels(std::vector<int32_t>& points) override
    {
        for (int32_t& value : points)
            value /= 10; // ink space is ten times finer here
        return true;
    }
    bool StrokePressures(int32_t stroke, int32_t first, int32_t count, std::vector<int32_t>& values, int32_t& minimum,
                         int32_t& maximum) override
    {
        const FakeStroke& s = strokes[static_cast<size_t>(stroke)];
        if (!s.hasMetrics)
            return false;
        const size_t end = count < 0 ? s.pressures.size() : static_cast<size_t>(first + count);
        values.assign(s.pressures.begin() + first, s.pressures.begin() + static_cast<ptrdiff_t>(end));
        minimum = s.minimum;
        maximum = s.maximum;
        return true;
    }
    void DeleteAllStrokes() override { strokes.clear(); }
    std::vector<TabletInfo> Tablets() override { return tablets; }
    bool IsTabletPc() const override { return tabletPc; }
};

TabletInfo Tablet(int32_t index, const wchar_t* name, int32_t capabilities, bool pressure)
{
    TabletInfo info;
    info.index = index;
    info.name = name;
    info.capabilities = capabilities;
    info.normalPressure = pressure;
    return info;
}

struct PluginWithFake {
    FakeInk* ink = new FakeInk();
    TabletStylusPlugin plugin{std::unique_ptr<InkCollectorApi>(ink)};
};

TEST(TabletPenInput, PressureIsTheNewestPacketWithinItsMetrics)
{
    const struct {
        const char* name;
        std::vector<int32_t> pressures;
        int32_t minimum, maximum;
        bool metrics;
        float expected;
    } cases[] = {
            {"at the minimum", {700, 100}, 100, 900, true, 0.0f},
            {"at the maximum", {100, 900}, 100, 900, true, 1.0f},
            {"half way", {0, 512}, 0, 1024, true, 0.5f},
            {"a range of 0", {300, 300}, 300, 300, true, 1.0f},
            {"no pressure metrics", {10, 20}, 0, 1023, false, 1.0f},
            {"no packets", {}, 0, 1023, true, 1.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PluginWithFake fake;
        FakeStroke stroke;
        stroke.pressures = c.pressures;
        stroke.minimum = c.minimum;
        stroke.maximum = c.maximum;
        stroke.hasMetrics = c.metrics;
        fake.ink->strokes.push_back(stroke);
        EXPECT_FLOAT_EQ(c.expected, fake.plugin.GetCurrentPressure());
        EXPECT_FLOAT_EQ(c.expected, fake.plugin.CurrentPressure());
    }
    PluginWithFake empty;
    EXPECT_FLOAT_EQ(1.0f, empty.plugin.GetCurrentPressure()); // no strokes
}

TEST(TabletPenInput, WithoutTheTabletPcClassesEverythingIsNeutral)
{
    // The platform's collector: under Wine its classes are not registered.
    TabletStylusPlugin platform;
    EXPECT_FLOAT_EQ(1.0f, platform.GetCurrentPressure());
    EXPECT_FALSE(platform.TabletAttached());
    EXPECT_FALSE(platform.IsEnabled());
    platform.SetEnabled(true);
    EXPECT_FALSE(platform.RealTimeEnabled());
    EXPECT_EQ(nullptr, platform.OpenStrokeReader());
    std::vector<PenPacket> packets;
    platform.ReadPending(packets);
    EXPECT_TRUE(packets.empty());
    platform.PushWindow(nullptr);
    platform.PushInputRect(0, 0, 10, 10);
    platform.SetPenWidth(4);
    platform.ClearStrokes();
    ASSERT_NE(nullptr, platform.Ink());
    EXPECT_FALSE(HasPenTablet(*platform.Ink()));
    TabletInfo tablet;
    EXPECT_FALSE(FindProximityTablet(*platform.Ink(), tablet));

    // A fake without a collector answers the same way.
    PluginWithFake fake;
    fake.ink->collector = false;
    fake.ink->strokes.push_back(FakeStroke{{10, 20}, {500}, true, 0, 1000});
    EXPECT_FLOAT_EQ(1.0f, fake.plugin.GetCurrentPressure());
    EXPECT_EQ(nullptr, fake.plugin.OpenStrokeReader());
}

TEST(TabletPenInput, StacksKeepTheirLastEntryAndTheCollectorIsOffAroundAWindowChange)
{
    PluginWithFake fake;
    HWND first = reinterpret_cast<HWND>(0x100);
    HWND second = reinterpret_cast<HWND>(0x200);
    fake.plugin.PushWindow(first);
    fake.plugin.SetEnabled(true);
    fake.ink->enableCalls.clear();
    fake.plugin.PushWindow(second);
    EXPECT_EQ(second, fake.ink->windowsSet.back());
    EXPECT_EQ((std::vector<bool>{false, true}), fake.ink->enableCalls);
    fake.plugin.PopWindow();
    EXPECT_EQ(first, fake.ink->windowsSet.back());
    fake.plugin.PopWindow(); // the last entry stays
    EXPECT_EQ(first, fake.plugin.TopWindow());
    EXPECT_EQ(1, fake.ink->connects);

    fake.plugin.PushInputRect(0, 0, 100, 50);
    fake.plugin.PushInputRect(5, 5, 20, 20);
    fake.plugin.PopInputRect();
    EXPECT_EQ(100, fake.ink->rectsSet.back().right);
    fake.plugin.PopInputRect();
    EXPECT_EQ(1u, fake.plugin.RectDepth());
    // The canvas's rectangle replaces the top one instead of piling up.
    for (int i = 0; i < 5; ++i)
        fake.plugin.SetInputRectangle(RECT{0, 0, 300 + i, 200});
    EXPECT_EQ(1u, fake.plugin.RectDepth());
    EXPECT_EQ(304, fake.ink->rectsSet.back().right);

    fake.plugin.SetPenWidth(8); // 8 x 0.25 mm x 100 x 0.75
    EXPECT_FLOAT_EQ(150.0f, fake.ink->lastWidth);
}

TEST(TabletPenInput, PacketsAreReadInBatchesInPixelsAndClearedPerStroke)
{
    PluginWithFake fake;
    fake.plugin.BeginStroke();
    fake.ink->strokes.push_back(FakeStroke{{100, 200, 110, 210}, {10, 20}, true, 0, 100});
    std::vector<PenPacket> read;
    fake.plugin.ReadPending(read);
    ASSERT_EQ(2u, read.size());
    EXPECT_FLOAT_EQ(10.0f, read[0].x);
    EXPECT_FLOAT_EQ(21.0f, read[1].y);
    EXPECT_EQ(20, read[1].rawPressure);
    fake.ink->strokes[0].points.insert(fake.ink->strokes[0].points.end(), {120, 220});
    fake.ink->strokes[0].pressures.push_back(30);
    read.clear();
    fake.plugin.ReadPending(read);
    ASSERT_EQ(1u, read.size()); // only the new packet
    EXPECT_EQ(3u, fake.plugin.StrokePackets().size());

    TabletStrokeReader* reader = fake.plugin.OpenStrokeReader();
    ASSERT_NE(nullptr, reader);
    std::vector<int32_t> values;
    int32_t minimum = -1, maximum = -1;
    EXPECT_EQ(3, reader->GetPressures(values, minimum, maximum));
    EXPECT_EQ(100, maximum);
    EXPECT_EQ(6, reader->GetPixelPoints(values));
    fake.plugin.ClearStrokes();
    EXPECT_EQ(0, fake.ink->StrokeCount());
    fake.plugin.BeginStroke();
    EXPECT_TRUE(fake.plugin.StrokePackets().empty());
}

class TabletDiscoverySettings : public SettingsTestRoot {};

TEST_F(TabletDiscoverySettings, FindsPenTabletsAndTheStoredChoice)
{
    FakeInk ink;
    ink.tablets = {Tablet(0, L"\\\\.\\DISPLAY1", 1, false), Tablet(1, L"Pen Pad", 4, true),
                   Tablet(2, L"Touch Screen", 2, false)};
    EXPECT_TRUE(HasPenTablet(ink));
    ink.tabletPc = false;
    EXPECT_FALSE(HasPenTablet(ink)); // only on a tablet PC
    ink.tabletPc = true;
    FakeInk mouseOnly;
    mouseOnly.tablets = {Tablet(0, L"\\\\.\\DISPLAY1", 1, false)};
    EXPECT_FALSE(HasPenTablet(mouseOnly)); // a backslash name is the mouse's pseudo-tablet

    TabletInfo found;
    ASSERT_TRUE(FindProximityTablet(ink, found));
    EXPECT_EQ(L"Pen Pad", found.name);
    EXPECT_TRUE(TabletSupportsPressure(found));
    EXPECT_TRUE(AnyTabletSupportsPressure(ink));
    EXPECT_FALSE(AnyTabletSupportsPressure(mouseOnly));

    UseTabletForCollector(ink, ink.tablets[2]); // no hard proximity: the pen pad instead
    EXPECT_EQ(1, ink.singleTablet);

    SaveSelectedTablet(found);
    TabletInfo loaded;
    ASSERT_TRUE(LoadSelectedTablet(ink, loaded));
    EXPECT_EQ(1, loaded.index);
    WriteSettingInt(L"Tablet", L"Pen PadCapabilities", 2);
    EXPECT_FALSE(LoadSelectedTablet(ink, loaded)); // the capabilities must match too
}

TEST_F(TabletDiscoverySettings, TheCollectorTakesTheChosenTouchPadOrEveryTablet)
{
    FakeInk ink;
    ink.tablets = {Tablet(0, L"\\\\.\\DISPLAY1", 1, false), Tablet(1, L"Pen Pad", 4, true),
                   Tablet(2, L"Other Pad", 4, false)};
    const struct {
        bool onlyChosen;
        const wchar_t* stored; // null: no choice stored
        int single;            // -1: every tablet
    } cases[] = {
            {false, L"Other Pad", -1}, // every pad allowed
            {true, nullptr, -1},       // nothing chosen yet
            {true, L"Other Pad", 2},
            {true, L"Gone Pad", -1}, // the chosen pad is not installed
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored ? c.stored : L"none");
        if (c.stored)
            SaveSelectedTablet(Tablet(9, c.stored, 4, false));
        else
            WriteSettingString(L"Tablet", L"SelectedTouchPad", L"");
        ink.singleTablet = 7;
        ink.allTablets = false;
        EXPECT_EQ(c.single >= 0, ChooseCollectorTablets(ink, c.onlyChosen));
        EXPECT_EQ(c.single, ink.singleTablet);
        EXPECT_EQ(c.single < 0, ink.allTablets);
    }
}

} // namespace
