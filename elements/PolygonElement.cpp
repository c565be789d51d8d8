#include "elements/PolygonElement.h"

#include "document/drawing/DrawingRecords.h"
#include "document/paths/EditablePath.h"
#include "document/paths/PathPoint.h"
#include "document/paths/PolygonGeometry.h"

#include <new>

namespace {

enum : uint16_t { kTagPolygonSides = 2012 };

// The corners as one closed polyline.
void AddCornerOutline(LGdipPath& path, const LArray<LPointF>& corners)
{
    path.AddLines(corners.items, static_cast<int>(corners.count));
    path.CloseFigure();
}

} // namespace

PolygonElement::PolygonElement(const PolygonProperties& record) : BoxShapeElement(record)
{
    SetName(L"Polygon");
}

const wchar_t* PolygonElement::GetTypeKey() const
{
    return kPolygonTypeKey;
}

Element* PolygonElement::Clone() const
{
    return new (std::nothrow) PolygonElement(GetProperties());
}

Tool* PolygonElement::CreateEditTool()
{
    const PolygonProperties record = GetProperties();
    auto* tool = new (std::nothrow) PolygonEditTool(static_cast<int32_t>(RoundFloat(record.strokeWidth + 5.0f)));
    if (!tool)
        return nullptr;
    tool->AttachToElement(this);
    const LRectF& b = record.bounds;
    tool->SetBox(b.left, b.top, b.right, b.bottom, true);
    tool->sides = record.sides;
    tool->SetAngle(record.rotation);
    tool->group = group;
    tool->SetOutlineMargin(ShapeEffectMargin(record), record.strokeWidth);
    return tool;
}

void PolygonElement::HandOverToTool(BoxShapeEditTool& tool, const PolygonProperties& record) const
{
    if (auto* polygon = dynamic_cast<PolygonEditTool*>(&tool))
        polygon->sides = record.sides;
}

void PolygonElement::ApplyKindStyle(PolygonProperties& record, const PolygonProperties& style) const
{
    if (style.sides >= 3)
        record.SetSideCount(style.sides);
}

void PolygonElement::AddBoundsOutline(LGdipPath& path, const PolygonProperties& record) const
{
    AddRectangleOutline(path, record.bounds, 0.0f);
}

EditablePath* PolygonElement::ConvertToPath(int32_t canvasWidth, int32_t canvasHeight, float* strokeWidth,
                                            uint32_t* strokeColour) const
{
    const PolygonProperties record = GetProperties();
    if (strokeWidth)
        *strokeWidth = record.strokeWidth;
    if (strokeColour)
        *strokeColour = record.stroke.colour;
    const uint32_t n = record.corners.count;
    if (n == 0)
        return nullptr;
    // The outline ends at the first corner; no closing anchor is added besides.
    LGdipPath outline;
    outline.AddLines(record.corners.items, static_cast<int>(n));
    outline.AddLineBetween(record.corners[n - 1], record.corners[0]);
    if (record.rotation != 0.0f)
        RotatePathAbout(outline, record.rotation, Centre(record.bounds).x, Centre(record.bounds).y);
    auto* path = new (std::nothrow) EditablePath(static_cast<uint32_t>(canvasWidth > 0 ? canvasWidth : 0),
                                                 static_cast<uint32_t>(canvasHeight > 0 ? canvasHeight : 0));
    if (!path)
        return nullptr;
    for (LGdipPathIterator walk(&outline); !walk.AtEnd(); walk.Next()) {
        const int type = walk.GetSegmentType();
        const int count = type == LGdipPathIterator::TypeBezier                                         ? 3
                          : type == LGdipPathIterator::TypeStart || type == LGdipPathIterator::TypeLine ? 1
                                                                                                        : 0;
        for (int i = 0; i < count; ++i) {
            if (PathPoint* anchor = PathPoint::NewAt(walk.CurrentPoints()[i]))
                path->AddPoint(anchor, false, false);
        }
    }
    return path;
}

void PolygonElement::FillStyledPath(StyledPath* styled) const
{
    if (!styled)
        return;
    const PolygonProperties record = GetProperties();
    styled->strokeWidth = record.strokeWidth;
    styled->stroke = record.stroke;
    DeletePaintValue(styled->fill);
    styled->fill = record.fill ? new (std::nothrow) PaintValue(*record.fill) : nullptr;
    if (record.corners.count == 0)
        return;
    AddCornerOutline(styled->outline, record.corners);
    LArray<LPointF> inset;
    if (InsetPolygonCorners(record.corners, record.strokeWidth, inset)) {
        if (auto* area = new (std::nothrow) LGdipPath()) {
            AddCornerOutline(*area, inset);
            delete styled->fillOutline;
            styled->fillOutline = area;
        }
    }
    styled->bounds = record.bounds;
    styled->rotation = record.rotation;
}

int PolygonElement::DrawPart(ShapePart part, DrawTarget* target, int* result, LTaskContext* step, ShapeDrawing& drawing)
{
    PolygonProperties& record = drawing.record;
    LRectF box = drawing.box;
    LArray<LPointF> points;
    if (!points.SetCount(record.corners.count))
        return *result = kDrawNotDrawn;
    for (uint32_t i = 0; i < points.count; ++i)
        points[i] = {record.corners[i].x + drawing.shift.x, record.corners[i].y + drawing.shift.y};
    switch (part) {
    case ShapePart::Shadow:
        return target->CastPolygonShadow(result, step, points.items, points.count, &box, record.strokeWidth,
                                         record.fill != nullptr, record.shadow);
    case ShapePart::Shape:
        return record.fill ? target->FillPolygon(result, step, &drawing.fill, points.items, points.count)
                           : target->StrokePolygon(result, step, &drawing.fill, points.items, points.count);
    case ShapePart::Bevel: {
        PaintValue stroke = record.stroke;
        return record.fill ? target->BevelFilledPolygon(result, step, record.strokeWidth, &stroke, record.fill,
                                                        points.items, points.count, &box, record.GetBevel())
                           : target->BevelPolygon(result, step, record.strokeWidth, &stroke, points.items, points.count,
                                                  &box, record.GetBevel());
    }
    }
    return *result = kDrawNotDrawn;
}

void PolygonElement::WriteKindValue(ChunkWriter& writer, const PolygonProperties& record) const
{
    writer.WriteInt32(kTagPolygonSides, record.sides);
}

bool PolygonElement::ReadKindValue(ChunkHeader& chunk, PolygonProperties& record) const
{
    if (chunk.tag != kTagPolygonSides)
        return false;
    // Fewer than 3 sides are passed over; above 10 SetSideCount refuses them.
    int32_t sides = 0;
    if (chunk.ReadInt(sides) && sides >= 3)
        record.SetSideCount(sides);
    return true;
}

StyledPath* BuildPolygonStylePreview(PolygonProperties& record)
{
    record.SetBounds(0, 0, 100, 100);
    if (record.corners.count == 0)
        return nullptr;
    auto* styled = new (std::nothrow) StyledPath();
    if (!styled)
        return nullptr;
    AddCornerOutline(styled->outline, record.corners);
    styled->bounds = record.bounds;
    styled->strokeWidth = record.strokeWidth;
    styled->stroke = record.stroke;
    styled->fill = record.fill ? new (std::nothrow) PaintValue(*record.fill) : nullptr;
    return styled;
}
