// RichTextDocument: construction and character formats.
#include "text/richtext/RichTextDocument.h"

#include "foundation/memory/LMemory.h"
#include "text/richtext/TextMeasureContext.h"

#include <cstring>
#include <cwchar>

void TextCharFormat::Reset()
{
    face[0] = 0;
    size = 0;
    bold = 0;
    italic = 0;
    underline = 0;
    colour = LColor{0, 255};
    horizontalAlign = 0;
    verticalAlign = 0;
}

RichTextDocument::RichTextDocument() : measure(&TextMeasureContext::Shared())
{
    text.InternFontName(L"Arial");
    text.InternColor(LColor{0, 255});
    text.InsertRun(0, kAttributeFont, 0);
    text.InsertRun(0, kAttributeSize, 24);
    text.InsertRun(0, kAttributeColour, 0);
    text.InsertRun(0, kAttributeBold, 0);
    text.InsertRun(0, kAttributeItalic, 0);
    text.InsertRun(0, kAttributeUnderline, 0);
}

RichTextDocument::~RichTextDocument()
{
    FreeAdjustments();
}

void RichTextDocument::FreeAdjustments()
{
    LListNode* node = adjustments;
    while (node) {
        LListNode* next = node->next;
        LFree(node);
        node = next;
    }
    adjustments = nullptr;
}

const CharFormat& RichTextDocument::FormatAt(uint32_t position)
{
    if (position != kTextEnd && !dirty) {
        if (const TextSegment* segment = SegmentAt(position))
            return segment->format;
    }
    // Without a current layout the runs are folded directly: at the position's character, the last one
    // for a position at the end.
    uint32_t at = 0;
    if (position != kTextEnd) {
        at = position;
        if (at >= text.Length() && text.Length() > 0)
            at = text.Length() - 1;
    }
    formatCache = text.FormatAt(at);
    return formatCache;
}

LColor RichTextDocument::ColourOf(const CharFormat& format) const
{
    if (format.colour < 0)
        return LColor{0, 255};
    return text.GetColor(static_cast<uint32_t>(format.colour));
}

void RichTextDocument::GetCharFormatAt(uint32_t position, TextCharFormat& out)
{
    out.Reset();
    const CharFormat format = FormatAt(position);
    const wchar_t* face = format.font >= 0 ? text.GetFontName(static_cast<uint32_t>(format.font)) : L"";
    std::wcsncpy(out.face, face, 259);
    out.face[259] = 0;
    out.size = format.size;
    out.bold = format.bold;
    out.italic = format.italic;
    out.underline = format.underline;
    out.colour = ColourOf(format);
    out.horizontalAlign = horizontalAlign;
    out.verticalAlign = verticalAlign;
}

void RichTextDocument::InsertFormatRuns(uint32_t position, const CharFormat& format)
{
    text.InsertRun(position, kAttributeFont, format.font);
    text.InsertRun(position, kAttributeSize, format.size);
    text.InsertRun(position, kAttributeColour, format.colour);
    text.InsertRun(position, kAttributeBold, format.bold);
    text.InsertRun(position, kAttributeItalic, format.italic);
    text.InsertRun(position, kAttributeUnderline, format.underline);
}

void RichTextDocument::ApplyCharFormat(uint32_t start, uint32_t end, const TextCharFormat& format)
{
    CharFormat wanted{};
    wanted.font = static_cast<int32_t>(text.InternFontName(format.face));
    wanted.colour = static_cast<int32_t>(text.InternColor(format.colour));
    wanted.size = format.size;
    wanted.bold = format.bold;
    wanted.italic = format.italic;
    wanted.underline = format.underline;
    if (start != 0 || end < text.Length()) {
        const CharFormat after = FormatAt(end);
        InsertFormatRuns(start, after);
        text.ClearRunsInRange(start, end);
    } else {
        text.ClearRunsInRange(0, kTextEnd);
    }
    InsertFormatRuns(start, wanted);
    horizontalAlign = format.horizontalAlign;
    verticalAlign = format.verticalAlign;
    dirty = true;
}

void RichTextDocument::SetRangeAttribute(uint32_t kind, int32_t value, uint32_t start, uint32_t end)
{
    const CharFormat after = FormatAt(end);
    dirty = true;
    const bool noneAtEnd = text.RemoveRunsOfKind(kind, start, end);
    text.InsertRun(start, kind, value);
    if (noneAtEnd && end != kTextEnd && end < text.Length())
        text.InsertRun(end, kind, after.Get(kind));
}

void RichTextDocument::SetRangeFontName(const wchar_t* face, uint32_t start, uint32_t end)
{
    SetRangeAttribute(kAttributeFont, static_cast<int32_t>(text.InternFontName(face)), start, end);
}

void RichTextDocument::SetRangeSize(float points, uint32_t start, uint32_t end)
{
    SetRangeAttribute(kAttributeSize, static_cast<int32_t>(points * 2.0f), start, end);
}

void RichTextDocument::SetRichTextRangeColor(LColor colour, uint32_t start, uint32_t end)
{
    SetRangeAttribute(kAttributeColour, static_cast<int32_t>(text.InternColor(colour)), start, end);
}

void RichTextDocument::SetRangeBold(uint8_t value, uint32_t start, uint32_t end)
{
    SetRangeAttribute(kAttributeBold, value, start, end);
}

void RichTextDocument::SetRangeItalic(uint8_t value, uint32_t start, uint32_t end)
{
    SetRangeAttribute(kAttributeItalic, value, start, end);
}

void RichTextDocument::SetRangeUnderline(uint8_t value, uint32_t start, uint32_t end)
{
    SetRangeAttribute(kAttributeUnderline, value, start, end);
}
