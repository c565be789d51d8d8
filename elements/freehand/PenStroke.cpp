#include "elements/freehand/PenStroke.h"

#include "document/paths/PathPoint.h"
#include "elements/RectangleProperties.h"
#include "foundation/settings/BlendModeFeature.h"

#include <new>

namespace {

bool IsPlainPen(const PenProperties& record)
{
    const bool singleAnchor = record.smoothed && record.smoothed->GetPointCount() == 1;
    const bool pressure = record.smoothed && record.smoothed->pressure;
    return !record.HasValue() && !record.shadow && !record.first && !record.second &&
           (record.penType == kPenPlain || record.penType == kPenShapeOutline) && !pressure && !singleAnchor &&
           record.blendMode == 0;
}

} // namespace

PenStroke::PenStroke(const PenProperties& record) : FreehandElement(record)
{
    SetName(L"Pen Stroke");
}

PenStroke::PenStroke(const PenProperties& record, EditablePath* drawn) : PenStroke(record)
{
    SetStrokePath(drawn, true);
}

StarElement::StarElement(const PenProperties& record) : PenStroke(record)
{
    SetName(L"Star Element");
}

BubbleElement::BubbleElement(const PenProperties& record) : PenStroke(record)
{
    SetName(L"Bubble Element");
}

PolylineElement::PolylineElement(const PenProperties& record) : PenStroke(record)
{
    SetName(L"Polyline Element");
}

const wchar_t* PenStroke::GetTypeKey() const
{
    return kPenStrokeTypeKey;
}

const wchar_t* StarElement::GetTypeKey() const
{
    return kStarTypeKey;
}

const wchar_t* BubbleElement::GetTypeKey() const
{
    return kBubbleTypeKey;
}

const wchar_t* PolylineElement::GetTypeKey() const
{
    return kPolylineTypeKey;
}

Element* PenStroke::Clone() const
{
    return new (std::nothrow) PenStroke(GetProperties());
}

Element* StarElement::Clone() const
{
    return new (std::nothrow) StarElement(GetProperties());
}

Element* BubbleElement::Clone() const
{
    return new (std::nothrow) BubbleElement(GetProperties());
}

Element* PolylineElement::Clone() const
{
    return new (std::nothrow) PolylineElement(GetProperties());
}

bool PenStroke::IsShapeOutline(const PenProperties& record) const
{
    const ElementTypeId id = GetTypeId();
    return id == ElementTypeId::Star || id == ElementTypeId::Bubble || id == ElementTypeId::Polyline ||
           record.penType == kPenShapeOutline;
}

bool PenStroke::IsPlain() const
{
    return IsPlainPen(GetProperties());
}

float PenStroke::GetEffectMargin(const PenProperties& record) const
{
    return IsPlainPen(record) ? record.FreehandProperties::GetEffectMargin() : record.GetEffectMargin();
}

Tool* PenStroke::CreateEditTool()
{
    const PenProperties record = GetProperties();
    auto* tool = new (std::nothrow) StrokeEditTool(record.width, IsShapeOutline(record));
    if (!tool)
        return nullptr;
    tool->fillClip = record.fillClip != 0;
    ConfigureStrokeEditTool(*tool, record, record.width);
    if (record.fill) {
        tool->SetFillOutline(record.smoothed);
        tool->fill = *record.fill;
    }
    SetToolPaints(*tool, record);
    tool->lineJoin = record.lineJoin;
    tool->lineCaps = record.lineCaps;
    tool->lineStyle = record.lineStyle;
    if (!IsPlainPen(record) || cacheWhenPlain || record.head)
        tool->SetStrokeHalfWidth(record.GetEffectMargin() + record.width / 2.0f);
    return tool;
}

void PenStroke::SetToolPaints(StrokeEditTool& tool, const PenProperties& record)
{
    tool.stroke = record.stroke;
    tool.SetWarpPaint(record.fill ? *record.fill : record.stroke);
}

bool PenStroke::ApplyEditTool(Tool* tool, bool addUndo, UndoActionGroup* container)
{
    if (!FreehandElement::ApplyEditTool(tool, addUndo, container))
        return false;
    const PenProperties record = GetProperties();
    static_cast<StrokeEditTool*>(tool)->SetFillOutline(record.fill ? record.smoothed : nullptr);
    return true;
}

void PenStroke::GetEffects(ShadowHolder& shadow, LOptionalValue& bevel, GlowHolder& glows) const
{
    const PenProperties record = GetProperties();
    shadow.Set(record.shadow);
    static_cast<const LOptionalValue&>(record).CopyTo(bevel);
    glows.SetFirst(record.first);
    glows.SetSecond(record.second);
}

int32_t PenStroke::GetBlendMode() const
{
    return GetProperties().blendMode;
}

bool PenStroke::SetBlendMode(int32_t mode, bool addUndo, UndoActionGroup* container)
{
    if (mode == kRefusedBlendMode)
        return false;
    PenProperties record = GetProperties();
    record.blendMode = mode;
    SetProperties(record, addUndo, container);
    return true;
}

void PenStroke::ApplyStyleFrom(const PenProperties& style, bool addUndo, UndoActionGroup* container)
{
    PenProperties record = GetProperties();
    record.penType = style.penType;
    record.width = style.width;
    record.stroke = style.stroke;
    record.lineJoin = style.lineJoin;
    record.lineStyle = style.lineStyle;
    if (record.smoothing != style.smoothing) {
        record.smoothing = style.smoothing;
        record.RebuildSmoothedPath(true);
    }
    record.SetFillPaint(style.fill);
    record.ShadowHolder::Set(style.shadow);
    static_cast<const LOptionalValue&>(style).CopyTo(record);
    record.SetFirst(style.first);
    record.SetSecond(style.second);
    if (IsFeatureFuwdOn() && style.blendMode != kRefusedBlendMode)
        record.blendMode = style.blendMode;
    record.lineEditing = style.lineEditing;
    SetProperties(record, addUndo, container);
}
