#pragma once
// The edit tools of the bounding-box shapes as the elements see them: the box and angle the user
// edits, the handle and outline margins, and what each kind hands over (the circle's kept
// proportions, the triangle's right-angle corner, the polygon's side count). The drawing tools give
// them handles, dragging and drawing on the canvas; the elements create them and take their box and
// angle back.
#include "document/elements/Tool.h"
#include "foundation/geometry/LGeometry.h"

#include <cstdint>

class Element;
class ElementGroup;
class LGdipPath;
class LGraphics;

class BoxShapeEditTool : public Tool {
public:
    ElementGroup* group = nullptr; // the element's group; not owned
    int32_t handleMargin = 0;      // whole units around the handles
    float outlineMargin = 0.0f;    // effect margin plus half the stroke width

    explicit BoxShapeEditTool(int32_t margin) : handleMargin(margin) {}

    // The margin of the selection outline: effect margin plus half the stroke width.
    virtual void SetOutlineMargin(float effectMargin, float strokeWidth)
    {
        outlineMargin = effectMargin + strokeWidth * 0.5f;
    }

    bool IsForElement(const Element* element) const override { return element && element == m_element; }
    int32_t GetKind() const override { return m_typeId; }
    // How far the element's painting reaches beyond its box: the outline margin.
    float GetMargin() const override { return outlineMargin; }

    // Makes the tool edit the element; the tool reports the element's kind from then on.
    void AttachToElement(Element* element);
    Element* GetElement() const { return m_element; }

    // The unrotated box. The remember flag makes it the box a cancelled drag returns to.
    void GetBox(LRectF& out) const { out = m_box; }
    void SetBox(float left, float top, float right, float bottom, bool remember);
    float GetAngle() const { return m_angle; }
    void SetAngle(float degrees) { m_angle = degrees; }

private:
    Element* m_element = nullptr; // not owned
    int32_t m_typeId = 0;
    LRectF m_box = {0, 0, 0, 0};
    LRectF m_remembered = {0, 0, 0, 0};
    float m_angle = 0.0f;
};

class EllipseEditTool : public BoxShapeEditTool {
public:
    // With keepProportions a corner drag keeps the ratio of width and height (the circle).
    EllipseEditTool(bool keepProportions, int32_t margin) : BoxShapeEditTool(margin), keepsProportions(keepProportions)
    {}

    bool keepsProportions;

    // The ellipse in the box as the highlight outline.
    void DrawOutline(LGraphics& graphics, bool highlight) override;
    // The bounds of the ellipse turned by the angle about the box centre.
    LRectF GetRotatedBounds(const LRectF& box, float degrees) const override;
};

class TriangleEditTool : public BoxShapeEditTool {
public:
    explicit TriangleEditTool(int32_t margin) : BoxShapeEditTool(margin) {}

    // Keeps the stroke width as well.
    void SetOutlineMargin(float effectMargin, float width) override;

    int32_t corner = 0; // the right-angle corner the tool draws, handed over by the element
    float strokeWidth = 0.0f;

    // The triangle of the corner layout in the box as the highlight outline.
    void DrawOutline(LGraphics& graphics, bool highlight) override;
    LRectF GetRotatedBounds(const LRectF& box, float degrees) const override;
    // How far the stroked outline of the triangle in the box (turned by the angle about the centre)
    // reaches up and left beyond it: the stroke bounds' top-left corner less the inset (the margin less
    // half the stroke width, 0 when the margin is not positive).
    void GetStrokeOvershoot(const LRectF& box, float degrees, float* dx, float* dy) const override;
};

class PolygonEditTool : public BoxShapeEditTool {
public:
    explicit PolygonEditTool(int32_t margin) : BoxShapeEditTool(margin) {}

    int32_t sides = 0; // handed over by the element

    // The polygon of the side count in the box as the highlight outline.
    void DrawOutline(LGraphics& graphics, bool highlight) override;
    LRectF GetRotatedBounds(const LRectF& box, float degrees) const override;
};

// The closed polygon of n sides in the box: vertex i at (cx + rx sin(a i), cy + ry cos(a i)) with
// a = 2 pi / n, so that vertex 0 lies straight below the centre. Nothing for fewer than 3 sides.
void BuildPolygonOutline(LGdipPath& path, const LRectF& box, int32_t sides);
