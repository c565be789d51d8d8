// The rectangle's record in a project file: its values written into the element chunk the layer
// opened, read back in the order met.
#include "elements/RectangleElement.h"

#include "foundation/settings/BlendModeFeature.h"
#include "document/records/PropertyRecords.h"
#include "elements/ElementRecordTags.h"
#include "foundation/streams/ChunkReader.h"
#include "foundation/streams/ChunkWriter.h"
#include "foundation/threads/LTaskContext.h"
#include "foundation/geometry/LNumeric.h"

namespace {

void WriteGradientContainer(ChunkWriter& writer, uint16_t tag, const GradientStyle& gradient)
{
    writer.BeginContainer(tag);
    WriteGradientRecord(writer, gradient);
    writer.EndChunk();
}

} // namespace

int RectangleElement::Save(int* status, LTaskContext* task, ChunkWriter& writer)
{
    int local = 0;
    int* result = status ? status : &local;
    const RectangleProperties record = GetProperties();
    writer.WriteString(kTagElementName, name);
    writer.WriteBool(kTagVisible, visible);
    writer.WriteInt32(kTagGroupId, GetGroupId());
    if (record.blendMode != 0)
        writer.WriteInt32(kTagBlendMode, record.blendMode);
    if (record.stroke.IsGradient())
        WriteGradientContainer(writer, kTagStrokeGradient, *record.stroke.gradient);
    else
        WriteColourRecord(writer, record.stroke.colour, record.stroke.alpha);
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
            WriteGradientContainer(writer, kTagFillGradient, *record.fill->gradient);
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
    ChunkCursor cursor;
    if (cursor.OpenChild(reader, header)) {
        do {
            ChunkHeader& chunk = cursor.Current();
            bool flag = false;
            int32_t number = 0;
            float value = 0.0f;
            switch (chunk.tag) {
            case kTagElementName: {
                wchar_t text[kElementNameSize];
                if (chunk.ReadStringToBuffer(text))
                    SetName(text);
                break;
            }
            case kTagVisible:
                if (chunk.ReadBool(flag))
                    visible = flag;
                break;
            case kTagGroupId:
                if (chunk.ReadInt(number))
                    fileGroupId = number;
                break;
            case kTagBlendMode:
                // Blend modes above 0 are a feature behind the flag.
                if (chunk.ReadInt(number) && (number <= 0 || IsFeatureFuwdOn()))
                    record.blendMode = number == kRefusedBlendMode ? record.blendMode : number;
                break;
            case kTagStrokeGradient: {
                GradientStyle gradient;
                ReadGradientRecord(reader, chunk, gradient);
                record.stroke.Assign(PaintValue::FromGradient(gradient));
                break;
            }
            case kRecordColour:
                record.stroke.Assign(PaintValue::FromColour(ReadColourRecord(reader, chunk)));
                break;
            case kTagBackground:
                if (chunk.ReadBool(flag))
                    record.background = flag ? 1 : 0;
                break;
            case kTagStrokeWidth:
                if (chunk.ReadFloat(value))
                    record.strokeWidth = ClampFloat(value, kMinStrokeWidth, kMaxStrokeWidth);
                break;
            case kRecordRect: {
                const LRectF box = ReadRectRecord(reader, chunk);
                record.SetBounds(box.left, box.top, box.right, box.bottom);
                break;
            }
            case kTagRotation:
                // A non-finite or huge angle would turn the outline into points that path
                // geometry cannot handle; such a value is passed over.
                if (ReadBoundedFloat(chunk, value))
                    record.SetRotation(value);
                break;
            case kTagCornerRadius:
                if (ReadBoundedFloat(chunk, value))
                    record.cornerRadius = value;
                break;
            case kChunkEraseStrokes:
                record.EraseMaskList::Read(reader, chunk);
                break;
            case kTagFillGradient: {
                GradientStyle gradient;
                ReadGradientRecord(reader, chunk, gradient);
                const PaintValue paint = PaintValue::FromGradient(gradient);
                record.SetFillPaint(&paint);
                break;
            }
            case kRecordPaint: {
                const PaintValue paint = ReadPaintRecord(reader, chunk);
                record.SetFillPaint(&paint);
                break;
            }
            case kRecordShadow: {
                ShadowStyle shadow;
                ReadShadowRecord(reader, chunk, shadow);
                record.ShadowHolder::Set(&shadow);
                break;
            }
            case kRecordBevelSize:
                record.LOptionalValue::Set(ReadBevelSizeRecord(reader, chunk));
                break;
            case kRecordInnerGlow:
            case kRecordOuterGlow: {
                GlowStyle glow;
                ReadGlowRecord(reader, chunk, glow);
                if (chunk.tag == kRecordInnerGlow)
                    record.SetFirst(&glow);
                else
                    record.SetSecond(&glow);
                break;
            }
            default: // chunks of other tags are passed over
                break;
            }
            if (task) {
                task->SetProgress(cursor.GetProgress());
                if (task->IsStopRequested())
                    return *result = 1;
            }
        } while (cursor.Next());
    }
    SetProperties(record, false, nullptr);
    return *result = 0;
}
