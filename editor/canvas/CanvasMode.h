// The canvas's drawing mode: what a press, a drag and a release on the canvas do.
#pragma once

#include <cstdint>

enum class CanvasMode : int32_t {
    PickColour = 1,
    Select = 2,
    Line = 3,
    Box = 4,
    Circle = 5,
    Freehand = 6,
    PixelBrush = 7,
    SelectionBrush = 8,
    CurvedText = 9,
    Erase = 10,
    Colourise = 11,
    Crop = 12,
    Widget = 13,
    ClickPath = 14,
    Text = 15,
};

// The modes that hold the mouse capture while the pointer is over the canvas: 1, 3 to 5 and 12 to 15.
bool ModeHoldsCapture(CanvasMode mode);
// The brush modes 6 to 11.
bool IsBrushMode(CanvasMode mode);
