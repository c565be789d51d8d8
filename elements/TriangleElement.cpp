#include "elements/TriangleElement.h"

#include "document/drawing/DrawingRecords.h"
#include "document/paths/EditablePath.h"
#include "document/paths/PathPoint.h"

#include <new>

namespace {

enum : uint16_t { kTagTriangleCorner = 2020 };

} // namespace

void GetTriangleCorners(const LRectF& box, int32_t corner, LPointF out[3])
{
    const float l = box.left, t = box.top, r = box.right, b = box.bottom;
    switch (corner) {
    case kTriangleBottomLeft:
        out[0] = {l, t}, out[1] = {r, b}, out[2] = {l, b};
        return;
    case kTriangleBottomRight:
        out[0] = {r, t}, out[1] = {r, b}, out[2] = {l, b};
        return;
    case kTriangleTopLeft:
        out[0] = {l, b}, out[1] = {l, t}, out[2] = {r, t};
        return;
    case kTriangleTopRight:
        out[0] = {r, t}, out[1] = {r, b}, out[2] = {l, t};
        return;
    default:
        out[0] = out[1] = out[2] = {0, 0};
        return;
    }
}

void BuildTrianglePath(LGdipPath& path, const LRectF& box, int32_t corner)
{
    path.Reset();
    LPointF corners[3];
    GetTriangleCorners(box, corner, corners);
    path.AddLines(corners, 3);
    path.CloseFigure();
}

int32_t TriangleCornerFromDrag(LPointF start, LPointF end)
{
    const bool down = !(end.y < start.y);
    if (end.x < start.x)
        return down ? kTriangleBottomLeft : kTriangleTopLeft;
    return down ? kTriangleBottomRight : kTriangleTopRight;
}

LRectF TriangleOutlineBounds(float angle, float left, float top, float right, float bottom, int32_t corner)
{
    LGdipPath path;
    BuildTrianglePath(path, {left, top, right, bottom}, corner);
    if (!FloatsEqual(angle, 0.0f))
        RotatePathAbout(path, angle, (left + right) / 2.0f, (top + bottom) / 2.0f);
    LRectF out{};
    path.GetBoundsRect(out);
    return out;
}

TriangleElement::TriangleElement(const TriangleProperties& record) : BoxShapeElement(record)
{
    SetName(L"Triangle");
}

const wchar_t* TriangleElement::GetTypeKey() const
{
    return kTriangleTypeKey;
}

Element* TriangleElement::Clone() const
{
    return new (std::nothrow) TriangleElement(GetProperties());
}

Tool* TriangleElement::CreateEditTool()
{
    const TriangleProperties record = GetProperties();
    auto* tool = new (std::nothrow) TriangleEditTool(static_cast<int32_t>(RoundFloat(record.strokeWidth + 5.0f)));
    if (!tool)
        return nullptr;
    tool->AttachToElement(this);
    const LRectF& b = record.bounds;
    tool->SetBox(b.left, b.top, b.right, b.bottom, true);
    tool->group = group;
    tool->corner = record.corner;
    tool->SetAngle(record.rotation);
    tool->SetOutlineMargin(ShapeEffectMargin(record), record.strokeWidth);
    return tool;
}

void TriangleElement::HandOverToTool(BoxShapeEditTool& tool, const TriangleProperties& record) const
{
    if (auto* triangle = dynamic_cast<TriangleEditTool*>(&tool))
        triangle->corner = record.corner;
}

void TriangleElement::AddBoundsOutline(LGdipPath& path, const TriangleProperties& record) const
{
    BuildTrianglePath(path, record.bounds, record.corner);
}

EditablePath* TriangleElement::ConvertToPath(int32_t canvasWidth, int32_t canvasHeight, float* strokeWidth,
                                             uint32_t* strokeColour) const
{
    const TriangleProperties record = GetProperties();
    if (strokeWidth)
        *strokeWidth = record.strokeWidth;
    if (strokeColour)
        *strokeColour = record.stroke.colour;
    LGdipPath outline;
    BuildTrianglePath(outline, record.bounds, record.corner);
    if (record.rotation != 0.0f)
        RotatePathAbout(outline, record.rotation, Centre(record.bounds).x, Centre(record.bounds).y);
    auto* path = new (std::nothrow) EditablePath(static_cast<uint32_t>(canvasWidth > 0 ? canvasWidth : 0),
                                                 static_cast<uint32_t>(canvasHeight > 0 ? canvasHeight : 0));
    if (!path)
        return nullptr;
    bool haveFirst = false;
    LPointF first = {0, 0};
    for (LGdipPathIterator walk(&outline); !walk.AtEnd(); walk.Next()) {
        const int type = walk.GetSegmentType();
        const int count = type == LGdipPathIterator::TypeBezier                                         ? 3
                          : type == LGdipPathIterator::TypeStart || type == LGdipPathIterator::TypeLine ? 1
                                                                                                        : 0;
        for (int i = 0; i < count; ++i) {
            const LPointF point = walk.CurrentPoints()[i];
            if (!haveFirst)
                first = point, haveFirst = true;
            if (PathPoint* anchor = PathPoint::NewAt(point))
                path->AddPoint(anchor, false, false);
        }
    }
    // The converted outline returns to its start.
    if (haveFirst) {
        if (PathPoint* anchor = PathPoint::NewAt(first))
            path->AddPoint(anchor, false, false);
    }
    return path;
}

