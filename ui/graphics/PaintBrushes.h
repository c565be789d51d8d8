#pragma once
// Brushes made from vector paints.
#include "ui/graphics/LGdiObject.h"
#include "ui/graphics/LPaint.h"

// Deletes the brush held in out and makes one from the paint: solid colour; linear gradient with its
// stops padded by one at 0 (first colour) and one at 1 (last colour), tiled only for spread method 2;
// path gradient over the ellipse with the stops reversed (1 - position); texture of the picture rotated
// by the matrix's angle. out stays null for kind none, a gradient without stops or a brush GDI+ refused.
void MakeBrushFromPaint(const LPaint& paint, LBrushHolder*& out, int spreadMethod);
