#include "elements/brushes/CustomBrushProperties.h"

#include "document/records/ShadowMargin.h"
#include "foundation/geometry/LNumeric.h"

CustomBrushProperties::CustomBrushProperties(const CustomBrushProperties& other)
        : FreehandProperties(other), ShadowHolder(other), LOptionalValue(other), style(other.style),
          presetIndex(other.presetIndex)
{}

CustomBrushProperties& CustomBrushProperties::operator=(const CustomBrushProperties& other)
{
    if (&other == this)
        return *this;
    FreehandProperties::operator=(other);
    ShadowHolder::CopyFrom(other);
    other.CopyTo(*this);
    style = other.style;
    presetIndex = other.presetIndex;
    return *this;
}

float CustomBrushProperties::GetEffectMargin() const
{
    const float width = GetStampWidth();
    float margin = 0.0f;
    if (shadow) {
        const LRectF box = GetPathBounds(width);
        margin = ShadowMargin(*shadow, width, box.left, box.top, box.right, box.bottom) + width;
    }
    if (second)
        margin = MaxFloat(margin, 2.0f * second->size);
    return margin;
}
