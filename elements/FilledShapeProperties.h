#pragma once
// The record every filled shape shares (rectangles, ellipses, circles, triangles, polygons): blend
// mode, stroke, stroke width, rotation, bounds and fill, with the drop shadow, bevel, glows and erase
// strokes of its bases. A kind's record adds its own values on top.
#include "document/records/EffectStyles.h"
#include "document/records/PaintValue.h"
#include "document/strokes/EraseStroke.h"
#include "foundation/geometry/LGeometry.h"
#include "foundation/memory/LOptionalValue.h"

#include <cstdint>

// The blend mode that records never take over from another record, and elements refuse.
constexpr int32_t kRefusedBlendMode = 11;

// Bases: the drop shadow, the bevel size (absent: no bevel), the inner and outer glow, the erase
// strokes. Copies are deep.
class FilledShapeProperties : public ShadowHolder, public LOptionalValue, public GlowHolder, public EraseMaskList {
public:
    int32_t blendMode = 0;
    PaintValue stroke; // black, alpha 255
    float strokeWidth = 1.0f;
    float rotation = 0.0f; // degrees about the centre of the bounds
    LRectF bounds = {0, 0, 0, 0};
    PaintValue* fill = nullptr; // owned; null = no fill

    FilledShapeProperties() = default;
    // Every field deeply; a source blend mode of 11 is not taken (the target keeps its own).
    FilledShapeProperties(const FilledShapeProperties& other);
    FilledShapeProperties& operator=(const FilledShapeProperties& other);
    ~FilledShapeProperties() override;

    // Fits the erase strokes from the old bounds to the new ones, then stores the bounds.
    void SetBounds(float left, float top, float right, float bottom);
    // Turns the erase strokes by the change of angle about the centre of the bounds, then stores it.
    void SetRotation(float angle);
    // Replaces the fill by a new copy of the paint; null removes the fill.
    void SetFillPaint(const PaintValue* paint);
    // How far the effects reach beyond the bounds: 0 without a drop shadow, else the shadow's margin
    // plus the stroke width; with an outer glow at least twice its size. The inner glow and the bevel
    // stay inside.
    float GetEffectMargin() const;

    float* GetBevel() const { return GetCell(); }
    // No drop shadow, bevel or glow, and blend mode 0.
    bool IsPlain() const { return !shadow && !HasValue() && !first && !second && blendMode == 0; }

private:
    void CopyFrom(const FilledShapeProperties& other);
};

// The record's effect margin (FilledShapeProperties::GetEffectMargin).
inline float ShapeEffectMargin(const FilledShapeProperties& record)
{
    return record.GetEffectMargin();
}
