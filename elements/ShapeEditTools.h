#pragma once
// The edit tools of the bounding-box shapes (ellipse, circle, triangle, polygon): each moves, resizes
// and turns its box with the tool base's transform handles and paints the transform frame, standing
// off the shape as far as its sharpest stroked corner reaches. The elements create them, hand over
// what their kind needs (the circle's kept proportions, the triangle's right-angle corner, the
// polygon's side count) and take the box and angle back when a drag ends.
#include "document/bases/Tool.h"
#include "foundation/geometry/LGeometry.h"

#include <cstdint>

class Element;
class LGdipPath;
class LGraphics;

class BoxShapeEditTool : public Tool {
public:
    int32_t handleMargin = 0;   // whole units around the handles
    float outlineMargin = 0.0f; // effect margin plus half the stroke width
    float savedMargin = 0.0f;   // the margin before the last change made outside a drag

    // Both construction flags set; the smallest box a resize makes is 1 by 1.
    explicit BoxShapeEditTool(int32_t margin);

    // The margin of the selection outline (effect margin plus half the stroke width); the tool's
    // stroke width becomes the width rounded to whole units. Outside a drag the old margin is saved.
    virtual void SetOutlineMargin(float effectMargin, float strokeWidth);
    // How far the element's painting reaches beyond its box: the outline margin.
    float GetMargin() const override { return outlineMargin; }
    // The box, rotation and stroke width, the margins and what the kind's outline needs.
    bool FollowElementTool(Tool& fresh) override;

    // Makes the tool edit the element: its type key, name, kind, visibility and render cache.
    void AttachToElement(Element* toolElement);
    Element* GetElement() const { return element; }

    float GetAngle() const { return GetRotation(); }
    void SetAngle(float degrees) { SetRotation(degrees); }
};

class EllipseEditTool : public BoxShapeEditTool {
public:
    // With keepProportions a resize keeps the ratio of width and height unless Shift is held (the circle).
    EllipseEditTool(bool keepProportions, int32_t margin);

    // The frame without room for a sharp corner.
    void PaintFrame(LGraphics& graphics) override;
    // The ellipse in the box as the highlight outline.
    void DrawOutline(LGraphics& graphics, bool highlight) override;
    // The bounds of the ellipse turned by the angle about the box centre.
    LRectF GetRotatedBounds(const LRectF& box, float degrees) const override;

    bool keepsProportions;
};

class TriangleEditTool : public BoxShapeEditTool {
public:
    explicit TriangleEditTool(int32_t margin) : BoxShapeEditTool(margin) {}

    // The frame makes room for the sharpest of the three corners.
    void PaintFrame(LGraphics& graphics) override;
    // The triangle of the corner layout in the box as the highlight outline.
    void DrawOutline(LGraphics& graphics, bool highlight) override;
    LRectF GetRotatedBounds(const LRectF& box, float degrees) const override;
    // The box shape's geometry and the right-angle corner.
    bool FollowElementTool(Tool& fresh) override;
    // How far the stroked outline of the triangle in the box (turned by the angle about the centre)
    // reaches up and left beyond it: the stroke bounds' top-left corner less the inset (the margin less
    // half the stroke width, 0 when the margin is not positive).
    void GetStrokeOvershoot(const LRectF& box, float degrees, float* dx, float* dy) const override;

    int32_t corner = 0; // the right-angle corner the tool draws, handed over by the element
};

class PolygonEditTool : public BoxShapeEditTool {
public:
    explicit PolygonEditTool(int32_t margin) : BoxShapeEditTool(margin) {}

    // The frame makes room for the sharpest corner, never sharper than 1 radian; nothing without sides.
    void PaintFrame(LGraphics& graphics) override;
    // The polygon of the side count in the box as the highlight outline.
    void DrawOutline(LGraphics& graphics, bool highlight) override;
    LRectF GetRotatedBounds(const LRectF& box, float degrees) const override;

    // The box shape's geometry and the side count.
    bool FollowElementTool(Tool& fresh) override;
    int32_t sides = 0; // handed over by the element
};

// The smallest interior angle (radians, at most pi) of the closed polygon through the points.
float SmallestCornerAngle(const LPointF* points, int count);

// The closed polygon of n sides in the box: vertex i at (cx + rx sin(a i), cy + ry cos(a i)) with
// a = 2 pi / n, so that vertex 0 lies straight below the centre. Nothing for fewer than 3 sides.
void BuildPolygonOutline(LGdipPath& path, const LRectF& box, int32_t sides);
