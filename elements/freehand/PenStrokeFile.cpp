// The pen's project record: chunk 2023 first, then its own values; read back in the order met.
#include "elements/freehand/PenStroke.h"

#include "document/records/PropertyRecords.h"
#include "elements/RectangleProperties.h"
#include "foundation/settings/BlendModeFeature.h"
#include "foundation/streams/ChunkReader.h"
#include "foundation/streams/ChunkWriter.h"

namespace {

enum : uint16_t { kTagPenType = 2021, kTagLineCaps = 2034, kTagLineJoin = 2037 };

} // namespace

int PenStroke::Save(int* status, LTaskContext* task, ChunkWriter& writer)
{
    int local = 0;
    int* result = status ? status : &local;
    if (FreehandElement::Save(result, task, writer) != 0)
        return *result;
    const PenProperties record = GetProperties();
    if (record.blendMode != 0)
        writer.WriteInt32(kTagBlendMode, record.blendMode);
    writer.WriteInt32(kTagPenType, record.penType);
    writer.WriteFloat(kTagStrokeWidth, record.width);
    writer.WriteInt32(kTagLineJoin, record.lineJoin);
    writer.WriteInt32(kTagDashStyle, record.lineStyle);
    writer.WriteInt32(kTagLineCaps, record.lineCaps);
    WriteStrokeTag(writer, record.stroke);
    if (task && task->IsStopRequested())
        return *result = 1;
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
    return *result = 0;
}

int PenStroke::Load(int* status, LTaskContext* task, ChunkReader& reader, ChunkHeader& header)
{
    PenProperties record = GetProperties();
    auto readInt = [](ChunkHeader& chunk, int32_t& out) {
        if (!chunk.ReadInt(out))
            out = 0;
        return true;
    };
    return LoadStroke(status, task, reader, header, record, &record.stroke, [&](ChunkHeader& chunk) {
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
        case kTagPenType:
            return readInt(chunk, record.penType);
        case kTagLineCaps:
            return readInt(chunk, record.lineCaps);
        case kTagDashStyle:
            return readInt(chunk, record.lineStyle);
        case kTagLineJoin:
            return readInt(chunk, record.lineJoin);
        case kTagStrokeWidth:
            if (chunk.ReadFloat(value))
                record.width = ClampFloat(value, kMinStrokeWidth, kMaxStrokeWidth);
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
        default:
            return false;
        }
    });
}
