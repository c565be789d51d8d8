// The grid and snapping ranges of a project.
#include "shell/settings/SnappingRanges.h"

#include "foundation/geometry/LNumeric.h"
#include "foundation/settings/LSettings.h"
#include "shell/settings/OptionSettings.h"

namespace {

constexpr double kInchesPerCentimetre = 0.39370078740157477;
constexpr double kInchesPerMillimetre = 0.03937007874015748;
constexpr uint32_t kFallbackResolution = 72;

double CutToHundredths(double value)
{
    return ToHundredths(value) * 0.01;
}

// Pixels in the unit for the ranges; false for any other code.
bool RangeUnits(uint32_t resolution, double pixels, int unit, double& out)
{
    switch (unit) {
    case kUnitInches:
        out = pixels / resolution;
        return true;
    case kUnitCentimetres:
        out = pixels / (resolution * kInchesPerCentimetre);
        return true;
    case kUnitMillimetres:
        out = pixels / (resolution * kInchesPerMillimetre);
        return true;
    case kUnitPixels:
        out = pixels;
        return true;
    default:
        return false;
    }
}

} // namespace

void GetGridIncrementRange(uint32_t resolution, uint32_t width, uint32_t height, int unit, double& minimum,
                           double& maximum)
{
    if (!resolution)
        resolution = kFallbackResolution;
    double low, longer;
    if (!RangeUnits(resolution, 2.0, unit, low) ||
        !RangeUnits(resolution, width > height ? width : height, unit, longer))
        return;
    const double high = longer - low > 2 * low ? longer - low : 2 * low;
    minimum = CutToHundredths(low);
    maximum = CutToHundredths(high);
}

bool ClampGridIncrement(uint32_t resolution, uint32_t width, uint32_t height, int unit, double& value)
{
    if (!resolution)
        return true;
    double minimum = value;
    double maximum = value;
    GetGridIncrementRange(resolution, width, height, unit, minimum, maximum);
    if (value < minimum) {
        value = minimum;
        return false;
    }
    if (value > maximum) {
        value = maximum;
        return false;
    }
    return true;
}

bool ClampMoveSnapping(uint32_t width, uint32_t height, int unit, uint32_t resolution, double& value)
{
    const uint32_t shorter = width < height ? width : height;
    const double minimum = CutToHundredths(PixelsToUnit(unit, resolution, 2));
    const double twelfth = CutToHundredths(
            PixelsToUnit(unit, resolution, static_cast<int>(shorter > 0x7FFFFFFFu ? 0x7FFFFFFFu : shorter)) / 12);
    const double maximum = twelfth > minimum ? twelfth : minimum;
    if (value > maximum) {
        value = maximum;
        return false;
    }
    if (value < minimum) {
        value = minimum;
        return false;
    }
    return true;
}

void FitSnappingSettingsToProject(uint32_t resolution, uint32_t width, uint32_t height)
{
    const int unit = ReadSettingInt(L"Options", L"UnitDefault", -1);
    if (unit == -1)
        return;
    if (IsGridLinesOn()) {
        double increment = ReadGridLineIncrement();
        if (!ClampGridIncrement(resolution, width, height, unit, increment))
            WriteSettingInt(L"Options", L"GridLineIncrement", ToHundredths(increment));
        if (IsMoveResizeSnappingOn() && ReadGridSnappingByUnit() >= increment) {
            const double snapping = 0.9 * increment;
            WriteSettingInt(L"Options", L"GridSnappingByUnit", ToHundredths(snapping));
            WriteSettingInt(L"Options", L"GridSnapping", UnitToPixels(unit, resolution, snapping));
        }
    }
    if (IsOtherElementSnappingOn()) {
        double snapping = ReadMoveSnappingByUnit();
        if (!ClampMoveSnapping(width, height, unit, resolution, snapping)) {
            WriteSettingInt(L"Options", L"MoveSnappingByUnit", ToHundredths(snapping));
            WriteSettingInt(L"Options", L"MoveSnapping", UnitToPixels(unit, resolution, snapping));
        }
    }
}
