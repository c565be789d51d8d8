// Measuring units (0 inches, 1 centimetres, 2 millimetres, 3 pixels; -1 where a unit is taken for a
// name means the default unit of the settings) and the one set of conversions between pixels and
// units that every panel, dialog and settings page shares. Every conversion takes (unit, resolution,
// value); resolutions are pixels per inch.
#pragma once

#include <cstdint>

enum MeasureUnit : int {
    kUnitDefault = -1,
    kUnitInches = 0,
    kUnitCentimetres = 1,
    kUnitMillimetres = 2,
    kUnitPixels = 3,
};

// The setting "UnitDefault" of section "Options", read anew on every call; 0 (inches) when missing.
int ReadDefaultUnit();

// "inches", "cm", "mm", "pixels" and the short names "in", "cm", "mm", "px"; null for any other code.
const wchar_t* GetUnitName(int unit);
const wchar_t* GetUnitAbbreviation(int unit);

// The pixel length in the unit (the length itself for pixels); 0 for any other code. A resolution of
// 0 counts as 72, so that nothing is divided by zero.
double PixelsToUnit(int unit, uint32_t resolution, double pixels);
// The value in pixels, unrounded (0 at a resolution of 0); 0 for any other code.
double UnitToExactPixels(int unit, uint32_t resolution, double value);
// The value in whole pixels, halves away from zero (held within the int range; 0 for a value that is
// no number); 0 for any other code.
int UnitToPixels(int unit, uint32_t resolution, double value);
