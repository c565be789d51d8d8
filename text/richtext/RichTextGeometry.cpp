// RichTextDocument: positions, points and pieces of the last layout.
#include "text/richtext/RichTextDocument.h"
#include "text/richtext/Surrogates.h"

#include "text/richtext/TextMeasureContext.h"

namespace {

constexpr float kMaxEmSize = 10000.0f;

} // namespace

void RichTextDocument::MakeSegmentFont(const CharFormat& format, LFontDesc& out) const
{
    const wchar_t* face = format.font >= 0 ? text.GetFontName(static_cast<uint32_t>(format.font)) : L"";
    if (!face[0])
        face = L"Arial";
    float em = static_cast<float>(format.size) * 0.5f * scale;
    // Sizes come from outside data: none below 0 and none so large that GDI+ refuses the font.
    if (!(em > 0.0f))
        em = 0.0f;
    if (em > kMaxEmSize)
        em = kMaxEmSize;
    uint32_t style = 0;
    if (format.bold)
        style |= LFontDesc::StyleBold;
    if (format.italic)
        style |= LFontDesc::StyleItalic;
    if (format.underline)
        style |= LFontDesc::StyleUnderline;
    out.Set(face, em, LFontDesc::UnitWorld, style);
}

const TextSegment* RichTextDocument::SegmentAt(uint32_t position) const
{
    for (uint32_t i = 0; i < segments.count; ++i) {
        const TextSegment& segment = segments[i];
        if (segment.end < position)
            continue;
        if (position == segment.end && i + 1 < segments.count && segments[i + 1].start == position)
            return &segments[i + 1];
        return &segment;
    }
    return nullptr;
}

float RichTextDocument::CharAdvance(uint32_t position, uint32_t units)
{
    float w = 0.0f;
    float h = 0.0f;
    measure->MeasureChar(text.GetText() + position, units, &w, &h);
    if (!adjustments)
        return w;
    return w + TrackingBetween(position, position + 1) + KerningAt(position);
}

float RichTextDocument::OffsetInSegment(const TextSegment& segment, uint32_t position, float* lineBottom)
{
    if (lineBottom)
        *lineBottom = segment.line < lines.count ? lines[segment.line].bottom + verticalOffset : verticalOffset;
    if (position < segment.start || position > segment.end)
        return 0.0f;
    LFontDesc font;
    MakeSegmentFont(segment.format, font);
    const wchar_t* chars = text.GetText();
    float x = 0.0f;
    TextMeasureLock lock(*measure);
    measure->SetFont(font);
    for (uint32_t p = segment.start; p < position;) {
        const uint32_t units = IsHighSurrogate(chars[p]) && p + 1 < segment.end && IsLowSurrogate(chars[p + 1]) ? 2 : 1;
        x += CharAdvance(p, units);
        p += units;
    }
    return x;
}

LPointF RichTextDocument::CaretPoint(uint32_t position)
{
    if (text.Length() == 0)
        return LPointF{lines.count ? lines[0].xOffset : 0.0f, lines.count ? lines[0].bottom + verticalOffset : 0.0f};
    const TextSegment* segment = SegmentAt(position);
    if (!segment)
        return LPointF{0.0f, 0.0f};
    float bottom = 0.0f;
    const float offset = OffsetInSegment(*segment, position, &bottom);
    const float xOffset = segment->line < lines.count ? lines[segment->line].xOffset : 0.0f;
    return LPointF{xOffset + segment->x + offset, bottom};
}

