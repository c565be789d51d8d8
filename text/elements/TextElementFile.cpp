// The plain text element's record in a project file: no name and no erase strokes.
#include "text/elements/TextElement.h"

#include "document/bases/ElementChunk.h"
#include "text/elements/TextStyleTags.h"

int TextElement::Save(int* status, LTaskContext*, ChunkWriter& writer)
{
    int local = 0;
    int* result = status ? status : &local;
    const TextProperties record = GetProperties();
    writer.WriteBool(kTagElementVisible, visible);
    writer.WriteInt32(kTagElementGroupId, GetGroupId());
    WriteTextStyleFlags(writer, record, static_cast<int32_t>(record.fontSize));
    writer.WriteString(kTagText, record.text.Text());
    writer.WriteString(kTagFaceName, record.faceName);
    WriteTextBoxTags(writer, record);
    WriteColourRecord(writer, record.colour.colour, record.colour.alpha);
    if (record.shadow)
        WriteShadowRecord(writer, *record.shadow);
    if (record.HasValue())
        WriteBevelSizeRecord(writer, record.Get());
    return *result = 0;
}

int TextElement::Load(int* status, LTaskContext* task, ChunkReader& reader, ChunkHeader& header)
{
    int local = 0;
    int* result = status ? status : &local;
    TextProperties record = GetProperties();
    const int read = ReadElementChunk(*this, task, reader, header, nullptr, [&](ChunkHeader& chunk) {
        bool flag = false;
        float value = 0.0f;
        if (ReadShadowOrBevelRecord(reader, chunk, record, record) || ReadTextStyleTag(chunk, record) ||
            ReadTextBoxTag(chunk, record))
            return true;
        switch (chunk.tag) {
        case kTagElementVisible:
            // A value that cannot be read counts as visible.
            visible = chunk.ReadBool(flag) ? flag : true;
            return true;
        case kTagRotation:
            if (ReadBoundedFloat(chunk, value))
                record.rotation = value;
            return true;
        case kRecordColour:
            record.colour = ReadColourRecord(reader, chunk);
            return true;
        case kRecordRect:
            record.box = ReadRectRecord(reader, chunk);
            return true;
        default:
            return false;
        }
    });
    if (read != 0)
        return *result = read;
    SetProperties(record, false, nullptr);
    return *result = 0;
}
