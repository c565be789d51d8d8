#include "elements/RectangleElement.h"

#include "elements/paths/ShapeEditTool.h"

#include "document/drawing/DrawingRecords.h"
#include "elements/ElementRecordTags.h"
#include "foundation/settings/BlendModeFeature.h"
#include "document/paths/EditablePath.h"
#include "document/paths/RectangleGeometry.h"
#include "foundation/geometry/LNumeric.h"
#include "graphics/LGdipPath.h"
#include "graphics/LPenStyle.h"

#include <new>

namespace {

LPointF Centre(const LRectF& box)
{
    return LPointF{(box.left + box.right) / 2.0f, (box.top + box.bottom) / 2.0f};
}

// A fill that shows: a gradient, a pattern or a colour that is not fully transparent.
bool IsVisibleFill(const PaintValue& fill)
{
    return fill.gradient || fill.pattern || fill.alpha > 0;
}

void MoveBounds(RectangleProperties& record, float dx, float dy)
{
    const LRectF& b = record.bounds;
    record.SetBounds(b.left + dx, b.top + dy, b.right + dx, b.bottom + dy);
}

} // namespace

RectangleElement::RectangleElement(const RectangleProperties& record) : PropertyElement(record)
{
    SetName(L"Rectangle");
}

RoundedRectangleElement::RoundedRectangleElement(const RectangleProperties& record) : RectangleElement(record)
{
    SetName(L"Rounded Rectangle");
}

const wchar_t* RectangleElement::GetTypeKey() const
{
    return kRectangleTypeKey;
}

const wchar_t* RoundedRectangleElement::GetTypeKey() const
{
    return kRoundedRectangleTypeKey;
}

Element* RectangleElement::Clone() const
{
    return new (std::nothrow) RectangleElement(GetProperties());
}

Element* RoundedRectangleElement::Clone() const
{
    return new (std::nothrow) RoundedRectangleElement(GetProperties());
}

void RectangleElement::MoveBy(float dx, float dy, float, float, UndoActionGroup* container)
{
    RectangleProperties record = GetProperties();
    MoveBounds(record, -dx, -dy);
    SetProperties(record, container != nullptr, container);
}

void RectangleElement::ScaleBy(float sx, float sy, bool addUndo)
{
    RectangleProperties record = GetProperties();
    const LRectF b = record.bounds;
    const float left = b.left * sx;
    const float top = b.top * sy;
    record.SetBounds(left, top, left + b.Width() * sx, top + b.Height() * sy);
    record.strokeWidth = ClampFloat(record.strokeWidth * (sx + sy) / 2.0f, kMinStrokeWidth, kMaxStrokeWidth);
    SetProperties(record, addUndo, nullptr);
}

void RectangleElement::SetPosition(float x, float y, bool relative, bool addUndo)
{
    RectangleProperties record = GetProperties();
    if (relative)
        MoveBounds(record, x, y);
    else
        MoveBounds(record, x - record.bounds.left, y - record.bounds.top);
    SetProperties(record, addUndo, nullptr);
}

LRectF& RectangleElement::GetBounds(LRectF& out) const
{
    const RectangleProperties record = GetProperties();
    LGdipPath path;
    AddRectangleOutline(path, record.bounds, 0.0f);
    if (record.rotation != 0.0f) {
        const LPointF centre = Centre(record.bounds);
        RotatePathAbout(path, record.rotation, centre.x, centre.y);
    }
    path.GetStrokeBounds(nullptr, record.strokeWidth, out);
    if (!record.IsPlain())
        out.Inflate(record.GetEffectMargin());
    return out;
}

