// Unit names and the conversions between pixels and measuring units.
#include "foundation/settings/MeasureUnits.h"

#include "foundation/geometry/LNumeric.h"
#include "foundation/settings/LSettings.h"

namespace {

constexpr double kInchesPerCentimetre = 0.39370078740157477;
constexpr double kInchesPerMillimetre = 0.03937007874015748;
constexpr uint32_t kFallbackResolution = 72;

const wchar_t* const kUnitNames[] = {L"inches", L"cm", L"mm", L"pixels"};
const wchar_t* const kUnitAbbreviations[] = {L"in", L"cm", L"mm", L"px"};

const wchar_t* UnitText(int unit, const wchar_t* const (&texts)[4])
{
    if (unit == kUnitDefault)
        unit = ReadDefaultUnit();
    return unit >= kUnitInches && unit <= kUnitPixels ? texts[unit] : nullptr;
}

double PerInch(uint32_t resolution)
{
    return resolution ? resolution : kFallbackResolution;
}

} // namespace

int ReadDefaultUnit()
{
    return ReadSettingInt(L"Options", L"UnitDefault", 0);
}

const wchar_t* GetUnitName(int unit)
{
    return UnitText(unit, kUnitNames);
}

const wchar_t* GetUnitAbbreviation(int unit)
{
    return UnitText(unit, kUnitAbbreviations);
}

double PixelsToUnit(int unit, uint32_t resolution, double pixels)
{
    switch (unit) {
    case kUnitInches:
        return pixels / PerInch(resolution);
    case kUnitCentimetres:
        return pixels / PerInch(resolution) * 2.54;
    case kUnitMillimetres:
        return pixels / PerInch(resolution) * 25.4;
    case kUnitPixels:
        return pixels;
    default:
        return 0;
    }
}

double UnitToExactPixels(int unit, uint32_t resolution, double value)
{
    switch (unit) {
    case kUnitInches:
        return value * resolution;
    case kUnitCentimetres:
        return value * kInchesPerCentimetre * resolution;
    case kUnitMillimetres:
        return value * kInchesPerMillimetre * resolution;
    case kUnitPixels:
        return value;
    default:
        return 0;
    }
}

int UnitToPixels(int unit, uint32_t resolution, double value)
{
    const double rounded = RoundDouble(UnitToExactPixels(unit, resolution, value));
    if (!(rounded == rounded))
        return 0;
    if (rounded >= 2147483647.0)
        return 2147483647;
    if (rounded <= -2147483648.0)
        return -2147483647 - 1;
    return static_cast<int>(rounded);
}
