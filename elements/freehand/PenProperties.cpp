#include "elements/freehand/PenProperties.h"

#include "document/records/ShadowMargin.h"
#include "elements/RectangleProperties.h"
#include "foundation/geometry/LNumeric.h"

#include <new>

PenProperties::PenProperties(const PenProperties& other)
        : FreehandProperties(other), ShadowHolder(other), LOptionalValue(other)
{
    CopyOwn(other);
}

PenProperties& PenProperties::operator=(const PenProperties& other)
{
    if (&other == this)
        return *this;
    FreehandProperties::operator=(other);
    ShadowHolder::CopyFrom(other);
    other.CopyTo(*this);
    CopyOwn(other);
    return *this;
}

PenProperties::~PenProperties()
{
    DeletePaintValue(fill);
}

void PenProperties::CopyOwn(const PenProperties& other)
{
    penType = other.penType;
    width = other.width;
    stroke = other.stroke;
    lineJoin = other.lineJoin;
    lineStyle = other.lineStyle;
    lineCaps = other.lineCaps;
    fillClip = other.fillClip;
    if (other.blendMode != kRefusedBlendMode)
        blendMode = other.blendMode;
    SetFillPaint(other.fill);
}

void PenProperties::SetFillPaint(const PaintValue* paint)
{
    PaintValue* copy = paint ? new (std::nothrow) PaintValue(*paint) : nullptr;
    if (paint && !copy)
        return; // out of memory: the old fill stays
    DeletePaintValue(fill);
    fill = copy;
}

float PenProperties::GetEffectMargin() const
{
    float margin = 0.0f;
    if (shadow) {
        const LRectF box = GetPathBounds(width);
        margin = ShadowMargin(*shadow, width, box.left, box.top, box.right, box.bottom);
    }
    if (HasValue())
        margin = MaxFloat(margin, width / 2.0f);
    if (second)
        margin = MaxFloat(margin, 2.0f * second->size);
    return margin;
}
