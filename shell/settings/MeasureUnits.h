// Measuring units (0 inches, 1 centimetres, 2 millimetres, 3 pixels; -1 where a unit is taken means
// the default unit of the settings), conversions between pixels and units, and the valid ranges of the
// grid and snapping distances of a project. Resolutions are pixels per inch.
#pragma once

#include <cstdint>

enum MeasureUnit : int {
    kUnitDefault = -1,
    kUnitInches = 0,
    kUnitCentimetres = 1,
    kUnitMillimetres = 2,
    kUnitPixels = 3,
};

// "inches", "cm", "mm", "pixels" and "in", "cm", "mm", "px"; null for any other code.
const wchar_t* GetUnitName(int unit);
const wchar_t* GetUnitAbbreviation(int unit);

// The pixel count in the unit (the count itself for pixels); 0 for any other code. A resolution of 0
// counts as 72, as it does for the ranges below.
double PixelsToUnit(uint32_t resolution, int pixels, int unit);
// The value in whole pixels, halves away from zero (held within the int range); 0 for any other code.
int UnitToPixels(int unit, uint32_t resolution, double value);

// The valid grid increment of a width x height pixel project: from 2 pixels to the longer side less
// that (at least twice the minimum), both cut toward zero to hundredths. A resolution of 0 counts as
// 72; for any other unit code the outputs are left as they are.
void GetGridIncrementRange(uint32_t resolution, uint32_t width, uint32_t height, int unit, double& minimum,
                           double& maximum);
// True when value lies inside the grid-increment range; otherwise value becomes the bound it crossed
// and the result is false. A resolution of 0 answers true at once.
bool ClampGridIncrement(uint32_t resolution, uint32_t width, uint32_t height, int unit, double& value);
// The same for the snapping distance to other elements: from 2 pixels to a twelfth of the shorter side.
bool ClampMoveSnapping(uint32_t width, uint32_t height, int unit, uint32_t resolution, double& value);

// Brings the stored grid increment and snapping distances of the "Options" section within the ranges
// of the project that became current; does nothing while "UnitDefault" was never written.
void FitSnappingSettingsToProject(uint32_t resolution, uint32_t width, uint32_t height);
