// The shared preference accessors, and the grid and snapping ranges.
#include "shell/settings/SnappingRanges.h"
#include "shell/settings/OptionSettings.h"
#include "shell/settings/PenTablet.h"
#include "foundation/settings/ProductFeatures.h" // ResetFeatureAnswersForTesting

#include "foundation/text/LString.h"
#include "foundation/settings/FeatureFlags.h"
#include "testsupport/SettingsTestRoot.h"

#include <functional>
#include <string>

namespace {

class OptionSettingsTest : public SettingsTestRoot {
protected:
    void SetUp() override
    {
        SettingsTestRoot::SetUp();
        ResetFeatureAnswersForTesting();
        ResetTouchPadDefaultForTesting();
    }
    void TearDown() override
    {
        SetPenTabletSourceForTesting(nullptr);
        ResetFeatureAnswersForTesting();
        ResetTouchPadDefaultForTesting();
        SettingsTestRoot::TearDown();
    }

    static int Stored(const wchar_t* name) { return ReadSettingInt(L"Options", name, -12345); }
};

bool g_tabletPc = false;
bool g_penDigitizer = false;
bool FakeTabletPc()
{
    return g_tabletPc;
}
bool FakePenDigitizer()
{
    return g_penDigitizer;
}
const PenTabletSource kFakeTablet = {FakeTabletPc, FakePenDigitizer};

} // namespace

TEST(SnappingRanges, GridAndSnappingRangesOfAProject)
{
    struct Case {
        uint32_t resolution, width, height;
        int unit;
        double gridMinimum, gridMaximum, snapMinimum, snapMaximum;
    };
    const Case cases[] = {
            {100, 1000, 400, kUnitInches, 0.02, 9.98, 0.02, 0.33},
            {100, 400, 1000, kUnitInches, 0.02, 9.98, 0.02, 0.33},
            {100, 1000, 400, kUnitPixels, 2, 998, 2, 33.33},
            {254, 1000, 400, kUnitMillimetres, 0.2, 99.8, 0.2, 3.33},
            {0, 720, 72, kUnitInches, 0.02, 9.97, 0.02, 0.08}, // resolution 0 counts as 72
            {100, 3, 3, kUnitPixels, 2, 4, 2, 2},              // at least twice the minimum
    };
    for (const Case& c : cases) {
        double minimum = -1, maximum = -1;
        GetGridIncrementRange(c.resolution, c.width, c.height, c.unit, minimum, maximum);
        EXPECT_NEAR(c.gridMinimum, minimum, 1e-9) << c.width << " " << c.unit;
        EXPECT_NEAR(c.gridMaximum, maximum, 1e-9) << c.width << " " << c.unit;
        double value = 1e6;
        EXPECT_FALSE(ClampMoveSnapping(c.width, c.height, c.unit, c.resolution, value));
        EXPECT_NEAR(c.snapMaximum, value, 1e-9);
        value = 0.001;
        EXPECT_FALSE(ClampMoveSnapping(c.width, c.height, c.unit, c.resolution, value));
        EXPECT_NEAR(c.snapMinimum, value, 1e-9);
    }
    // Any other unit leaves the outputs alone.
    double minimum = -1, maximum = -1;
    GetGridIncrementRange(100, 1000, 400, 4, minimum, maximum);
    EXPECT_EQ(-1, minimum);
    EXPECT_EQ(-1, maximum);

    // Clamping the grid increment: bounds inclusive; no resolution accepts anything.
    struct Clamp {
        uint32_t resolution;
        double value;
        bool inside;
        double result;
    };
    const Clamp clamps[] = {
            {100, 0.5, true, 0.5},    {100, 0.02, true, 0.02}, {100, 9.98, true, 9.98},
            {100, 0.01, false, 0.02}, {100, 20, false, 9.98},  {0, 20, true, 20},
    };
    for (const Clamp& c : clamps) {
        double value = c.value;
        EXPECT_EQ(c.inside, ClampGridIncrement(c.resolution, 1000, 400, kUnitInches, value)) << c.value;
        EXPECT_NEAR(c.result, value, 1e-9) << c.value;
    }
    double value = 0.2;
    EXPECT_TRUE(ClampMoveSnapping(1000, 400, kUnitInches, 100, value));
    EXPECT_EQ(0.2, value);
}

TEST_F(OptionSettingsTest, AccessorsReadTheirValueOrDefault)
{
    struct Case {
        const wchar_t* section;
        const wchar_t* name;
        std::function<double()> read;
        double byDefault;
        const wchar_t* stored;
        double fromStored;
    };
    const Case cases[] = {
            {L"Options", L"UnitDefault", [] { return ReadDefaultUnit(); }, 0, L"2", 2},
            {L"Options", L"DefaultSaveAsFormatId", [] { return ReadDefaultSaveAsFormat(); }, 0, L"7", 7},
            {L"Options", L"RulerDisplay", [] { return IsRulerDisplayOn(); }, 1, L"0", 0},
            {L"Options", L"GridLines", [] { return IsGridLinesOn(); }, 0, L"yes", 1},
            {L"Options", L"GridLineIncrement", [] { return ReadGridLineIncrement(); }, 0.5, L"125", 1.25},
            {L"Options", L"OtherElementSnapping", [] { return IsOtherElementSnappingOn(); }, 1, L"0x", 0},
            {L"Options", L"MoveResizeSnapping", [] { return IsMoveResizeSnappingOn(); }, 1, L"00", 0},
            {L"Options", L"RotationSnapping", [] { return IsRotationSnappingOn(); }, 1, L"0", 0},
            {L"Options", L"MoveSnappingByUnit", [] { return ReadMoveSnappingByUnit(); }, 0.5, L"7", 0.07},
            {L"Options", L"GridSnappingByUnit", [] { return ReadGridSnappingByUnit(); }, 0.25, L"30", 0.3},
            {L"Settings", L"EnableInfoPanel", [] { return IsInfoPanelEnabled(); }, 0, L"1", 1},
            {L"Tablet", L"UseAllTouchPads", [] { return IsUseAllTouchPadsOn(); }, 1, L"0", 0},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(c.byDefault, c.read(), 1e-12) << c.name;
        WriteSettingString(c.section, c.name, L"");
        EXPECT_NEAR(c.byDefault, c.read(), 1e-12) << c.name << " empty";
        WriteSettingString(c.section, c.name, c.stored);
        EXPECT_NEAR(c.fromStored, c.read(), 1e-12) << c.name;
    }

    EXPECT_EQ(0, CountKnifeToolTip());
    EXPECT_EQ(1, CountKnifeToolTip());
    EXPECT_EQ(2, ReadSettingInt(L"Settings", L"KnifeToolTip", 0));

    wchar_t text[260];
    EXPECT_STREQ(kDefaultMetadataEncoded, ReadMetadataEncoded(text));
    WriteSettingString(L"Settings", L"MetadataEncoded", L"Studio Nine");
    EXPECT_STREQ(L"Studio Nine", ReadMetadataEncoded(text));
}

