#pragma once
// The record of a custom-brush stroke: the freehand record with a drop shadow and bevel, the brush's
// style (settings and stamp, shared by reference with its copies) and the brush's place in the option
// panel's brush list.
#include "document/records/EffectStyles.h"
#include "elements/freehand/FreehandProperties.h"
#include "foundation/memory/LOptionalValue.h"
#include "imaging/brush/CustomBrushStyle.h"

#include <cstdint>

class CustomBrushProperties : public FreehandProperties, public ShadowHolder, public LOptionalValue {
public:
    CustomBrushStyle style;
    int32_t presetIndex = 0;

    // Scaling never makes the stroke narrower than 5.
    CustomBrushProperties() { spacingFactor = 5.0f; }
    CustomBrushProperties(const CustomBrushProperties& other);
    CustomBrushProperties& operator=(const CustomBrushProperties& other);
    ~CustomBrushProperties() override = default;

    CustomBrushStyle GetStyle() const { return style; }
    // A brush size: the stamp radius becomes half of it.
    void SetSize(float brushSize) { style.SetSize(brushSize / 2.0f); }
    void SetStampPaint(const StylePaint& paint) { style.SetStampPaint(paint); }
    StylePaint GetSecondPaint() const { return style.GetSecondPaint(); }
    // The stroke's width on the canvas: twice the stamp radius.
    float GetStampWidth() const { return 2.0f * style.size; }
    // 0; with a drop shadow its margin at the stamp width plus that width; with an outer glow at least
    // twice its size.
    float GetEffectMargin() const;
    float* GetBevel() const { return GetCell(); }
};
