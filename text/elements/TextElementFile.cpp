// The plain text element's record in a project file: no name and no erase strokes.
#include "text/elements/TextElement.h"

#include "document/elements/ElementChunk.h"
#include "document/records/PropertyRecords.h"
#include "elements/ElementRecordTags.h"
#include "foundation/streams/ChunkReader.h"
#include "foundation/streams/ChunkWriter.h"
#include "text/elements/TextRecordTags.h"

int TextElement::Save(int* status, LTaskContext*, ChunkWriter& writer)
{
    int local = 0;
    int* result = status ? status : &local;
    const TextProperties record = GetProperties();
    writer.WriteBool(kTagElementVisible, visible);
    writer.WriteInt32(kTagElementGroupId, GetGroupId());
    writer.WriteBool(kTagBold, record.bold != 0);
    writer.WriteBool(kTagItalic, record.italic != 0);
    writer.WriteBool(kTagUnderline, record.underline != 0);
    writer.WriteInt32(kTagFontSize, static_cast<int32_t>(record.fontSize));
    writer.WriteString(kTagText, record.text.Text());
    writer.WriteString(kTagFaceName, record.faceName);
    writer.WriteInt32(kTagHorizontalAlign, record.horizontalAlign);
    writer.WriteInt32(kTagVerticalAlign, record.verticalAlign);
    writer.WriteFloat(kTagLineSpacing, record.lineSpacing);
    WriteRectRecord(writer, record.box);
    writer.WriteFloat(kTagRotation, record.rotation);
    writer.WriteFloat(kTagScaleX, record.scaleX);
    writer.WriteFloat(kTagScaleY, record.scaleY);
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
        int32_t number = 0;
        float value = 0.0f;
        if (ReadShadowOrBevelRecord(reader, chunk, record, record))
            return true;
        switch (chunk.tag) {
        case kTagElementVisible:
            // A value that cannot be read counts as visible.
            visible = chunk.ReadBool(flag) ? flag : true;
            return true;
        case kTagBold:
            if (chunk.ReadBool(flag))
                record.bold = flag ? 1 : 0;
            return true;
        case kTagItalic:
            if (chunk.ReadBool(flag))
                record.italic = flag ? 1 : 0;
            return true;
        case kTagUnderline:
            if (chunk.ReadBool(flag))
                record.underline = flag ? 1 : 0;
            return true;
        case kTagFontSize:
            // Sizes beyond what any font can be drawn at come only from damaged files.
            if (chunk.ReadInt(number))
                record.fontSize = static_cast<uint32_t>(number < 0 ? 0 : number > 32767 ? 32767 : number);
            return true;
        case kTagText:
            if (!chunk.ReadString(record.text))
                record.text.Assign(L"");
            return true;
        case kTagFaceName:
            chunk.ReadStringToBuffer(record.faceName);
            return true;
        case kTagHorizontalAlign:
            if (chunk.ReadInt(number))
                record.horizontalAlign = number;
            return true;
        case kTagVerticalAlign:
            if (chunk.ReadInt(number))
                record.verticalAlign = number;
            return true;
        case kTagLineSpacing:
            if (ReadBoundedFloat(chunk, value))
                record.lineSpacing = value;
            return true;
        case kTagRotation:
            if (ReadBoundedFloat(chunk, value))
                record.rotation = value;
            return true;
        case kTagScaleX:
            if (ReadBoundedFloat(chunk, value))
                record.scaleX = value;
            return true;
        case kTagScaleY:
            if (ReadBoundedFloat(chunk, value))
                record.scaleY = value;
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
