#include "targets/ShapeDrawTarget.h"

namespace {

DrawnShape PolygonShape(DrawnShape::Slot slot, LPointF* points, uint32_t count)
{
    DrawnShape shape;
    shape.kind = DrawnShape::Kind::Polygon;
    shape.slot = slot;
    shape.points = points;
    shape.count = count;
    return shape;
}

DrawnShape EllipseShape(DrawnShape::Slot slot, LRectF* bounds)
{
    DrawnShape shape;
    shape.kind = DrawnShape::Kind::Ellipse;
    shape.slot = slot;
    shape.bounds = bounds;
    return shape;
}

// A rectangle's values all come from its record.
DrawnShape RectShape(DrawnShape::Slot slot, RectRecord* record)
{
    DrawnShape shape;
    shape.kind = DrawnShape::Kind::Rect;
    shape.slot = slot;
    shape.record = record;
    shape.rect = record;
    if (record) {
        shape.bounds = &record->bounds;
        shape.cornerRadius = record->cornerRadius;
        shape.strokeWidth = record->strokeWidth;
        shape.filled = record->fill != nullptr;
        shape.shadow = record->shadow;
        shape.stroke = &record->stroke;
        shape.fill = slot == DrawnShape::Slot::FilledBevel ? record->fill : nullptr;
        shape.bevelSize = record->bevel;
    }
    return shape;
}

} // namespace

int DrawnShape::DrawOn(DrawTarget& target, int* status, LTaskContext* task) const
{
    switch (kind) {
    case Kind::Polygon:
        switch (slot) {
        case Slot::Stroke:
            return target.StrokePolygon(status, task, record, points, count);
        case Slot::Fill:
            return target.FillPolygon(status, task, record, points, count);
        case Slot::Shadow:
            return target.CastPolygonShadow(status, task, points, count, bounds, strokeWidth, filled, shadow);
        case Slot::Bevel:
            return target.BevelPolygon(status, task, strokeWidth, stroke, points, count, bounds, bevelSize);
        case Slot::FilledBevel:
            return target.BevelFilledPolygon(status, task, strokeWidth, stroke, fill, points, count, bounds, bevelSize);
        }
        break;
    case Kind::Ellipse:
        switch (slot) {
        case Slot::Stroke:
            return target.StrokeEllipse(status, task, record);
        case Slot::Fill:
            return target.FillEllipse(status, task, record);
        case Slot::Shadow:
            return target.CastEllipseShadow(status, task, bounds, strokeWidth, filled, shadow);
        case Slot::Bevel:
            return target.BevelEllipse(status, task, strokeWidth, stroke, bounds, bevelSize);
        case Slot::FilledBevel:
            return target.BevelFilledEllipse(status, task, strokeWidth, stroke, fill, bounds, bevelSize);
        }
        break;
    case Kind::Rect:
        switch (slot) {
        case Slot::Stroke:
            return target.StrokeRect(status, task, rect);
        case Slot::Fill:
            return target.FillRect(status, task, rect);
        case Slot::Shadow:
            return target.CastRectShadow(status, task, rect);
        case Slot::Bevel:
            return target.BevelRect(status, task, rect);
        case Slot::FilledBevel:
            return target.BevelFilledRect(status, task, rect);
        }
        break;
    }
    return *status = kDrawNotDrawn;
}

int ShapeDrawTarget::StrokePolygon(int* status, LTaskContext* task, FillRecord* record, LPointF* points, uint32_t count)
{
    DrawnShape shape = PolygonShape(DrawnShape::Slot::Stroke, points, count);
    shape.record = record;
    return StrokeShape(status, task, shape);
}

int ShapeDrawTarget::FillPolygon(int* status, LTaskContext* task, FillRecord* record, LPointF* points, uint32_t count)
{
    DrawnShape shape = PolygonShape(DrawnShape::Slot::Fill, points, count);
    shape.record = record;
    return FillShape(status, task, shape);
}

int ShapeDrawTarget::CastPolygonShadow(int* status, LTaskContext* task, LPointF* points, uint32_t count, LRectF* bounds,
                                       float strokeWidth, bool filled, ShadowStyle* shadow)
{
    DrawnShape shape = PolygonShape(DrawnShape::Slot::Shadow, points, count);
    shape.bounds = bounds;
    shape.strokeWidth = strokeWidth;
    shape.filled = filled;
    shape.shadow = shadow;
    return CastShapeShadow(status, task, shape);
}

