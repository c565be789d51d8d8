// FilledPathElement::Save and Load: the fill paint, the common tags, the path (record 25), then the
// blend mode (2096, when not 0) and the erase strokes (chunk 19).
#include "document/bases/ElementChunk.h"
#include "document/records/PropertyRecords.h"
#include "elements/ElementRecordTags.h"
#include "elements/RectangleProperties.h"
#include "elements/paths/FilledPathElement.h"
#include "foundation/settings/BlendModeFeature.h"
#include "foundation/streams/ChunkReader.h"
#include "foundation/streams/ChunkWriter.h"

namespace {

constexpr uint16_t kTagFilledPath = 25; // container: the path record

} // namespace

int FilledPathElement::Save(int* status, LTaskContext* task, ChunkWriter& writer)
{
    int local = 0;
    int* result = status ? status : &local;
    const FilledPathProperties record = GetProperties();
    if (record.fill.IsGradient()) {
        writer.BeginContainer(kTagFillGradient);
        WriteGradientRecord(writer, *record.fill.gradient);
        writer.EndChunk();
    } else if (WritePaintRecord(writer, task, record.fill) != 0) {
        return *result = 2;
    }
    WriteCommonTags(writer);
    WritePathRecord(writer, kTagFilledPath, record.path);
    if (record.blendMode != 0)
        writer.WriteInt32(kTagBlendMode, record.blendMode);
    return *result = record.EraseMaskList::Write(writer, task);
}

int FilledPathElement::Load(int* status, LTaskContext* task, ChunkReader& reader, ChunkHeader& header)
{
    int local = 0;
    int* result = status ? status : &local;
    FilledPathProperties record = GetProperties();
    const int read = ReadElementChunk(*this, task, reader, header, nullptr, [&](ChunkHeader& chunk) {
        int32_t number = 0;
        switch (chunk.tag) {
        case kRecordPaint:
            record.fill = ReadPaintRecord(reader, chunk);
            return true;
        case kTagFillGradient: {
            GradientStyle gradient;
            ReadGradientRecord(reader, chunk, gradient);
            record.fill = PaintValue::FromGradient(gradient);
            return true;
        }
        case kTagFilledPath:
            ReadPathRecord(reader, chunk, record.path);
            return true;
        case kTagBlendMode:
            // Blend modes above 0 are a feature behind the flag.
            if (chunk.ReadInt(number) && (number <= 0 || IsFeatureFuwdOn()) && number != kRefusedBlendMode)
                record.blendMode = number;
            return true;
        case kChunkEraseStrokes:
            record.EraseMaskList::Clear();
            record.EraseMaskList::Read(reader, chunk);
            return true;
        default: // name, visibility and group are Element's
            return false;
        }
    });
    if (read != 0)
        return *result = read;
    SetProperties(record, false, nullptr);
    return *result = 0;
}
