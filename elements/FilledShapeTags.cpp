#include "elements/FilledShapeTags.h"

#include "foundation/settings/BlendModeFeature.h"

int WriteFilledShapeEffects(ChunkWriter& writer, LTaskContext* task, const FilledShapeProperties& record)
{
    const int strokes = record.EraseMaskList::Write(writer, task);
    if (strokes != 0)
        return strokes;
    if (record.fill) {
        if (record.fill->IsGradient()) {
            writer.BeginContainer(kTagFillGradient);
            WriteGradientRecord(writer, *record.fill->gradient);
            writer.EndChunk();
        } else if (WritePaintRecord(writer, task, *record.fill) != 0) {
            return 2;
        }
    }
    if (record.shadow)
        WriteShadowRecord(writer, *record.shadow);
    if (record.HasValue())
        WriteBevelSizeRecord(writer, record.Get());
    if (record.first)
        WriteGlowRecord(writer, *record.first, true);
    if (record.second)
        WriteGlowRecord(writer, *record.second, false);
    return 0;
}

bool ReadFilledShapeValue(ChunkReader& reader, ChunkHeader& chunk, FilledShapeProperties& record)
{
    int32_t number = 0;
    float value = 0.0f;
    if (ReadShadowOrBevelRecord(reader, chunk, record, record))
        return true;
    switch (chunk.tag) {
    case kTagBlendMode:
        // Blend modes above 0 are a feature behind the flag.
        if (chunk.ReadInt(number) && (number <= 0 || IsFeatureFuwdOn()) && number != kRefusedBlendMode)
            record.blendMode = number;
        return true;
    case kTagRotation:
        // A non-finite or huge angle would turn the outline into points that path geometry cannot
        // handle; such a value is passed over.
        if (ReadBoundedFloat(chunk, value))
            record.SetRotation(value);
        return true;
    case kChunkEraseStrokes:
        record.EraseMaskList::Read(reader, chunk);
        return true;
    case kTagFillGradient: {
        GradientStyle gradient;
        ReadGradientRecord(reader, chunk, gradient);
        const PaintValue paint = PaintValue::FromGradient(gradient);
        record.SetFillPaint(&paint);
        return true;
    }
    case kRecordPaint: {
        const PaintValue paint = ReadPaintRecord(reader, chunk);
        record.SetFillPaint(&paint);
        return true;
    }
    case kRecordInnerGlow:
    case kRecordOuterGlow: {
        GlowStyle glow;
        ReadGlowRecord(reader, chunk, glow);
        if (chunk.tag == kRecordInnerGlow)
            record.SetFirst(&glow);
        else
            record.SetSecond(&glow);
        return true;
    }
    default:
        return false;
    }
}
