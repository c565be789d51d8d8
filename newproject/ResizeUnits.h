// The units of the resize and canvas-size dialogs (their unit lists, by index) and how many pixels
// one of them is.
#pragma once

#include <cstdint>

enum ResizeUnit {
    kResizePixels = 0,
    kResizePercentage = 1,
    kResizeInches = 2,
    kResizeMillimeters = 3,
    kResizeCentimeters = 4
};
constexpr int kResizeUnitCount = 5;
extern const wchar_t* const kResizeUnitTexts[kResizeUnitCount];

// The unit shown first from "UnitDefault": 0 Inches, 1 Centimeters, 2 Millimeters, else Pixels.
int DefaultResizeUnit();

// Pixels per unit of the resize dialog: the metric units in whole pixels (at least 1); Percentage is the
// project's side (width or height) over 100.
double ResizePixelsPerUnit(int unit, double resolution, double projectSide);
// Pixels per unit of the canvas-size dialog: the metric units unrounded.
double CanvasPixelsPerUnit(int unit, double resolution, double projectSide);

// Where the old content lies on the new canvas for an anchor button (114-116 top row, 118-120 middle,
// 122-124 bottom): centred in the middle column or row, moved by the whole difference in the last.
void AnchorOffset(int anchor, int oldWidth, int oldHeight, int newWidth, int newHeight, int& x, int& y);
