#pragma once
// GDI+ brushes made from element paints: pattern textures anchored at a shape, gradients over a
// shape's box and plain colours. Every drawing of a paint (targets, tool previews) uses these.
#include "foundation/geometry/LGeometry.h"
#include "graphics/LGdiObject.h"

#include <memory>

class GradientStyle;
class PaintValue;

// The brush of a paint over a shape's bounds: a texture of a pattern paint anchored at the bounds'
// top-left corner (only when allowPattern), a gradient over the bounds, else a solid brush of the
// paint's colour and alpha; a gradient that cannot be made falls back to the solid brush. The caller
// deletes the brush.
LBrushHolder* MakePaintBrush(const PaintValue& paint, const LRectF& bounds, bool allowPattern);
// MakePaintBrush's brush, owned.
inline std::unique_ptr<LBrushHolder> MakeOwnedPaintBrush(const PaintValue& paint, const LRectF& bounds,
                                                         bool allowPattern)
{
    return std::unique_ptr<LBrushHolder>(MakePaintBrush(paint, bounds, allowPattern));
}

// Builds the GDI+ gradient brush of a gradient over the box and stores it through brush, deleting a
// brush already there; brush is left null when none can be made.
void CreateGradientBrush(LRectF box, LBrushHolder** brush, const GradientStyle& gradient);
