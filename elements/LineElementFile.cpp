// The line's record in a project file: its values written into the element chunk the layer opened,
// read back in the order met; the first point record is the start, any later one the end.
#include "elements/LineElement.h"

#include "document/records/PropertyRecords.h"
#include "elements/ElementRecordTags.h"
#include "foundation/streams/ChunkReader.h"
#include "foundation/streams/ChunkWriter.h"
#include "foundation/geometry/LNumeric.h"
#include "foundation/threads/LTaskContext.h"

#include <cmath>

int LineElement::Save(int* status, LTaskContext* task, ChunkWriter& writer)
{
    int local = 0;
    int* result = status ? status : &local;
    const LineProperties record = GetProperties();
    writer.WriteString(kTagElementName, name);
    writer.WriteBool(kTagVisible, visible);
    writer.WriteInt32(kTagGroupId, GetGroupId());
    if (record.stroke.IsGradient()) {
        writer.BeginContainer(kTagStrokeGradient);
        WriteGradientRecord(writer, *record.stroke.gradient);
        writer.EndChunk();
    } else {
        WriteColourRecord(writer, record.stroke.colour, record.stroke.alpha);
    }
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
    ChunkCursor cursor;
    bool startRead = false;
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
            case kTagStrokeGradient: {
                GradientStyle gradient;
                ReadGradientRecord(reader, chunk, gradient);
                record.stroke.Assign(PaintValue::FromGradient(gradient));
                break;
            }
            case kRecordColour:
                record.stroke.Assign(PaintValue::FromColour(ReadColourRecord(reader, chunk)));
                break;
            case kTagStrokeWidth:
                // Taken as read, unlike a scaled width, within what a line can be drawn with: a
                // damaged file's huge or non-finite width would overrun the outline code.
                if (chunk.ReadFloat(value) && std::isfinite(value))
                    record.strokeWidth = ClampFloat(value, 0.0f, kMaxStrokeWidth);
                break;
            case kTagStartCap:
                if (chunk.ReadInt(number))
                    record.startCap = number;
                break;
            case kTagEndCap:
                if (chunk.ReadInt(number))
                    record.endCap = number;
                break;
            case kTagDashStyle:
                if (chunk.ReadInt(number))
                    record.dashStyle = number;
                break;
            case kRecordPoint: {
                const LPointF point = ReadPointRecord(reader, chunk);
                if (startRead)
                    record.SetEndPoint(point);
                else
                    record.SetStartPoint(point);
                startRead = true;
                break;
            }
            case kChunkEraseStrokes:
                record.EraseMaskList::Read(reader, chunk);
                break;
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
