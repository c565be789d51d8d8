// The measuring unit names and the conversions between pixels and units.
#include "foundation/settings/MeasureUnits.h"

#include "foundation/settings/LSettings.h"
#include "testsupport/SettingsTestRoot.h"

#include <string>

namespace {

using MeasureUnitsTest = SettingsTestRoot;

std::wstring UnitText(const wchar_t* text)
{
    return text ? text : L"<null>";
}

} // namespace

TEST_F(MeasureUnitsTest, UnitNamesFollowTheDefaultUnitForMinusOne)
{
    EXPECT_EQ(L"inches", UnitText(GetUnitName(-1)));
    EXPECT_EQ(L"in", UnitText(GetUnitAbbreviation(-1)));
    WriteSettingInt(L"Options", L"UnitDefault", 2);
    struct Case {
        int unit;
        const wchar_t* name;
        const wchar_t* abbreviation;
    };
    const Case cases[] = {
            {-1, L"mm", L"mm"},    {0, L"inches", L"in"}, {1, L"cm", L"cm"},
            {3, L"pixels", L"px"}, {4, nullptr, nullptr}, {-2, nullptr, nullptr},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(UnitText(c.name), UnitText(GetUnitName(c.unit))) << c.unit;
        EXPECT_EQ(UnitText(c.abbreviation), UnitText(GetUnitAbbreviation(c.unit))) << c.unit;
    }
    WriteSettingInt(L"Options", L"UnitDefault", 9); // a stored code without a name
    EXPECT_EQ(nullptr, GetUnitName(-1));
}

TEST(MeasureUnits, ConversionsBetweenPixelsAndUnits)
{
    struct ToUnit {
        uint32_t resolution;
        int pixels;
        int unit;
        double expected;
    };
    const ToUnit toUnits[] = {
            {96, 48, kUnitInches, 0.5},
            {96, 48, kUnitMillimetres, 12.7},
            {96, 48, kUnitCentimetres, 1.27},
            {96, 48, kUnitPixels, 48.0},
            {96, 48, 4, 0.0},
            {96, -96, kUnitInches, -1.0},
            {0, 144, kUnitInches, 2.0}, // no resolution counts as 72
            {0xFFFFFFFFu, 0, kUnitInches, 0.0},
    };
    for (const ToUnit& c : toUnits)
        EXPECT_NEAR(c.expected, PixelsToUnit(c.unit, c.resolution, c.pixels), 1e-9) << c.pixels << " " << c.unit;

    struct ToPixels {
        int unit;
        uint32_t resolution;
        double value;
        int expected;
    };
    const ToPixels toPixels[] = {
            {kUnitCentimetres, 300, 2.54, 300},
            {kUnitMillimetres, 300, 25.4, 300},
            {kUnitInches, 96, 0.5, 48},
            {kUnitPixels, 96, 0.5, 1},
            {kUnitPixels, 96, -0.5, -1},
            {kUnitInches, 100, 0.005, 1},
            {4, 96, 10.0, 0},
            {kUnitInches, 1000, 1e12, 2147483647},
    };
    for (const ToPixels& c : toPixels)
        EXPECT_EQ(c.expected, UnitToPixels(c.unit, c.resolution, c.value)) << c.value << " " << c.unit;
}

TEST(MeasureUnits, ExactPixelsKeepTheFraction)
{
    EXPECT_NEAR(28.3464566929, UnitToExactPixels(kUnitCentimetres, 72, 1.0), 1e-9);
    EXPECT_NEAR(2.8346456693, UnitToExactPixels(kUnitMillimetres, 72, 1.0), 1e-9);
    EXPECT_EQ(0.0, UnitToExactPixels(kUnitInches, 0, 3.0)); // no resolution: no pixels
    EXPECT_EQ(0.0, UnitToExactPixels(kUnitDefault, 72, 3.0));
    EXPECT_EQ(28, UnitToPixels(kUnitCentimetres, 72, 1.0));
}
