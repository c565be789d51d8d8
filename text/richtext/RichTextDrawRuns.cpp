// RichTextEditor::DrawRuns: a document's segments drawn through GDI+.
#include "text/richtext/RichTextEditor.h"

#include "graphics/LGraphics.h"
#include "graphics/LSolidBrush.h"
#include "text/richtext/RichTextDocument.h"
#include "text/richtext/TextMeasureContext.h"
#include "text/richtext/Surrogates.h"

#include <cwchar>

namespace {


uint32_t CharactersIn(const wchar_t* text, uint32_t units)
{
    uint32_t characters = 0;
    for (uint32_t i = 0; i < units; ++characters)
        i += IsHighSurrogate(text[i]) && i + 1 < units ? 2 : 1;
    return characters;
}


// Selects the font into the graphics; an unknown face draws as Arial.
void SelectFont(LGraphics& graphics, const LFontDesc& font)
{
    graphics.graphicsStatus = 0;
    graphics.SetFont(font);
    if (graphics.graphicsStatus == 0)
        return;
    LFontDesc fallback;
    fallback.Set(L"Arial", font.size, font.unit, font.style);
    graphics.SetFont(fallback);
}

} // namespace

void RichTextEditor::DrawRuns(LGraphics& graphics, RichTextDocument& doc, LSolidBrush& brush, const LRectF& rect)
{
    doc.Layout(rect.right - rect.left, rect.bottom - rect.top);
    const wchar_t* chars = doc.text.GetText();
    LFontDesc selected;
    bool anySelected = false;
    LColor colour{0, 255};
    bool anyColour = false;
    for (uint32_t i = 0; i < doc.segments.count; ++i) {
        const TextSegment segment = doc.segments[i];
        if (segment.start >= segment.end || segment.line >= doc.lines.count)
            continue;
        const TextLine& line = doc.lines[segment.line];
        LFontDesc font;
        doc.MakeSegmentFont(segment.format, font);
        if (font.size <= 0.0f)
            continue;
        if (!anySelected || !SameFontDesc(font, selected)) {
            SelectFont(graphics, font);
            selected.CopyFrom(font);
            anySelected = true;
        }
        const LColor segmentColour = doc.ColourOf(segment.format);
        if (!anyColour || segmentColour != colour) {
            brush.FromColor(segmentColour);
            colour = segmentColour;
            anyColour = true;
        }
        const float y = rect.top + segment.y + line.leading + doc.verticalOffset + (line.ascent - segment.ascent);
        float x = rect.left + segment.x + line.xOffset;
        uint32_t from = segment.start;
        bool first = true;
        while (from < segment.end) {
            uint32_t to = segment.end;
            float adjustment = 0.0f;
            if (doc.adjustments) {
                doc.NextAdjustmentBoundary(from, segment.end, to, adjustment);
                if (to <= from)
                    to = from + 1;
                if (adjustment != 0.0f && to > from + 1)
                    to = from + (IsHighSurrogate(chars[from]) && from + 1 < segment.end ? 2 : 1);
            }
            if (first)
                adjustment = 0.0f;
            const uint32_t characters = CharactersIn(chars + from, to - from);
            if (characters == 0)
                break;
            x += adjustment;
            graphics.DrawStringAtPoint(LPointF{x, y}, chars + from, static_cast<int>(characters), brush);
            if (to < segment.end) {
                float w = 0.0f;
                float h = 0.0f;
                graphics.MeasureStringPrefix(LRectF{0.0f, 0.0f, 0.0f, 0.0f}, LTextFormat::Zeroed(), &w, &h,
                                             chars + from, static_cast<int>(characters));
                x += w;
            }
            from = to;
            first = false;
        }
    }
}