EditablePath* RectangleElement::ConvertToPath(int32_t canvasWidth, int32_t canvasHeight, float* strokeWidth,
                                              uint32_t* strokeColour) const
{
    const RectangleProperties record = GetProperties();
    LGdipPath path;
    AddRectangleOutline(path, record.bounds, record.cornerRadius);
    if (record.rotation != 0.0f) {
        const LPointF centre = Centre(record.bounds);
        RotatePathAbout(path, record.rotation, centre.x, centre.y);
    }
    if (strokeWidth)
        *strokeWidth = record.strokeWidth;
    if (strokeColour)
        *strokeColour = record.stroke.colour;
    return EditablePathFromGdipPath(path, static_cast<uint32_t>(canvasWidth > 0 ? canvasWidth : 0),
                                    static_cast<uint32_t>(canvasHeight > 0 ? canvasHeight : 0));
}

bool RectangleElement::IsPlain() const
{
    return GetProperties().IsPlain();
}

void RectangleElement::FillStyledPath(StyledPath* styled) const
{
    if (!styled)
        return;
    const RectangleProperties record = GetProperties();
    styled->strokeWidth = record.strokeWidth;
    styled->stroke = record.stroke;
    DeletePaintValue(styled->fill);
    styled->fill = record.fill ? new (std::nothrow) PaintValue(*record.fill) : nullptr;
    styled->cornerRadius = record.cornerRadius;
    styled->rotation = record.rotation;
    styled->bounds = record.bounds;

    const LRectF& box = record.bounds;
    const float radius = EffectiveCornerRadius(box, record.cornerRadius);
    AddRectangleOutline(styled->outline, box, record.cornerRadius);
    if (radius > 0.0f) {
        if (!styled->penStyle)
            styled->penStyle = new (std::nothrow) LPenStyle();
        if (styled->penStyle) {
            styled->penStyle->endCap = LPenStyle::CapRound;
            styled->penStyle->lineJoin = LPenStyle::JoinRound;
        }
    }
    if (!record.fill)
        return;

    // The fill stops under a translucent stroke so that it does not show through it.
    const float half = record.strokeWidth / 2.0f;
    const bool opaqueStroke = !record.stroke.HasTransparency();
    auto* area = new (std::nothrow) LGdipPath();
    if (!area)
        return;
    if (radius > 0.0f && IsVisibleFill(*record.fill)) {
        const float inset = opaqueStroke ? 0.0f : half - 0.25f;
        const LRectF inner = {box.left + inset, box.top + inset, box.right - inset, box.bottom - inset};
        if (!inner.IsEmpty())
            area->AddRoundedRect(inner.left, inner.top, inner.Width(), inner.Height(), MaxFloat(0.0f, radius - inset));
    } else {
        const float inset = opaqueStroke ? 0.0f : half;
        const float l = box.left + inset, t = box.top + inset, r = box.right - inset, b = box.bottom - inset;
        const LPointF corners[6] = {{l, t}, {r, t}, {r, b}, {l, b}, {l, t}, {r, t}};
        area->AddLines(corners, 6);
        area->CloseFigure();
    }
    delete styled->fillOutline;
    styled->fillOutline = area;
}

void RectangleElement::GetEffects(ShadowHolder& shadow, LOptionalValue& bevel, GlowHolder& glows) const
{
    const RectangleProperties record = GetProperties();
    shadow.Set(record.shadow);
    static_cast<const LOptionalValue&>(record).CopyTo(bevel);
    glows.SetFirst(record.first);
    glows.SetSecond(record.second);
}

int32_t RectangleElement::GetBlendMode() const
{
    return GetProperties().blendMode;
}

bool RectangleElement::SetBlendMode(int32_t mode, bool addUndo, UndoActionGroup* container)
{
    if (mode == kRefusedBlendMode)
        return false;
    RectangleProperties record = GetProperties();
    record.blendMode = mode;
    SetProperties(record, addUndo, container);
    return true;
}

void RectangleElement::ApplyStyleFrom(const RectangleProperties& style, bool addUndo, UndoActionGroup* container)
{
    RectangleProperties record = GetProperties();
    record.stroke = style.stroke;
    record.strokeWidth = style.strokeWidth;
    record.cornerRadius = style.cornerRadius;
    if (!style.bounds.IsEmpty())
        record.SetBounds(style.bounds.left, style.bounds.top, style.bounds.right, style.bounds.bottom);
    record.SetFillPaint(style.fill);
    record.ShadowHolder::Set(style.shadow);
    static_cast<const LOptionalValue&>(style).CopyTo(record);
    record.SetFirst(style.first);
    record.SetSecond(style.second);
    if (IsFeatureFuwdOn() && style.blendMode != kRefusedBlendMode)
        record.blendMode = style.blendMode;
    SetProperties(record, addUndo, container);
}

