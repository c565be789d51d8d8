#pragma once
// The pen stroke's record, shared by the star, the bubble and the poly line: the freehand base, the
// drop shadow and bevel, a stroke paint, width and pen type, the GDI+ line join, dash style and caps,
// and an optional fill.
#include "document/records/EffectStyles.h"
#include "document/records/PaintValue.h"
#include "elements/freehand/FreehandProperties.h"
#include "foundation/memory/LOptionalValue.h"

#include <cstdint>

// Pen types: the stroke kind handed to the drawing target.
enum : int32_t { kPenPlain = 0, kPenCalligraphy1 = 1, kPenCalligraphy2 = 2, kPenShapeOutline = 11 };

class PenProperties : public FreehandProperties, public ShadowHolder, public LOptionalValue {
public:
    int32_t blendMode = 0;
    int32_t penType = kPenPlain;
    float width = 2.0f;
    PaintValue stroke = PaintValue::FromRgba(255, 255, 255, 255);
    int32_t lineJoin = 2;       // 0 miter, 1 bevel, 2 round
    int32_t lineStyle = 0;      // GDI+ dash style; drawn only for pen type 11
    int32_t lineCaps = 2;       // both ends: 0 flat, 1 square, 2 round
    PaintValue* fill = nullptr; // owned; null = not filled
    uint8_t fillClip = 1;       // the fill stops under a translucent stroke

    PenProperties() = default;
    // Every field deeply; a source blend mode of 11 is not taken (the target keeps its own).
    PenProperties(const PenProperties& other);
    PenProperties& operator=(const PenProperties& other);
    ~PenProperties() override;

    void SetStrokePaint(const PaintValue& paint) { stroke = paint; }
    // Replaces the fill by a new copy of the paint; null removes the fill.
    void SetFillPaint(const PaintValue* paint);
    // How far the effects reach beyond the stroke's outline: the shadow's margin, at least half the
    // width with a bevel, at least twice the outer glow's size.
    float GetEffectMargin() const;
    float* GetBevel() const { return GetCell(); }

private:
    void CopyOwn(const PenProperties& other);
};
