#include "elements/EllipseElement.h"

#include "document/drawing/DrawingRecords.h"
#include "document/paths/EditablePath.h"
#include "document/paths/PathPoint.h"

#include <new>

namespace {

void AddEllipseOutline(LGdipPath& path, const LRectF& box)
{
    path.AddEllipse((box.left + box.right) / 2.0f, (box.top + box.bottom) / 2.0f, box.Width() / 2.0f,
                    box.Height() / 2.0f);
    path.CloseFigure();
}

} // namespace

EllipseElement::EllipseElement(const EllipseProperties& record) : BoxShapeElement(record)
{
    SetName(L"Ellipse");
}

CircleElement::CircleElement(const EllipseProperties& record) : EllipseElement(record)
{
    SetName(L"Circle");
}

const wchar_t* EllipseElement::GetTypeKey() const
{
    return kEllipseTypeKey;
}

const wchar_t* CircleElement::GetTypeKey() const
{
    return kCircleTypeKey;
}

Element* EllipseElement::Clone() const
{
    return new (std::nothrow) EllipseElement(GetProperties());
}

Element* CircleElement::Clone() const
{
    return new (std::nothrow) CircleElement(GetProperties());
}

EllipseEditTool* EllipseElement::MakeEditTool(bool keepProportions)
{
    const EllipseProperties record = GetProperties();
    auto* tool = new (std::nothrow)
            EllipseEditTool(keepProportions, static_cast<int32_t>(RoundFloat(record.strokeWidth / 2.0f)));
    if (!tool)
        return nullptr;
    tool->AttachToElement(this);
    const LRectF& b = record.bounds;
    tool->SetBox(b.left, b.top, b.right, b.bottom, true);
    tool->SetAngle(record.rotation);
    tool->group = group;
    tool->SetOutlineMargin(ShapeEffectMargin(record), record.strokeWidth);
    return tool;
}

Tool* EllipseElement::CreateEditTool()
{
    return MakeEditTool(false);
}

Tool* CircleElement::CreateEditTool()
{
    return MakeEditTool(true);
}

void EllipseElement::AddBoundsOutline(LGdipPath& path, const EllipseProperties& record) const
{
    const LRectF& b = record.bounds;
    path.AddArc(b.left, b.top, b.Width(), b.Height(), 0.0f, 360.0f);
}

EditablePath* EllipseElement::ConvertToPath(int32_t canvasWidth, int32_t canvasHeight, float* strokeWidth,
                                            uint32_t* strokeColour) const
{
    const EllipseProperties record = GetProperties();
    LGdipPath outline;
    AddEllipseOutline(outline, record.bounds);
    const LPointF centre = Centre(record.bounds);
    RotatePathAbout(outline, record.rotation, centre.x, centre.y);

    const uint32_t width = static_cast<uint32_t>(canvasWidth > 0 ? canvasWidth : 0);
    const uint32_t height = static_cast<uint32_t>(canvasHeight > 0 ? canvasHeight : 0);
    EditablePath* path = nullptr;
    PathPoint pending{};
    bool havePending = false;
    LGdipPathIterator walk(&outline);
    for (; !walk.AtEnd(); walk.Next()) {
        const LPointF* points = walk.CurrentPoints();
        const int type = walk.GetSegmentType();
        if (type == LGdipPathIterator::TypeStart) {
            // A later figure replaces the path of an earlier one.
            delete path;
            path = new (std::nothrow) EditablePath(width, height);
            if (!path)
                return nullptr;
            pending.InitAtPoint(points[0]);
            pending.kind = 1;
            havePending = true;
        } else if (type == LGdipPathIterator::TypeBezier && path && havePending) {
            pending.outgoing = points[0];
            if (PathPoint* anchor = PathPoint::NewCopy(pending))
                path->AddPoint(anchor, false, false);
            pending.InitWithHandles(points[2], points[1], points[2]);
        }
    }
    if (!path)
        return nullptr;
    if (havePending) {
        if (PathPoint* anchor = PathPoint::NewCopy(pending))
            path->AddPoint(anchor, false, false);
    }
    if (strokeWidth)
        *strokeWidth = record.strokeWidth;
    if (strokeColour)
        *strokeColour = record.stroke.colour;
    return path;
}

void EllipseElement::FillStyledPath(StyledPath* styled) const
{
    if (!styled)
        return;
    const EllipseProperties record = GetProperties();
    styled->strokeWidth = record.strokeWidth;
    styled->stroke = record.stroke;
    DeletePaintValue(styled->fill);
    styled->fill = record.fill ? new (std::nothrow) PaintValue(*record.fill) : nullptr;
    AddEllipseOutline(styled->outline, record.bounds);
    styled->bounds = record.bounds;
    styled->rotation = record.rotation;
    if (!record.fill)
        return;

    // The fill stops under a translucent stroke; under an opaque one it reaches 2 units into it.
    const float half = record.strokeWidth / 2.0f;
    const float inset = record.stroke.HasTransparency() ? half : MaxFloat(0.0f, half - 2.0f);
    auto* area = new (std::nothrow) LGdipPath();
    if (!area)
        return;
    const LRectF& b = record.bounds;
    area->AddEllipse((b.left + b.right) / 2.0f, (b.top + b.bottom) / 2.0f, b.Width() / 2.0f - inset,
                     b.Height() / 2.0f - inset);
    area->CloseFigure();
    delete styled->fillOutline;
    styled->fillOutline = area;
}

int EllipseElement::DrawPart(ShapePart part, DrawTarget* target, int* result, LTaskContext* step, ShapeDrawing& drawing)
{
    EllipseProperties& record = drawing.record;
    LRectF box = drawing.box;
    switch (part) {
    case ShapePart::Shadow:
        return target->CastEllipseShadow(result, step, &box, record.strokeWidth, record.fill != nullptr, record.shadow);
    case ShapePart::Shape:
        return record.fill ? target->FillEllipse(result, step, &drawing.fill)
                           : target->StrokeEllipse(result, step, &drawing.fill);
    case ShapePart::Bevel: {
        PaintValue stroke = record.stroke;
        return record.fill ? target->BevelFilledEllipse(result, step, record.strokeWidth, &stroke, record.fill, &box,
                                                        record.GetBevel())
                           : target->BevelEllipse(result, step, record.strokeWidth, &stroke, &box, record.GetBevel());
    }
    }
    return *result = kDrawNotDrawn;
}

StyledPath* BuildEllipseStylePreview(const EllipseProperties& record)
{
    auto* styled = new (std::nothrow) StyledPath();
    if (!styled)
        return nullptr;
    styled->outline.AddCircle(50, 50, 50);
    styled->outline.CloseFigure();
    styled->bounds = {0, 0, 100, 100};
    styled->strokeWidth = record.strokeWidth;
    styled->stroke = record.stroke;
    styled->fill = record.fill ? new (std::nothrow) PaintValue(*record.fill) : nullptr;
    return styled;
}
