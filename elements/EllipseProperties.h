#pragma once
// The property record of the bounding-box shapes: the ellipse and the circle keep it as it is, the
// triangle adds its right-angle corner and the polygon its corners and side count.
#include "document/records/EffectStyles.h"
#include "document/records/PaintValue.h"
#include "document/strokes/EraseStroke.h"
#include "foundation/geometry/LGeometry.h"
#include "foundation/memory/LOptionalValue.h"

#include <cstdint>

// Bases: the drop shadow, the bevel size (absent: no bevel), the inner and outer glow, the erase
// strokes. Copies are deep.
class EllipseProperties : public ShadowHolder, public LOptionalValue, public GlowHolder, public EraseMaskList {
public:
    int32_t blendMode = 0;
    PaintValue stroke; // black, alpha 255
    float strokeWidth = 1.0f;
    float rotation = 0.0f; // degrees about the centre of the bounds
    LRectF bounds = {0, 0, 0, 0};
    PaintValue* fill = nullptr; // owned; null = no fill

    EllipseProperties() = default;
    // Every field deeply; a source blend mode of 11 is not taken (the target keeps its own).
    EllipseProperties(const EllipseProperties& other);
    EllipseProperties& operator=(const EllipseProperties& other);
    ~EllipseProperties() override;

    // Fits the erase strokes from the old bounds to the new ones, then stores the bounds.
    void SetBounds(float left, float top, float right, float bottom);
    // Turns the erase strokes by the change of angle about the centre of the bounds, then stores it.
    void SetRotation(float angle);
    // Replaces the fill by a new copy of the paint; null removes the fill.
    void SetFillPaint(const PaintValue* paint);

    float* GetBevel() const { return GetCell(); }
    // No drop shadow, bevel or glow, and blend mode 0.
    bool IsPlain() const { return !shadow && !HasValue() && !first && !second && blendMode == 0; }

private:
    void CopyFrom(const EllipseProperties& other);
};

// How far the record's effects reach beyond its bounds: 0 without a drop shadow, else the shadow's
// margin plus the stroke width; with an outer glow at least twice its size. The inner glow and the
// bevel stay inside.
float ShapeEffectMargin(const EllipseProperties& record);

// The bounds of the ellipse inscribed in the box, without stroke, turned by the angle about the box
// centre unless the angle is 0 within the float epsilon.
LRectF EllipseOutlineBounds(float angle, float left, float top, float right, float bottom);