void TriangleElement::FillStyledPath(StyledPath* styled) const
{
    if (!styled)
        return;
    const TriangleProperties record = GetProperties();
    styled->strokeWidth = record.strokeWidth;
    styled->stroke = record.stroke;
    BuildTrianglePath(styled->outline, record.bounds, record.corner);
    styled->rotation = record.rotation;
    styled->bounds = record.bounds;
    DeletePaintValue(styled->fill);
    styled->fill = nullptr;
    if (!record.fill)
        return;
    styled->fill = new (std::nothrow) PaintValue(*record.fill);
    auto* area = new (std::nothrow) LGdipPath();
    if (!area)
        return;
    if (record.strokeWidth <= 0.0f || !record.stroke.HasTransparency()) {
        area->Assign(styled->outline);
    } else {
        // Under a translucent stroke the fill covers a box around the triangle except the band the
        // stroke takes: the widened outline, reversed, with the grown box in winding mode.
        LGdipPath band(styled->outline);
        band.Widen(styled->penStyle, MaxFloat(1.0f, record.strokeWidth - 1.0f));
        band.Reverse();
        area->AddPath(band, false);
        LRectF box{};
        area->GetBoundsRect(box);
        box.Inflate(2.0f);
        area->AddRectangle(box.left, box.top, box.Width(), box.Height());
        area->SetWinding(true);
    }
    delete styled->fillOutline;
    styled->fillOutline = area;
}

int TriangleElement::DrawPart(ShapePart part, DrawTarget* target, int* result, LTaskContext* step,
                              ShapeDrawing& drawing)
{
    TriangleProperties& record = drawing.record;
    LRectF box = drawing.box;
    LPointF c[3];
    GetTriangleCorners(box, record.corner, c);
    switch (part) {
    case ShapePart::Shadow:
        return target->CastTriangleShadow(result, step, c[0].x, c[0].y, c[1].x, c[1].y, c[2].x, c[2].y, &box,
                                          record.strokeWidth, record.fill != nullptr, record.shadow);
    case ShapePart::Shape:
        return record.fill ? target->FillTriangle(result, step, c[0].x, c[0].y, c[1].x, c[1].y, c[2].x, c[2].y,
                                                  &drawing.fill)
                           : target->StrokeTriangle(result, step, c[0].x, c[0].y, c[1].x, c[1].y, c[2].x, c[2].y,
                                                    &drawing.fill);
    case ShapePart::Bevel: {
        PaintValue stroke = record.stroke;
        return record.fill
                       ? target->BevelFilledTriangle(result, step, record.strokeWidth, &stroke, record.fill, c[0].x,
                                                     c[0].y, c[1].x, c[1].y, c[2].x, c[2].y, &box, record.GetBevel())
                       : target->BevelTriangle(result, step, record.strokeWidth, &stroke, c[0].x, c[0].y, c[1].x,
                                               c[1].y, c[2].x, c[2].y, &box, record.GetBevel());
    }
    }
    return *result = kDrawNotDrawn;
}

void TriangleElement::WriteKindValue(ChunkWriter& writer, const TriangleProperties& record) const
{
    writer.WriteInt32(kTagTriangleCorner, record.corner);
}

bool TriangleElement::ReadKindValue(ChunkHeader& chunk, TriangleProperties& record) const
{
    if (chunk.tag != kTagTriangleCorner)
        return false;
    // Stored as read: a code outside 0 to 3 draws nothing visible and is written back unchanged.
    int32_t corner = 0;
    if (chunk.ReadInt(corner))
        record.corner = corner;
    return true;
}

StyledPath* BuildTriangleStylePreview(const TriangleProperties& record)
{
    auto* styled = new (std::nothrow) StyledPath();
    if (!styled)
        return nullptr;
    styled->bounds = {0, 0, 100, 100};
    BuildTrianglePath(styled->outline, styled->bounds, record.corner);
    styled->strokeWidth = record.strokeWidth;
    styled->stroke = record.stroke;
    styled->fill = record.fill ? new (std::nothrow) PaintValue(*record.fill) : nullptr;
    return styled;
}
