// The stored colour palette: 16 swatches in the settings section "ColorPalette" as the integer values
// "Swatch%d_R", "Swatch%d_G", "Swatch%d_B" and "Swatch%d_A" (each 0-255). A swatch exists when its red
// value exists; a missing component reads as 255.
#pragma once

#include "graphics/LColor.h"

constexpr int kStoredSwatchCount = 16;

// False (colour untouched) when swatch index holds nothing; with withAlpha false the alpha reads 255.
bool ReadStoredSwatch(int index, bool withAlpha, LColor& colour);
// Writes the four components of swatch index.
void WriteStoredSwatch(int index, LColor colour);
