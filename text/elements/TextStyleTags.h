#pragma once
// The text values plain text, rich text and the runs of rich and curved text share in their chunks:
// the style (bold, italic, underline, font size, face and text) and the layout of a text box
// (alignments, line spacing, box, rotation and scales). A kind writes them in its own order and hands
// the tags it does not read itself to these readers.
#include "document/records/PropertyRecords.h"
#include "elements/ElementRecordTags.h"
#include "foundation/streams/ChunkReader.h"
#include "foundation/streams/ChunkWriter.h"
#include "text/elements/TextRecordTags.h"

#include <cstdint>

// The largest font size a file may give; larger sizes come only from damaged files.
constexpr int32_t kMaxFileFontSize = 32767;

// Bold, italic and underline, then the font size in whole units.
template <typename Style>
void WriteTextStyleFlags(ChunkWriter& writer, const Style& style, int32_t fontSize)
{
    writer.WriteBool(kTagBold, style.bold != 0);
    writer.WriteBool(kTagItalic, style.italic != 0);
    writer.WriteBool(kTagUnderline, style.underline != 0);
    writer.WriteInt32(kTagFontSize, fontSize);
}

// Bold, italic, underline, the font size (kept in [0, kMaxFileFontSize]), the face and the text (empty
// when it cannot be read). False for any other tag.
template <typename Style>
bool ReadTextStyleTag(ChunkHeader& chunk, Style& style)
{
    bool flag = false;
    int32_t number = 0;
    switch (chunk.tag) {
    case kTagBold:
        if (chunk.ReadBool(flag))
            style.bold = flag ? 1 : 0;
        return true;
    case kTagItalic:
        if (chunk.ReadBool(flag))
            style.italic = flag ? 1 : 0;
        return true;
    case kTagUnderline:
        if (chunk.ReadBool(flag))
            style.underline = flag ? 1 : 0;
        return true;
    case kTagFontSize:
        if (chunk.ReadInt(number)) {
            const int32_t size = number < 0 ? 0 : number > kMaxFileFontSize ? kMaxFileFontSize : number;
            style.fontSize = static_cast<decltype(style.fontSize)>(size);
        }
        return true;
    case kTagFaceName:
        chunk.ReadStringToBuffer(style.faceName);
        return true;
    case kTagText:
        if (!chunk.ReadString(style.text))
            style.text.Assign(L"");
        return true;
    default:
        return false;
    }
}

// The horizontal and vertical alignment, the line spacing, the box, the rotation and the two scales.
template <typename Layout>
void WriteTextBoxTags(ChunkWriter& writer, const Layout& layout)
{
    writer.WriteInt32(kTagHorizontalAlign, layout.horizontalAlign);
    writer.WriteInt32(kTagVerticalAlign, layout.verticalAlign);
    writer.WriteFloat(kTagLineSpacing, layout.lineSpacing);
    WriteRectRecord(writer, layout.box);
    writer.WriteFloat(kTagRotation, layout.rotation);
    writer.WriteFloat(kTagScaleX, layout.scaleX);
    writer.WriteFloat(kTagScaleY, layout.scaleY);
}

// The alignments, the line spacing and the scales (a non-finite or huge value is passed over). False
// for any other tag: the box and the rotation are the kind's (rich text moves its runs and erase
// strokes with them).
template <typename Layout>
bool ReadTextBoxTag(ChunkHeader& chunk, Layout& layout)
{
    int32_t number = 0;
    float value = 0.0f;
    switch (chunk.tag) {
    case kTagHorizontalAlign:
        if (chunk.ReadInt(number))
            layout.horizontalAlign = number;
        return true;
    case kTagVerticalAlign:
        if (chunk.ReadInt(number))
            layout.verticalAlign = number;
        return true;
    case kTagLineSpacing:
        if (ReadBoundedFloat(chunk, value))
            layout.lineSpacing = value;
        return true;
    case kTagScaleX:
        if (ReadBoundedFloat(chunk, value))
            layout.scaleX = value;
        return true;
    case kTagScaleY:
        if (ReadBoundedFloat(chunk, value))
            layout.scaleY = value;
        return true;
    default:
        return false;
    }
}
