// The new-image dialog's units (list indices): 0 Pixels, 1 Inches, 2 Centimeters, 3 Millimeters. What
// each shows and how the typed values become whole pixels, as plain functions.
#pragma once

#include <cstddef>
#include <cstdint>

enum NewImageUnit { kNewImagePixels = 0, kNewImageInches = 1, kNewImageCentimeters = 2, kNewImageMillimeters = 3 };

struct NewImageUnitView {
    int decimals;
    double step;
    double factor;         // pixels per unit: the size bounds are 1 / factor and 10000 / factor
    double width, height;  // the size shown in the unit
    double resolution;     // the resolution field: pixels per inch, centimetre or millimetre
    const wchar_t* label;  // label 113
    const wchar_t* format; // "%.0f"-like format of a value in the unit
};

// The view of a size in pixels at p pixels per inch in the unit.
NewImageUnitView ViewNewImageUnit(int unit, uint32_t width, uint32_t height, uint32_t p);

struct NewImagePixels {
    uint32_t width, height, resolution;
};
// The size in pixels from the edits' values w and h and the resolution field r. finalRound: OnOK's form,
// whose metric resolution is RoundFloat of r x 2.54 or 25.4 instead of RoundDouble.
NewImagePixels NewImagePixelSize(int unit, double r, double w, double h, bool finalRound);

// "%d - %d pixels", "%.3f - %.3f inches", "%.2f - %.2f cm." or "%.1f - %.1f mm."
void FormatNewImageRange(int unit, double minimum, double maximum, wchar_t* out, size_t capacity);
// A value in the unit's format ("%d", "%.3f", "%.2f", "%.1f").
void FormatNewImageValue(int unit, double value, wchar_t* out, size_t capacity);
// Drops trailing "0" characters and then a trailing "." from a text that holds a ".".
void TrimTrailingZeros(wchar_t* text);
