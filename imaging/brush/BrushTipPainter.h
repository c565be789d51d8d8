// Paints brush tips into images with GDI+ (which the program starts before any drawing).
#pragma once

#include <cstdint>

#include "imaging/brush/BrushShapeService.h"
#include "imaging/LImage.h"

struct CustomBrushStyle;

struct BuiltInTip {
    float spacingBase = 1.0f;
    BrushShapeColour shapeColour = {0, 255};
};

// A side x side tip of the built-in kind at size, scaled by scale, on white with alpha 0.
bool PaintBuiltInTip(LImage& tip, int32_t side, int32_t kind, float size, float scale, COLORREF colour,
                     BuiltInTip& result);

// The custom brush tip, a square of side round(2 x size x scale + 2): the stamp image fitted into the
// stamp box and centred, or the outline path about the centre filled with the fill paint and drawn with
// a pen of the second paint. t is the stamp box side.
bool PaintCustomTip(LImage& tip, const CustomBrushStyle& style, float scale, float t);