bool RectangleElement::ApplyEditedBox(const LRectF& box, float angle, bool addUndo, UndoActionGroup* container)
{
    RectangleProperties record = GetProperties();
    if (box.Equals(record.bounds) && angle == record.rotation)
        return false;
    record.SetBounds(box.left, box.top, box.right, box.bottom);
    record.SetRotation(angle);
    SetProperties(record, addUndo, container);
    return true;
}

void RectangleElement::FitToCanvas(UndoActionGroup* undoTarget, float a, float b, float c, float d, float e, float f,
                                   float g, float h)
{
    RectangleProperties record = GetProperties();
    // A canvas box without area gives no scale: the rectangle stays as it is.
    if (!record.background || g == e || h == f)
        return;
    const float kx = (c - a) / (g - e);
    const float ky = (d - b) / (h - f);
    LRectF box = record.bounds;
    box.right = box.left + box.Width() * kx;
    box.bottom = box.top + box.Height() * ky;
    box.Offset(box.left * kx - box.left, box.top * ky - box.top);
    record.SetBounds(box.left, box.top, box.right, box.bottom);
    SetProperties(record, undoTarget != nullptr, undoTarget);
}

bool RectangleElement::IsCanvasBackground() const
{
    return GetProperties().background != 0;
}

bool RectangleElement::HoldsRasterPicture() const
{
    const RectangleProperties record = GetProperties();
    return record.fill && record.fill->IsPattern();
}

PaintValue* RectangleElement::CopyBackgroundFill() const
{
    const RectangleProperties record = GetProperties();
    if (!record.fill)
        return nullptr;
    return new (std::nothrow) PaintValue(*record.fill);
}

StyledPath* BuildRectangleStylePreview(const RectangleProperties& record)
{
    auto* styled = new (std::nothrow) StyledPath();
    if (!styled)
        return nullptr;
    const LRectF box = {0, 0, 100, 100};
    AddRectangleOutline(styled->outline, box, record.cornerRadius);
    styled->bounds = box;
    styled->strokeWidth = record.strokeWidth;
    styled->stroke = record.stroke;
    styled->cornerRadius = record.cornerRadius;
    styled->fill = record.fill ? new (std::nothrow) PaintValue(*record.fill) : nullptr;
    return styled;
}

Tool* RectangleElement::CreateEditTool()
{
    const RectangleProperties record = GetProperties();
    auto* tool = new (std::nothrow)
            ShapeEditTool(this, false, static_cast<int32_t>(RoundFloat(record.strokeWidth)), false, 0);
    if (!tool)
        return nullptr;
    tool->AttachRenderCache(&cacheHandle, true, true);
    tool->SetBounds(record.bounds, true);
    tool->SetRotation(record.rotation);
    tool->group = group;
    tool->roundedRectangle = GetTypeKey() == kRoundedRectangleTypeKey ? 1 : 0;
    tool->noPreviewFlag = record.background;
    tool->SetMarginX(record.GetEffectMargin(), record.strokeWidth);
    return tool;
}

bool RectangleElement::ApplyEditTool(Tool* tool, bool addUndo, UndoActionGroup* container)
{
    auto* edit = dynamic_cast<ShapeEditTool*>(tool);
    if (!edit || !edit->IsForElement(this))
        return false;
    if (!ApplyEditedBox(edit->GetBounds(), edit->GetRotation(), addUndo, container))
        return false;
    // The shadow's reach depends on the box: the tool's margin follows it.
    const RectangleProperties record = GetProperties();
    edit->SetMarginX(record.GetEffectMargin(), record.strokeWidth);
    return true;
}
