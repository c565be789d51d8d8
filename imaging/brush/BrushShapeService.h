// The built-in brush shapes come from the drawing targets, which sit above imaging: they install their
// builder here at start-up. Until then only the round kinds (0 and 11) have a shape.
#pragma once

#include <windows.h>

#include <cstdint>

namespace Gdiplus {
class GpPath;
} // namespace Gdiplus

// A COLORREF with its alpha byte.
struct BrushShapeColour {
    COLORREF colour;
    uint8_t alpha;
};

// Adds the shape of the brush kind at that size, centred on the origin, to path; returns the colour to
// fill it with (its alpha also sets the scatter count) and may lower spacingBase (to 0.5 for the round
// kinds).
using BrushShapeBuilder = BrushShapeColour (*)(int32_t kind, float size, COLORREF colour, float& spacingBase,
                                               Gdiplus::GpPath* path);

// Installs the drawing targets' builder; null restores the built-in one. Returns the previous one.
BrushShapeBuilder InstallBrushShapeBuilder(BrushShapeBuilder builder);

BrushShapeColour BuildBrushShapePath(int32_t kind, float size, COLORREF colour, float& spacingBase,
                                     Gdiplus::GpPath* path);
