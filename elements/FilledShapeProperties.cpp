#include "elements/FilledShapeProperties.h"

#include "document/records/ShadowMargin.h"
#include "foundation/geometry/LNumeric.h"

#include <new>

FilledShapeProperties::FilledShapeProperties(const FilledShapeProperties& other)
        : ShadowHolder(other), LOptionalValue(other), GlowHolder(other), EraseMaskList()
{
    EraseMaskList::CopyFrom(other);
    CopyFrom(other);
}

FilledShapeProperties& FilledShapeProperties::operator=(const FilledShapeProperties& other)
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

FilledShapeProperties::~FilledShapeProperties()
{
    DeletePaintValue(fill);
}

void FilledShapeProperties::CopyFrom(const FilledShapeProperties& other)
{
    if (other.blendMode != kRefusedBlendMode)
        blendMode = other.blendMode;
    stroke = other.stroke;
    strokeWidth = other.strokeWidth;
    rotation = other.rotation;
    bounds = other.bounds;
    SetFillPaint(other.fill);
}

void FilledShapeProperties::SetBounds(float left, float top, float right, float bottom)
{
    const LRectF newBounds = {left, top, right, bottom};
    FitToBounds(bounds, newBounds, strokeWidth);
    bounds = newBounds;
}

void FilledShapeProperties::SetRotation(float angle)
{
    Rotate(angle - rotation, (bounds.left + bounds.right) / 2.0f, (bounds.top + bounds.bottom) / 2.0f);
    rotation = angle;
}

void FilledShapeProperties::SetFillPaint(const PaintValue* paint)
{
    PaintValue* copy = paint ? new (std::nothrow) PaintValue(*paint) : nullptr;
    if (paint && !copy)
        return; // out of memory: the old fill stays
    DeletePaintValue(fill);
    fill = copy;
}

float FilledShapeProperties::GetEffectMargin() const
{
    float margin = 0.0f;
    if (shadow)
        margin = strokeWidth + ShadowMargin(*shadow, strokeWidth, bounds.left, bounds.top, bounds.right, bounds.bottom);
    if (second)
        margin = MaxFloat(2.0f * second->size, margin);
    return margin;
}