TEST_F(OptionSettingsTest, TouchPadDefaultIsWorkedOutOnceUnlessStored)
{
    SetPenTabletSourceForTesting(&kFakeTablet);
    g_tabletPc = true;
    g_penDigitizer = true;
    EXPECT_TRUE(HasPenTablet());

    WriteSettingString(L"Software", L"SVar", L"KEXa");
    EXPECT_TRUE(IsUseTouchPadsOn());
    g_penDigitizer = false; // kept for the run
    EXPECT_FALSE(HasPenTablet());
    EXPECT_TRUE(IsUseTouchPadsOn());
    // A stored value always wins.
    WriteSettingString(L"Tablet", L"UseTouchPads", L"0");
    EXPECT_FALSE(IsUseTouchPadsOn());

    // With the flag off the default is false whatever the tablet.
    ResetTouchPadDefaultForTesting();
    DeleteSettingValue(L"Tablet", L"UseTouchPads");
    WriteSettingString(L"Software", L"SVar", L"KEXm");
    g_penDigitizer = true;
    EXPECT_FALSE(IsUseTouchPadsOn());
    WriteSettingString(L"Tablet", L"UseTouchPads", L"1");
    EXPECT_TRUE(IsUseTouchPadsOn());

    g_tabletPc = false;
    EXPECT_FALSE(HasPenTablet());
}

TEST_F(OptionSettingsTest, FittingTheStoredDistancesToTheCurrentProject)
{
    // Never chosen a unit: nothing is touched.
    WriteSettingBool(L"Options", L"GridLines", true);
    WriteSettingInt(L"Options", L"GridLineIncrement", 2000);
    WriteSettingInt(L"Options", L"MoveSnappingByUnit", 100);
    FitSnappingSettingsToProject(100, 1000, 400);
    EXPECT_EQ(2000, Stored(L"GridLineIncrement"));
    EXPECT_EQ(100, Stored(L"MoveSnappingByUnit"));
    EXPECT_EQ(-12345, Stored(L"GridSnapping"));

    // Inches: the increment falls to 9.98, the grid snapping (the default 0.25 is below it) stays, the
    // move snapping falls to 0.33 and its pixels follow.
    WriteSettingInt(L"Options", L"UnitDefault", 0);
    FitSnappingSettingsToProject(100, 1000, 400);
    EXPECT_EQ(998, Stored(L"GridLineIncrement"));
    EXPECT_EQ(-12345, Stored(L"GridSnappingByUnit"));
    EXPECT_EQ(33, Stored(L"MoveSnappingByUnit"));
    EXPECT_EQ(33, Stored(L"MoveSnapping"));

    // A grid snapping distance equal to the increment drops to 0.9 of it.
    WriteSettingInt(L"Options", L"GridLineIncrement", 50);
    WriteSettingInt(L"Options", L"GridSnappingByUnit", 50);
    FitSnappingSettingsToProject(100, 1000, 400);
    EXPECT_EQ(50, Stored(L"GridLineIncrement"));
    EXPECT_EQ(45, Stored(L"GridSnappingByUnit"));
    EXPECT_EQ(45, Stored(L"GridSnapping"));

    // Grid lines off: the grid values are left alone; snapping to elements off: the move values too.
    WriteSettingBool(L"Options", L"GridLines", false);
    WriteSettingBool(L"Options", L"OtherElementSnapping", false);
    WriteSettingInt(L"Options", L"GridLineIncrement", 2000);
    WriteSettingInt(L"Options", L"GridSnappingByUnit", 5000);
    WriteSettingInt(L"Options", L"MoveSnappingByUnit", 100);
    FitSnappingSettingsToProject(100, 1000, 400);
    EXPECT_EQ(2000, Stored(L"GridLineIncrement"));
    EXPECT_EQ(5000, Stored(L"GridSnappingByUnit"));
    EXPECT_EQ(100, Stored(L"MoveSnappingByUnit"));
}

TEST(OptionSettings, HundredthsAreCutTowardZeroWithoutLosingOneToRounding)
{
    struct Case {
        double value;
        int expected;
    };
    const Case cases[] = {{0.29, 29},   {0.45, 45},    {9.98, 998},       {0.339, 33},
                          {-0.29, -29}, {-0.339, -33}, {1e12, 2147483647}};
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, ToHundredths(c.value)) << c.value;
}
