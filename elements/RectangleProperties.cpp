#include "elements/RectangleProperties.h"

#include "document/records/ShadowMargin.h"
#include "foundation/geometry/LNumeric.h"

#include <new>

RectangleProperties::RectangleProperties(const RectangleProperties& other)
        : ShadowHolder(other), LOptionalValue(other), GlowHolder(other), EraseMaskList()
{
    EraseMaskList::CopyFrom(other);
    CopyFrom(other);
}

RectangleProperties& RectangleProperties::operator=(const RectangleProperties& other)
{
    if (&other == this)
        return *this;
    ShadowHolder::CopyFrom(other);
    other.CopyTo(*this);
    GlowHolder::CopyFrom(other);
    EraseMaskList::CopyFrom(other);
    CopyFrom(other);
    return *this;
}

RectangleProperties::~RectangleProperties()
{
    DeletePaintValue(fill);
}

void RectangleProperties::CopyFrom(const RectangleProperties& other)
{
    if (other.blendMode != kRefusedBlendMode)
        blendMode = other.blendMode;
    background = other.background;
    stroke = other.stroke;
    cornerRadius = other.cornerRadius;
    strokeWidth = other.strokeWidth;
    rotation = other.rotation;
    bounds = other.bounds;
    SetFillPaint(other.fill);
}

void RectangleProperties::SetBounds(float left, float top, float right, float bottom)
{
    const LRectF newBounds = {left, top, right, bottom};
    FitToBounds(bounds, newBounds, strokeWidth);
    bounds = newBounds;
}

void RectangleProperties::SetRotation(float angle)
{
    Rotate(angle - rotation, (bounds.left + bounds.right) / 2.0f, (bounds.top + bounds.bottom) / 2.0f);
    rotation = angle;
}

void RectangleProperties::SetFillPaint(const PaintValue* paint)
{
    PaintValue* copy = paint ? new (std::nothrow) PaintValue(*paint) : nullptr;
    if (paint && !copy)
        return; // out of memory: the old fill stays
    DeletePaintValue(fill);
    fill = copy;
}

float RectangleProperties::GetEffectMargin() const
{
    float margin = 0.0f;
    if (shadow)
        margin = strokeWidth +
                 ::ShadowMargin(*shadow, strokeWidth, bounds.left, bounds.top, bounds.right, bounds.bottom);
    if (second)
        margin = MaxFloat(2.0f * second->size, margin);
    return margin;
}
