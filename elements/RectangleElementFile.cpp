// The rectangle's record in a project file: its values written into the element chunk the layer
// opened, read back in the order met.
#include "elements/RectangleElement.h"

#include "document/elements/ElementChunk.h"
#include "foundation/settings/BlendModeFeature.h"
#include "document/records/PropertyRecords.h"
#include "elements/ElementRecordTags.h"
#include "foundation/streams/ChunkReader.h"
#include "foundation/streams/ChunkWriter.h"
#include "foundation/geometry/LNumeric.h"

int RectangleElement::Save(int* status, LTaskContext* task, ChunkWriter& writer)
{
    int local = 0;
    int* result = status ? status : &local;
    const RectangleProperties record = GetProperties();
    WriteCommonTags(writer);
    if (record.blendMode != 0)
        writer.WriteInt32(kTagBlendMode, record.blendMode);
    WriteStrokeTag(writer, record.stroke);
    writer.WriteBool(kTagBackground, record.background != 0);
    writer.WriteFloat(kTagStrokeWidth, record.strokeWidth);
    WriteRectRecord(writer, record.bounds);
    writer.WriteFloat(kTagRotation, record.rotation);
    writer.WriteFloat(kTagCornerRadius, record.cornerRadius);
    const int strokes = record.EraseMaskList::Write(writer, task);
    if (strokes != 0)
        return *result = strokes;
    if (record.fill) {
        if (record.fill->IsGradient()) {
            writer.BeginContainer(kTagFillGradient);
            WriteGradientRecord(writer, *record.fill->gradient);
            writer.EndChunk();
        } else if (WritePaintRecord(writer, task, *record.fill) != 0) {
            return *result = 2;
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
    return *result = 0;
}

int RectangleElement::Load(int* status, LTaskContext* task, ChunkReader& reader, ChunkHeader& header)
{
    int local = 0;
    int* result = status ? status : &local;
    RectangleProperties record = GetProperties();
    const int read = ReadElementChunk(*this, task, reader, header, &record.stroke, [&](ChunkHeader& chunk) {
        bool flag = false;
        int32_t number = 0;
        float value = 0.0f;
        if (ReadShadowOrBevelRecord(reader, chunk, record, record))
            return true;
        switch (chunk.tag) {
        case kTagBlendMode:
            // Blend modes above 0 are a feature behind the flag.
            if (chunk.ReadInt(number) && (number <= 0 || IsFeatureFuwdOn()))
                record.blendMode = number == kRefusedBlendMode ? record.blendMode : number;
            return true;
        case kTagBackground:
            if (chunk.ReadBool(flag))
                record.background = flag ? 1 : 0;
            return true;
        case kTagStrokeWidth:
            if (chunk.ReadFloat(value))
                record.strokeWidth = ClampFloat(value, 0.0f, kMaxStrokeWidth); // 0: no outline, as the panel allows
            return true;
        case kRecordRect: {
            const LRectF box = ReadRectRecord(reader, chunk);
            record.SetBounds(box.left, box.top, box.right, box.bottom);
            return true;
        }
        case kTagRotation:
            // A non-finite or huge angle would turn the outline into points that path
            // geometry cannot handle; such a value is passed over.
            if (ReadBoundedFloat(chunk, value))
                record.SetRotation(value);
            return true;
        case kTagCornerRadius:
            if (ReadBoundedFloat(chunk, value))
                record.cornerRadius = value;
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
        default: // name, visibility, group and stroke are Element's
            return false;
        }
    });
    if (read != 0)
        return *result = read;
    SetProperties(record, false, nullptr);
    return *result = 0;
}
