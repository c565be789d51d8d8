#pragma once
// Brushes for the vector layer's paints: solid colours, gradients with their stops and image textures.
#include "graphics/LGdiObject.h"

class LPaint;

// Spread method of a gradient that repeats its stops (Tile); every other value mirrors them.
constexpr int kPaintSpreadRepeat = 2;

// Replaces the brush held in brush (deleting it) by one made from the paint: kind 1 a solid brush of
// the colour and alpha; kind 2 a linear gradient from (x1, y1) to (x2, y2) with stops padded at 0 and
// 1; kind 3 a path gradient over the ellipse of the centre and radii with the stops reversed for
// GDI+'s rim-to-centre order; both transformed by the paint's matrix; kind 4 a texture of the image
// rotated by the matrix's angle. Other kinds, gradients without usable stops and invalid images
// leave brush null.
void MakeBrushFromPaint(const LPaint& paint, LBrushHolder*& brush, int spread);
