// The export of a rich-text document into runs: the runs a rich text element keeps (with its automatic
// name) and the positioned runs that carry its spacing adjustments.
#include "text/elements/RichTextElement.h"
#include "text/elements/TextEditTools.h"
#include "text/richtext/RichTextDocument.h"

#include <new>

namespace {

// The automatic name: the first words of the text, "..." after the third separator (an appended
// space or a line change) or past 40 characters.
class AutomaticName {
public:
    void LineChange()
    {
        if (m_done)
            return;
        if (Separator())
            return;
        if (m_name.length > 0 && !EndsInSpace())
            Append(L' ');
    }
    void Character(wchar_t c)
    {
        if (m_done || c < 32)
            return;
        if (c == L' ') {
            if (m_name.length == 0 || EndsInSpace())
                return;
            if (Separator())
                return;
            Append(c);
            return;
        }
        if (m_appended > 40) {
            Finish();
            return;
        }
        Append(c);
    }
    const LString& Text() const { return m_name; }

private:
    bool EndsInSpace() const { return m_name.length > 0 && m_name.Text()[m_name.length - 1] == L' '; }
    // Counts a separator; true when it was the third and the name is finished.
    bool Separator()
    {
        if (++m_separators < 3)
            return false;
        Finish();
        return true;
    }
    void Append(wchar_t c)
    {
        m_name.AppendChar(c);
        ++m_appended;
    }
    void Finish()
    {
        m_name.Append(L"...");
        m_done = true;
    }

    LString m_name;
    uint32_t m_appended = 0;
    uint32_t m_separators = 0;
    bool m_done = false;
};

// A run of the segment's characters [start, end) placed at (left, top), reaching to the box's right
// and bottom; null when the piece holds a zero character or memory runs out.
TextRun* MakeSegmentRun(RichTextDocument& document, const TextSegment& segment, float left, float top,
                        const LRectF& box, AutomaticName* name)
{
    const wchar_t* chars = document.text.GetText();
    const uint32_t length = document.Length();
    const uint32_t end = segment.end < length ? segment.end : length;
    for (uint32_t i = segment.start; i < end; ++i) {
        if (chars[i] == 0)
            return nullptr;
    }
    auto* run = new (std::nothrow) TextRun();
    if (!run)
        return nullptr;
    LFontDesc font;
    document.MakeSegmentFont(segment.format, font);
    run->fontSize = font.size;
    run->bold = (font.style & LFontDesc::StyleBold) ? 1 : 0;
    run->italic = (font.style & LFontDesc::StyleItalic) ? 1 : 0;
    run->underline = (font.style & LFontDesc::StyleUnderline) ? 1 : 0;
    run->SetFace(font.faceName);
    TextCharFormat format;
    document.GetCharFormatAt(segment.start, format);
    run->colour = format.colour;
    run->paint = PaintValue::FromColour(format.colour);
    run->layoutRect = LRectF{left, top, box.right, box.bottom};
    if (end > segment.start)
        run->text.AppendUnits(chars + segment.start, end - segment.start);
    if (name) {
        for (uint32_t i = segment.start; i < end; ++i)
            name->Character(chars[i]);
    }
    return run;
}

// Appends a line feed to the last run of the list.
void EndLineOf(TextRun* last)
{
    if (last)
        last->text.AppendChar(L'\n');
}

} // namespace

bool TextEditTool::WriteRunsToRecord(RichTextElement& element, RichTextProperties& record, bool force)
{
    if (!document || document->Length() == 0 || placeholderShown) {
        const bool had = record.runs != nullptr;
        FreeTextRunList(record.runs);
        return had;
    }
    const LRectF& box = record.box;
    document->Layout(box.Width(), box.Height());
    AutomaticName name;
    TextRun* runs = nullptr;
    TextRun* last = nullptr;
    uint32_t previousEnd = 0;
    int64_t previousLine = -1;
    for (uint32_t i = 0; i < document->segments.count; ++i) {
        const TextSegment& segment = document->segments[i];
        const bool newLine = static_cast<int64_t>(segment.line) != previousLine;
        if (newLine && previousLine >= 0) {
            name.LineChange();
            if (segment.start != previousEnd)
                EndLineOf(last);
        }
        previousLine = segment.line;
        previousEnd = segment.end;
        const TextLine* line = segment.line < document->lines.count ? &document->lines[segment.line] : nullptr;
        const float left = box.left + (line ? line->xOffset : 0.0f) + segment.x;
        const float top =
                box.top + document->verticalOffset + segment.y + ((line ? line->ascent : 0.0f) - segment.ascent);
        TextRun* run = MakeSegmentRun(*document, segment, left, top, box, element.customName ? nullptr : &name);
        if (!run)
            continue;
        if (last)
            last->next = run;
        else
            runs = run;
        last = run;
    }
    if (!element.customName && !name.Text().IsEmpty())
        element.SetName(name.Text().Text());

    bool changed = force;
    if (!force) {
        const TextRun* a = runs;
        const TextRun* b = record.runs;
        for (; a && b; a = a->next, b = b->next) {
            if (!TextRun::Equals(*a, *b))
                break;
        }
        changed = a || b;
    }
    if (element.UsesPositionedRuns() && record.BuildPositionedRuns(*document, box, force || changed))
        changed = true;
    FreeTextRunList(record.runs);
    record.runs = runs;
    return changed;
}

bool RichTextProperties::BuildPositionedRuns(RichTextDocument& document, const LRectF& rect, bool force)
{
    if (!document.adjustments)
        return false;
    if (!force && SpacingAdjustmentsEqual(spacingAdjustments, document.adjustments))
        return false;
    LArray<TextSegment> pieces;
    document.ExportPieces(rect, pieces);
    CopySpacingAdjustments(spacingAdjustments, document.adjustments);
    if (!spacingAdjustments || pieces.count == 0)
        return false;
    TextRun* placed = nullptr;
    TextRun* last = nullptr;
    uint32_t previousEnd = 0;
    int64_t previousLine = -1;
    for (uint32_t i = 0; i < pieces.count; ++i) {
        const TextSegment& piece = pieces[i];
        if (previousLine >= 0 && static_cast<int64_t>(piece.line) != previousLine && piece.start != previousEnd)
            EndLineOf(last);
        previousLine = piece.line;
        previousEnd = piece.end;
        // A piece's y already holds its line's leading, the vertical offset and the drop from the line's
        // ascent to its own.
        TextRun* run = MakeSegmentRun(document, piece, rect.left + piece.x, rect.top + piece.y, rect, nullptr);
        if (!run)
            continue;
        if (last)
            last->next = run;
        else
            placed = run;
        last = run;
    }
    FreeTextRunList(positionedRuns);
    positionedRuns = placed;
    return true;
}
