#include "elements/EllipseProperties.h"

#include "document/paths/RectangleGeometry.h"
#include "document/records/ShadowMargin.h"
#include "elements/RectangleProperties.h"
#include "foundation/geometry/LNumeric.h"
#include "graphics/LGdipPath.h"

#include <new>

EllipseProperties::EllipseProperties(const EllipseProperties& other)
        : ShadowHolder(other), LOptionalValue(other), GlowHolder(other), EraseMaskList()
{
    EraseMaskList::CopyFrom(other);
    CopyFrom(other);
}

EllipseProperties& EllipseProperties::operator=(const EllipseProperties& other)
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

EllipseProperties::~EllipseProperties()
{
    DeletePaintValue(fill);
}

void EllipseProperties::CopyFrom(const EllipseProperties& other)
{
    if (other.blendMode != kRefusedBlendMode)
        blendMode = other.blendMode;
    stroke = other.stroke;
    strokeWidth = other.strokeWidth;
    rotation = other.rotation;
    bounds = other.bounds;
    SetFillPaint(other.fill);
}

void EllipseProperties::SetBounds(float left, float top, float right, float bottom)
{
    const LRectF newBounds = {left, top, right, bottom};
    FitToBounds(bounds, newBounds, strokeWidth);
    bounds = newBounds;
}

void EllipseProperties::SetRotation(float angle)
{
    Rotate(angle - rotation, (bounds.left + bounds.right) / 2.0f, (bounds.top + bounds.bottom) / 2.0f);
    rotation = angle;
}

void EllipseProperties::SetFillPaint(const PaintValue* paint)
{
    PaintValue* copy = paint ? new (std::nothrow) PaintValue(*paint) : nullptr;
    if (paint && !copy)
        return; // out of memory: the old fill stays
    DeletePaintValue(fill);
    fill = copy;
}

float ShapeEffectMargin(const EllipseProperties& record)
{
    float margin = 0.0f;
    if (record.shadow) {
        const LRectF& b = record.bounds;
        margin =
                record.strokeWidth + ShadowMargin(*record.shadow, record.strokeWidth, b.left, b.top, b.right, b.bottom);
    }
    if (record.second)
        margin = MaxFloat(2.0f * record.second->size, margin);
    return margin;
}

LRectF EllipseOutlineBounds(float angle, float left, float top, float right, float bottom)
{
    LGdipPath path;
    const float cx = (left + right) / 2.0f, cy = (top + bottom) / 2.0f;
    path.AddEllipse(cx, cy, (right - left) / 2.0f, (bottom - top) / 2.0f);
    if (!FloatsEqual(angle, 0.0f))
        RotatePathAbout(path, angle, cx, cy);
    LRectF out{};
    path.GetBoundsRect(out);
    return out;
}
