// The line's record in a project file: its values written into the element chunk the layer opened,
// read back in the order met; the first point record is the start, any later one the end.
#include "elements/LineElement.h"

#include "document/bases/ElementChunk.h"
#include "document/records/PropertyRecords.h"
#include "elements/ElementRecordTags.h"
#include "foundation/streams/ChunkReader.h"
#include "foundation/streams/ChunkWriter.h"
#include "foundation/geometry/LNumeric.h"

#include <cmath>

int LineElement::Save(int* status, LTaskContext* task, ChunkWriter& writer)
{
    int local = 0;
    int* result = status ? status : &local;
    const LineProperties record = GetProperties();
    WriteCommonTags(writer);
    WriteStrokeTag(writer, record.stroke);
    writer.WriteFloat(kTagStrokeWidth, record.strokeWidth);
    writer.WriteInt32(kTagStartCap, record.startCap);
    writer.WriteInt32(kTagEndCap, record.endCap);
    writer.WriteInt32(kTagDashStyle, record.dashStyle);
    WritePointRecord(writer, record.start.x, record.start.y);
    WritePointRecord(writer, record.end.x, record.end.y);
    return *result = record.EraseMaskList::Write(writer, task);
}

int LineElement::Load(int* status, LTaskContext* task, ChunkReader& reader, ChunkHeader& header)
{
    int local = 0;
    int* result = status ? status : &local;
    LineProperties record = GetProperties();
    bool startRead = false;
    const int read = ReadElementChunk(*this, task, reader, header, &record.stroke, [&](ChunkHeader& chunk) {
        int32_t number = 0;
        float value = 0.0f;
        switch (chunk.tag) {
        case kTagStrokeWidth:
            // Taken as read, unlike a scaled width, within what a line can be drawn with: a
            // damaged file's huge or non-finite width would overrun the outline code.
            if (chunk.ReadFloat(value) && std::isfinite(value))
                record.strokeWidth = ClampFloat(value, 0.0f, kMaxStrokeWidth);
            return true;
        case kTagStartCap:
            if (chunk.ReadInt(number))
                record.startCap = number;
            return true;
        case kTagEndCap:
            if (chunk.ReadInt(number))
                record.endCap = number;
            return true;
        case kTagDashStyle:
            if (chunk.ReadInt(number))
                record.dashStyle = number;
            return true;
        case kRecordPoint: {
            const LPointF point = ReadPointRecord(reader, chunk);
            if (startRead)
                record.SetEndPoint(point);
            else
                record.SetStartPoint(point);
            startRead = true;
            return true;
        }
        case kChunkEraseStrokes:
            record.EraseMaskList::Read(reader, chunk);
            return true;
        default: // name, visibility, group and stroke are Element's
            return false;
        }
    });
    if (read != 0)
        return *result = read;
    SetProperties(record, false, nullptr);
    return *result = 0;
}
