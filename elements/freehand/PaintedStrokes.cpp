#include "elements/freehand/PaintedStrokes.h"

#include <new>

namespace {

// The brush's blur distance: size x softness / 100.
float BlurDistance(const BrushProperties& record)
{
    return record.size * static_cast<float>(record.softness) / 100.0f;
}

} // namespace

BrushStroke::BrushStroke(const BrushProperties& record) : PaintedStroke(record)
{
    SetName(L"Brush Stroke");
}

BrushStroke::BrushStroke(const BrushProperties& record, EditablePath* drawn) : BrushStroke(record)
{
    SetStrokePath(drawn, true);
}

CrayonStroke::CrayonStroke(const CrayonProperties& record) : PaintedStroke(record)
{
    SetName(L"Crayon Stroke");
}

CrayonStroke::CrayonStroke(const CrayonProperties& record, EditablePath* drawn) : CrayonStroke(record)
{
    SetStrokePath(drawn, true);
}

PencilStroke::PencilStroke(const PencilProperties& record) : PaintedStroke(record)
{
    SetName(L"Pencil Stroke");
}

PencilStroke::PencilStroke(const PencilProperties& record, EditablePath* drawn) : PencilStroke(record)
{
    SetStrokePath(drawn, true);
}

MarkerStroke::MarkerStroke(const MarkerProperties& record) : MarkerLikeStroke(record)
{
    SetName(L"Marker Stroke");
}

MarkerStroke::MarkerStroke(const MarkerProperties& record, EditablePath* drawn) : MarkerStroke(record)
{
    SetStrokePath(drawn, true);
}

SprayPaintStroke::SprayPaintStroke(const SprayProperties& record) : MarkerLikeStroke(record)
{
    SetName(L"Spray Paint Stroke");
}

SprayPaintStroke::SprayPaintStroke(const SprayProperties& record, EditablePath* drawn) : SprayPaintStroke(record)
{
    SetStrokePath(drawn, true);
}

Element* BrushStroke::Clone() const
{
    return new (std::nothrow) BrushStroke(GetProperties());
}

Element* CrayonStroke::Clone() const
{
    return new (std::nothrow) CrayonStroke(GetProperties());
}

Element* PencilStroke::Clone() const
{
    return new (std::nothrow) PencilStroke(GetProperties());
}

Element* MarkerStroke::Clone() const
{
    return new (std::nothrow) MarkerStroke(GetProperties());
}

Element* SprayPaintStroke::Clone() const
{
    return new (std::nothrow) SprayPaintStroke(GetProperties());
}

const wchar_t* BrushStroke::GetTypeKey() const
{
    return kBrushStrokeTypeKey;
}

const wchar_t* CrayonStroke::GetTypeKey() const
{
    return kCrayonStrokeTypeKey;
}

const wchar_t* PencilStroke::GetTypeKey() const
{
    return kPencilStrokeTypeKey;
}

const wchar_t* MarkerStroke::GetTypeKey() const
{
    return kMarkerStrokeTypeKey;
}

const wchar_t* SprayPaintStroke::GetTypeKey() const
{
    return kSprayPaintStrokeTypeKey;
}

// ---- brush ----

float BrushStroke::GetEffectMargin(const BrushProperties& record) const
{
    return record.FreehandProperties::GetEffectMargin() + 2.0f * BlurDistance(record);
}

PaintValue BrushStroke::GetStrokePaint(const BrushProperties& record) const
{
    return PaintValue::FromColour(LColor{record.colour, record.alpha});
}

uint8_t BrushStroke::GetSoftness(const BrushProperties& record) const
{
    return static_cast<uint8_t>(ClampFloat(static_cast<float>(RoundFloat(BlurDistance(record))), 0.0f, 255.0f));
}

void BrushStroke::TakeOwnStyle(BrushProperties& record, const BrushProperties& style) const
{
    record.colour = style.colour;
    record.alpha = style.alpha;
    record.softness = style.softness;
}

void BrushStroke::WriteOwnValues(ChunkWriter& writer, const BrushProperties& record) const
{
    writer.WriteFloat(kTagStrokeWidth, record.size);
    writer.WriteInt32(kTagStrokeSoftness, static_cast<int32_t>(record.softness));
    WriteColourRecord(writer, record.colour, record.alpha);
}

bool BrushStroke::ReadOwnValue(ChunkReader& reader, ChunkHeader& chunk, BrushProperties& record) const
{
    float value = 0.0f;
    int32_t number = 0;
    switch (chunk.tag) {
    case kTagStrokeWidth:
        if (chunk.ReadFloat(value))
            record.size = ClampFloat(value, kMinStrokeWidth, kMaxStrokeWidth);
        return true;
    case kTagStrokeSoftness:
        // Softness is a percentage; more than 100 would only blur past the stroke.
        record.softness = chunk.ReadInt(number) && number > 0 ? static_cast<uint32_t>(number > 100 ? 100 : number) : 0;
        return true;
    case kRecordColour: {
        const LColor colour = ReadColourRecord(reader, chunk);
        record.colour = colour.colour;
        record.alpha = colour.alpha;
        return true;
    }
    default:
        return false;
    }
}

// ---- crayon ----

PaintValue CrayonStroke::GetStrokePaint(const CrayonProperties& record) const
{
    return PaintValue::FromColour(LColor{record.colour, record.alpha});
}

void CrayonStroke::TakeOwnStyle(CrayonProperties& record, const CrayonProperties& style) const
{
    record.colour = style.colour;
    record.alpha = style.alpha;
}

void CrayonStroke::WriteOwnValues(ChunkWriter& writer, const CrayonProperties& record) const
{
    writer.WriteFloat(kTagStrokeWidth, record.size);
    WriteColourRecord(writer, record.colour, record.alpha);
}

bool CrayonStroke::ReadOwnValue(ChunkReader& reader, ChunkHeader& chunk, CrayonProperties& record) const
{
    float value = 0.0f;
    switch (chunk.tag) {
    case kTagStrokeWidth:
        if (chunk.ReadFloat(value))
            record.size = ClampFloat(value, record.spacingFactor, kMaxStrokeWidth);
        return true;
    case kRecordColour: {
        const LColor colour = ReadColourRecord(reader, chunk);
        record.colour = colour.colour;
        record.alpha = colour.alpha;
        return true;
    }
    default:
        return false;
    }
}

// ---- pencil ----

void PencilStroke::TakeOwnStyle(PencilProperties& record, const PencilProperties& style) const
{
    record.paint = style.paint;
}

void PencilStroke::WriteOwnValues(ChunkWriter& writer, const PencilProperties& record) const
{
    writer.WriteFloat(kTagStrokeWidth, record.size);
    WriteColourRecord(writer, record.paint.colour, record.paint.alpha);
}

bool PencilStroke::ReadOwnValue(ChunkReader& reader, ChunkHeader& chunk, PencilProperties& record) const
{
    float value = 0.0f;
    switch (chunk.tag) {
    case kTagStrokeWidth:
        if (chunk.ReadFloat(value))
            record.size = ClampFloat(value, kMinStrokeWidth, kMaxStrokeWidth);
        return true;
    case kRecordColour:
        record.paint = PaintValue::FromColour(ReadColourRecord(reader, chunk));
        return true;
    default:
        return false;
    }
}