int ShapeDrawTarget::BevelPolygon(int* status, LTaskContext* task, float strokeWidth, PaintValue* stroke,
                                  LPointF* points, uint32_t count, LRectF* bounds, float* bevelSize)
{
    DrawnShape shape = PolygonShape(DrawnShape::Slot::Bevel, points, count);
    shape.bounds = bounds;
    shape.strokeWidth = strokeWidth;
    shape.stroke = stroke;
    shape.bevelSize = bevelSize;
    return BevelShape(status, task, shape);
}

int ShapeDrawTarget::BevelFilledPolygon(int* status, LTaskContext* task, float strokeWidth, PaintValue* stroke,
                                        PaintValue* fill, LPointF* points, uint32_t count, LRectF* bounds,
                                        float* bevelSize)
{
    DrawnShape shape = PolygonShape(DrawnShape::Slot::FilledBevel, points, count);
    shape.bounds = bounds;
    shape.strokeWidth = strokeWidth;
    shape.stroke = stroke;
    shape.fill = fill;
    shape.bevelSize = bevelSize;
    return BevelShape(status, task, shape);
}

int ShapeDrawTarget::StrokeEllipse(int* status, LTaskContext* task, FillRecord* record)
{
    DrawnShape shape = EllipseShape(DrawnShape::Slot::Stroke, record ? &record->bounds : nullptr);
    shape.record = record;
    return StrokeShape(status, task, shape);
}

int ShapeDrawTarget::FillEllipse(int* status, LTaskContext* task, FillRecord* record)
{
    DrawnShape shape = EllipseShape(DrawnShape::Slot::Fill, record ? &record->bounds : nullptr);
    shape.record = record;
    return FillShape(status, task, shape);
}

int ShapeDrawTarget::CastEllipseShadow(int* status, LTaskContext* task, LRectF* bounds, float strokeWidth, bool filled,
                                       ShadowStyle* shadow)
{
    DrawnShape shape = EllipseShape(DrawnShape::Slot::Shadow, bounds);
    shape.strokeWidth = strokeWidth;
    shape.filled = filled;
    shape.shadow = shadow;
    return CastShapeShadow(status, task, shape);
}

int ShapeDrawTarget::BevelEllipse(int* status, LTaskContext* task, float strokeWidth, PaintValue* stroke,
                                  LRectF* bounds, float* bevelSize)
{
    DrawnShape shape = EllipseShape(DrawnShape::Slot::Bevel, bounds);
    shape.strokeWidth = strokeWidth;
    shape.stroke = stroke;
    shape.bevelSize = bevelSize;
    return BevelShape(status, task, shape);
}

int ShapeDrawTarget::BevelFilledEllipse(int* status, LTaskContext* task, float strokeWidth, PaintValue* stroke,
                                        PaintValue* fill, LRectF* bounds, float* bevelSize)
{
    DrawnShape shape = EllipseShape(DrawnShape::Slot::FilledBevel, bounds);
    shape.strokeWidth = strokeWidth;
    shape.stroke = stroke;
    shape.fill = fill;
    shape.bevelSize = bevelSize;
    return BevelShape(status, task, shape);
}

int ShapeDrawTarget::StrokeRect(int* status, LTaskContext* task, RectRecord* record)
{
    return StrokeShape(status, task, RectShape(DrawnShape::Slot::Stroke, record));
}

int ShapeDrawTarget::FillRect(int* status, LTaskContext* task, RectRecord* record)
{
    return FillShape(status, task, RectShape(DrawnShape::Slot::Fill, record));
}

int ShapeDrawTarget::CastRectShadow(int* status, LTaskContext* task, RectRecord* record)
{
    return CastShapeShadow(status, task, RectShape(DrawnShape::Slot::Shadow, record));
}

int ShapeDrawTarget::BevelRect(int* status, LTaskContext* task, RectRecord* record)
{
    return BevelShape(status, task, RectShape(DrawnShape::Slot::Bevel, record));
}

int ShapeDrawTarget::BevelFilledRect(int* status, LTaskContext* task, RectRecord* record)
{
    return BevelShape(status, task, RectShape(DrawnShape::Slot::FilledBevel, record));
}
