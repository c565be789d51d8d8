// The rectangle's record in a project file: its values written into the element chunk the layer
// opened, read back in the order met.
#include "elements/RectangleElement.h"

#include "document/bases/ElementChunk.h"
#include "elements/FilledShapeTags.h"
#include "foundation/geometry/LNumeric.h"

int RectangleElement::Save(int* status, LTaskContext* task, ChunkWriter& writer)
{
    int local = 0;
    int* result = status ? status : &local;
    const RectangleProperties record = GetProperties();
    WriteCommonTags(writer);
    return *result = WriteFilledShapeTags(writer, task, record, [&](FilledShapeSlot slot) {
        if (slot == FilledShapeSlot::AfterStroke)
            writer.WriteBool(kTagBackground, record.background != 0);
        else if (slot == FilledShapeSlot::AfterRotation)
            writer.WriteFloat(kTagCornerRadius, record.cornerRadius);
    });
}

int RectangleElement::Load(int* status, LTaskContext* task, ChunkReader& reader, ChunkHeader& header)
{
    int local = 0;
    int* result = status ? status : &local;
    RectangleProperties record = GetProperties();
    const int read = ReadElementChunk(*this, task, reader, header, &record.stroke, [&](ChunkHeader& chunk) {
        bool flag = false;
        float value = 0.0f;
        switch (chunk.tag) {
        case kTagBackground:
            if (chunk.ReadBool(flag))
                record.background = flag ? 1 : 0;
            return true;
        case kTagStrokeWidth:
            if (chunk.ReadFloat(value))
                record.strokeWidth = ClampFloat(value, 0.0f, kMaxStrokeWidth); // 0: no outline, as the panel allows
            return true;
        case kTagCornerRadius:
            if (ReadBoundedFloat(chunk, value))
                record.cornerRadius = value;
            return true;
        default: // the filled shapes' values; name, visibility, group and stroke are Element's
            return ReadFilledShapeTag(reader, chunk, record);
        }
    });
    if (read != 0)
        return *result = read;
    SetProperties(record, false, nullptr);
    return *result = 0;
}
