// The valid ranges of the grid and snapping distances of a project, in a measuring unit
// (foundation/settings/MeasureUnits.h). Resolutions are pixels per inch.
#pragma once

#include "foundation/settings/MeasureUnits.h"

#include <cstdint>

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
