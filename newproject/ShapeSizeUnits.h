// The exact-size shape dialog's units (the setting "UnitDefault"): 0 inches, 1 centimetres,
// 2 millimetres, 3 pixels (any other value counts as pixels). Conversions to pixels are rounded and cut
// to whole pixels; conversions from pixels start from the pixel value rounded.
#pragma once

#include <cstddef>

enum ShapeSizeUnit { kShapeUnitInches = 0, kShapeUnitCentimetres = 1, kShapeUnitMillimetres = 2, kShapeUnitPixels = 3 };

// "in", "cm", "mm" or "px".
const wchar_t* ShapeUnitText(int unit);
double ShapeSizeToPixels(double value, int unit, unsigned resolution);
double ShapeSizeFromPixels(float pixels, int unit, unsigned resolution);
// "%d %s" in pixels and "%.1f %s" otherwise; without the unit "%d" or "%.1f".
void FormatShapeSize(float pixels, int unit, unsigned resolution, bool withUnit, wchar_t* out, size_t capacity);
// The text with every occurrence of the unit text removed and trailing blanks cut must be a decimal
// number that is not negative, not 0 and at most 10000 whole pixels. Answers null and the pixels for a
// valid text, else the message that says what is wrong.
const wchar_t* ValidateShapeSizeText(const wchar_t* text, int unit, unsigned resolution, float& pixels);