int32_t RichTextDocument::PositionInSegment(const TextSegment& segment, float x)
{
    const float xOffset = segment.line < lines.count ? lines[segment.line].xOffset : 0.0f;
    float d = x - (xOffset + segment.x);
    LFontDesc font;
    MakeSegmentFont(segment.format, font);
    const wchar_t* chars = text.GetText();
    TextMeasureLock lock(*measure);
    measure->SetFont(font);
    uint32_t p = segment.start;
    while (p < segment.end) {
        const uint32_t units = IsHighSurrogate(chars[p]) && p + 1 < segment.end && IsLowSurrogate(chars[p + 1]) ? 2 : 1;
        const float g = CharAdvance(p, units);
        // A point past 70 % of a character's advance belongs after it.
        if (d - 0.7f * g < 0.0f)
            break;
        d -= g;
        p += units;
    }
    return static_cast<int32_t>(p);
}

int32_t RichTextDocument::PositionFromPoint(float x, float y)
{
    if (text.Length() == 0 || lines.count == 0)
        return 0;
    y -= verticalOffset;
    uint32_t lineIndex = lines.count - 1;
    for (uint32_t i = 0; i < lines.count; ++i)
        if (lines[i].bottom + lines[i].leading > y) {
            lineIndex = i;
            break;
        }
    const TextLine& line = lines[lineIndex];
    const TextSegment* found = nullptr;
    for (uint32_t i = line.firstSegment; i < segments.count && segments[i].line == lineIndex; ++i) {
        if (found && segments[i].x + line.xOffset > x)
            break;
        found = &segments[i];
    }
    if (!found)
        return -1;
    return PositionInSegment(*found, x);
}

float RichTextDocument::ContentHeight() const
{
    if (lines.count == 0)
        return 0.0f;
    if (lines.count == 1)
        return lines[0].bottom;
    const TextLine& last = lines[lines.count - 1];
    const TextLine& before = lines[lines.count - 2];
    const float segmentAscent = last.lastSegment < segments.count ? segments[last.lastSegment].ascent : last.ascent;
    const float segmentY = last.lastSegment < segments.count ? segments[last.lastSegment].y : before.bottom;
    return last.ascent - segmentAscent + segmentY + last.leading + (last.bottom - before.bottom);
}

float RichTextDocument::VerticalOffsetFor(float height) const
{
    if (verticalAlign == 0)
        return 0.0f;
    if (verticalAlign == 2)
        return height - ContentHeight();
    return height * 0.5f - ContentHeight() * 0.5f;
}

void RichTextDocument::ExportPieces(const LRectF& rect, LArray<TextSegment>& out)
{
    Layout(rect.right - rect.left, rect.bottom - rect.top);
    const wchar_t* chars = text.GetText();
    for (uint32_t i = 0; i < segments.count; ++i) {
        const TextSegment segment = segments[i];
        if (segment.start >= segment.end)
            continue;
        const TextLine& line = lines[segment.line];
        const bool startsLine = line.firstSegment == i;
        LFontDesc font;
        MakeSegmentFont(segment.format, font);
        float x = segment.x + line.xOffset;
        uint32_t from = segment.start;
        bool first = true;
        while (from < segment.end) {
            uint32_t to = segment.end;
            float adjustment = 0.0f;
            NextAdjustmentBoundary(from, segment.end, to, adjustment);
            if (to <= from)
                to = from + 1;
            // Tracked pieces go character by character, each with the tracking value.
            if (adjustment != 0.0f && to > from + 1)
                to = from + (IsHighSurrogate(chars[from]) && from + 1 < segment.end ? 2 : 1);
            if (first && startsLine)
                adjustment = 0.0f;
            float w = 0.0f;
            float h = 0.0f;
            {
                TextMeasureLock lock(*measure);
                measure->SetFont(font);
                measure->Measure(chars + from, to - from, &w, &h);
            }
            TextSegment piece = segment;
            piece.start = from;
            piece.end = to;
            piece.x = x + adjustment;
            piece.y = segment.y + line.leading + verticalOffset + (line.ascent - segment.ascent);
            piece.width = w + adjustment;
            uint32_t index = out.count;
            if (TextSegment* slot = out.NextSlot(index)) {
                out.count = index;
                *slot = piece;
            }
            x += w + adjustment;
            from = to;
            first = false;
        }
    }
}
