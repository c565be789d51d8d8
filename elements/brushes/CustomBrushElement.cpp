#include "elements/brushes/CustomBrushElement.h"

#include "document/bases/ElementFactory.h"
#include "document/paths/PathPoint.h"
#include "document/records/PropertyRecords.h"
#include "elements/brushes/CustomBrushStyleRecord.h"
#include "foundation/geometry/LNumeric.h"

#include <algorithm>
#include <cmath>
#include <new>

namespace {

Element* MakeCustomBrush()
{
    return new (std::nothrow) CustomBrushElement(CustomBrushProperties());
}

void ClearPressureFlags(CustomBrushStyle& style)
{
    style.sizeByPressure = style.countJitterByPressure = style.sizeJitterByPressure = false;
    style.spacingByPressure = style.countByPressure = style.scatterByPressure = style.angleByPressure = false;
}

} // namespace

void InstallCustomBrushElementKind()
{
    InstallElementKind(kCustomBrushTypeKey, MakeCustomBrush);
}

CustomBrushElement::CustomBrushElement(const CustomBrushProperties& record) : FreehandElement(record)
{
    SetName(L"Custom Brush");
}

CustomBrushElement::CustomBrushElement(const CustomBrushProperties& record, EditablePath* drawn)
        : CustomBrushElement(record)
{
    if (drawn && !drawn->pressure) {
        CustomBrushProperties cleared = GetProperties();
        ClearPressureFlags(cleared.style);
        SetProperties(cleared, false, nullptr);
    }
    SetStrokePath(drawn, true);
}

const wchar_t* CustomBrushElement::GetTypeKey() const
{
    return kCustomBrushTypeKey;
}

Element* CustomBrushElement::Clone() const
{
    return new (std::nothrow) CustomBrushElement(GetProperties());
}

Tool* CustomBrushElement::CreateEditTool()
{
    const float width = GetProperties().GetStampWidth();
    auto* tool = new (std::nothrow) StrokeEditTool(static_cast<float>(std::lround(width)), false);
    if (tool)
        RefreshEditTool(*tool);
    return tool;
}

void CustomBrushElement::RefreshEditTool(StrokeEditTool& tool)
{
    const CustomBrushProperties record = GetProperties();
    const float width = record.GetStampWidth();
    ConfigureStrokeEditTool(tool, record, width);
    if (!tool.pointEditMode)
        tool.selectedAnchor = -1;
    tool.strokeWidth = static_cast<uint32_t>(std::max(0L, std::lround(width)));
    const StylePaint paint = record.style.GetStampPaint();
    tool.stroke.colour = paint.GetColour();
    tool.stroke.alpha = paint.GetAlpha();
    tool.SetWarpPaint(tool.stroke);
    tool.SetStrokeHalfWidth(record.GetEffectMargin() + width);
}

LRectF& CustomBrushElement::GetBounds(LRectF& out) const
{
    const CustomBrushProperties record = GetProperties();
    const float width = record.GetStampWidth();
    out = record.smoothed ? record.GetPathBounds(width) : LRectF{0, 0, 0, 0};
    out.Inflate(width);
    out.Inflate(record.GetEffectMargin());
    return out;
}

void CustomBrushElement::GetEffects(ShadowHolder& shadow, LOptionalValue& bevel, GlowHolder& glows) const
{
    const CustomBrushProperties record = GetProperties();
    shadow.Set(record.shadow);
    static_cast<const LOptionalValue&>(record).CopyTo(bevel);
    glows.SetFirst(record.first);
    glows.SetSecond(record.second);
}

void CustomBrushElement::ApplyStyleFrom(const CustomBrushProperties& style, bool addUndo, UndoActionGroup* container)
{
    CustomBrushProperties record = GetProperties();
    record.style = style.style;
    record.ShadowHolder::Set(style.shadow);
    static_cast<const LOptionalValue&>(style).CopyTo(record);
    record.SetFirst(style.first);
    record.SetSecond(style.second);
    if (record.smoothing != style.smoothing) {
        record.smoothing = style.smoothing;
        record.RebuildSmoothedPath(true);
    }
    record.presetIndex = style.presetIndex;
    record.lineEditing = style.lineEditing;
    SetProperties(record, addUndo, container);
}

int CustomBrushElement::Save(int* status, LTaskContext* task, ChunkWriter& writer)
{
    int local = 0;
    int* result = status ? status : &local;
    if (FreehandElement::Save(result, task, writer) != 0)
        return *result;
    const CustomBrushProperties record = GetProperties();
    const int written = WriteCustomBrushStyleRecord(writer, task, record.style);
    if (written != 0)
        return *result = written;
    if (record.shadow)
        WriteShadowRecord(writer, *record.shadow);
    if (record.HasValue())
        WriteBevelSizeRecord(writer, record.Get());
    return *result = 0;
}

int CustomBrushElement::Load(int* status, LTaskContext* task, ChunkReader& reader, ChunkHeader& header)
{
    int local = 0;
    int* result = status ? status : &local;
    CustomBrushProperties record = GetProperties();
    // The style is kept apart so that a freehand chunk after it does not replace it.
    CustomBrushStyle style = record.style;
    bool styleRead = false, styleFailed = false;
    const int read = LoadStroke(result, task, reader, header, record, nullptr, [&](ChunkHeader& chunk) {
        if (ReadShadowOrBevelRecord(reader, chunk, record, record))
            return true;
        switch (chunk.tag) {
        case kChunkCustomBrushStyle:
            if (ReadCustomBrushStyleRecord(reader, chunk, style))
                styleRead = true;
            else
                styleFailed = true;
            return true;
        default:
            return false;
        }
    });
    if (read != 0)
        return *result = read;
    if (styleFailed)
        return *result = 2;
    if (styleRead) {
        CustomBrushProperties stored = GetProperties();
        stored.style = style;
        SetProperties(stored, false, nullptr);
    }
    return *result = 0;
}
