// RichTextDocument::Layout: breaks the text into lines of segments for a width.
#include "text/richtext/RichTextDocument.h"
#include "text/richtext/Surrogates.h"

#include "text/richtext/TextMeasureContext.h"

#include <cmath>

namespace {

constexpr uint32_t kNone = 0xFFFFFFFFu;

float AlignOffset(int32_t align, float available, float width)
{
    if (align == 1)
        return (available - width) * 0.5f;
    if (align == 2)
        return available - width;
    return 0.0f;
}

// The break opportunity last recorded: the line is wrapped there when a later character overflows.
struct BreakChance {
    uint32_t position;
    float width;
    float height;
    float ascent;
    uint32_t line;
    uint32_t lastSegment;
};

class LineBreaker {
public:
    LineBreaker(RichTextDocument& doc, float width) : m_doc(doc), m_width(width), m_text(doc.text.GetText()) {}

    void Run();

private:
    RichTextDocument& m_doc;
    float m_width;
    const wchar_t* m_text;

    float m_lineWidth = 0.0f;
    float m_segmentX = 0.0f;
    uint32_t m_segmentStart = 0;
    float m_lineTop = 0.0f;
    float m_lineHeight = 0.0f;
    float m_lineAscent = 0.0f;
    uint32_t m_lineCount = 0;
    uint32_t m_firstSegment = kNone;
    uint32_t m_lastBreak = 0;
    bool m_hasChance = false;
    BreakChance m_chance{};
    float m_heightSinceChance = 0.0f;
    float m_ascentSinceChance = 0.0f;
    bool m_endsWithLineFeed = false;
    CharFormat m_format{};
    float m_ascent = 0.0f;

    void CloseSegment(uint32_t end)
    {
        TextSegment segment;
        segment.format = m_format;
        segment.start = m_segmentStart;
        segment.end = end;
        segment.x = m_segmentX;
        segment.y = m_lineTop;
        segment.ascent = m_ascent;
        segment.width = m_lineWidth - m_segmentX;
        segment.line = m_lineCount;
        uint32_t index = m_doc.segments.count;
        if (TextSegment* slot = m_doc.segments.NextSlot(index)) {
            m_doc.segments.count = index;
            *slot = segment;
            if (m_firstSegment == kNone)
                m_firstSegment = index - 1;
        }
    }

    void CloseLine(float width, float bottom, float ascent, uint32_t first, uint32_t last)
    {
        TextLine line;
        line.width = width;
        line.bottom = bottom;
        line.ascent = ascent;
        line.xOffset = AlignOffset(m_doc.horizontalAlign, m_width, width);
        line.leading = 0.0f;
        line.firstSegment = first == kNone ? last : first;
        line.lastSegment = last;
        uint32_t index = m_doc.lines.count;
        if (TextLine* slot = m_doc.lines.NextSlot(index)) {
            m_doc.lines.count = index;
            *slot = line;
        }
    }

    uint32_t LastSegmentIndex() const { return m_doc.segments.count ? m_doc.segments.count - 1 : 0; }

    // The adjustment added after the character at position while laying it out.
    float AdjustmentAfter(uint32_t position, bool atLineStart)
    {
        if (!m_doc.adjustments)
            return 0.0f;
        float sum = 0.0f;
        for (const LListNode* node = m_doc.adjustments; node; node = node->next) {
            const auto* adjustment = static_cast<const SpacingAdjustment*>(node);
            if (adjustment->kind == kSpacingTracking && adjustment->start <= position && position < adjustment->end)
                sum += static_cast<float>(adjustment->value);
            else if (adjustment->kind == kSpacingKerning && adjustment->start == position && !atLineStart)
                sum += static_cast<float>(adjustment->value);
        }
        if (atLineStart)
            for (const LListNode* node = m_doc.adjustments; node; node = node->next) {
                const auto* adjustment = static_cast<const SpacingAdjustment*>(node);
                if (adjustment->kind == kSpacingTracking && adjustment->start < position &&
                    position < adjustment->end) {
                    sum -= static_cast<float>(adjustment->value);
                    break;
                }
            }
        return sum;
    }

    void WrapAtChance(float w, float adjustment)
    {
        const BreakChance chance = m_chance;
        CloseLine(chance.width, m_lineTop + chance.height, chance.ascent, m_firstSegment, chance.lastSegment);
        for (uint32_t i = chance.lastSegment + 1; i < m_doc.segments.count; ++i) {
            TextSegment& moved = m_doc.segments[i];
            moved.y += chance.height;
            moved.line += 1;
            moved.x -= chance.width;
        }
        m_segmentX -= chance.width;
        ++m_lineCount;
        m_lineHeight = m_heightSinceChance;
        m_lineAscent = m_ascentSinceChance;
        m_lineTop += chance.height;
        m_lineWidth = m_lineWidth - chance.width + w + adjustment;
        m_firstSegment = chance.lastSegment + 1 < m_doc.segments.count ? chance.lastSegment + 1 : kNone;
        m_hasChance = false;
    }

    void LayoutRange(uint32_t start, uint32_t end, float previousEm, bool& previousEmKnown);
};

void LineBreaker::LayoutRange(uint32_t start, uint32_t end, float previousEm, bool& previousEmKnown)
{
    TextMeasureContext& measure = *m_doc.measure;
    const uint32_t length = m_doc.text.Length();
    LFontDesc font;
    m_doc.MakeSegmentFont(m_format, font);
    const float em = font.size;
    measure.Lock();
    measure.SetFont(font);
    m_ascent = measure.Ascent();
    const float ascentBeforeRange = m_lineAscent;
    if (m_lineAscent < m_ascent)
        m_lineAscent = m_ascent;
    if (m_ascentSinceChance < m_ascent)
        m_ascentSinceChance = m_ascent;

    uint32_t k = start;
    while (k < end) {
        const wchar_t c = m_text[k];
        const uint32_t units = IsHighSurrogate(c) && k + 1 < length && IsLowSurrogate(m_text[k + 1]) ? 2 : 1;
        float w = 0.0f;
        float h = 0.0f;
        measure.MeasureChar(m_text + k, units, &w, &h);
        const float heightBefore = m_lineHeight;
        if (m_lineHeight < h)
            m_lineHeight = h;
        if (m_heightSinceChance < h)
            m_heightSinceChance = h;
        const bool lineFeed = c == 10;
        const bool overflow = m_width < m_lineWidth + (m_lineWidth != 0.0f ? w : 0.0f) && k > m_lastBreak;
        const bool atLineStart = m_lineWidth == 0.0f && m_segmentStart == k;

        if (overflow && !lineFeed && m_hasChance && m_chance.line == m_lineCount && m_chance.position != 0 &&
            m_chance.position != k) {
            WrapAtChance(w, AdjustmentAfter(k, false));
        } else if (overflow || lineFeed) {
            // A line feed that opens a range of another size ends its line in the metrics it had.
            const bool sizeChange =
                    lineFeed && k == start && previousEmKnown && previousEm > 0.0f && em > 0.0f && previousEm != em;
            if (sizeChange) {
                if (m_lineAscent > ascentBeforeRange && ascentBeforeRange > 0.0f)
                    m_lineAscent = ascentBeforeRange;
                m_lineHeight = heightBefore;
            }
            // An overflow right after a closed segment leaves no empty segment behind.
            if (lineFeed || m_segmentStart < k || m_firstSegment == kNone)
                CloseSegment(k);
            m_lineTop += m_lineHeight;
            CloseLine(m_lineWidth, m_lineTop, m_lineAscent, m_firstSegment, LastSegmentIndex());
            m_endsWithLineFeed = lineFeed;
            m_lastBreak = k;
            m_segmentStart = k;
            if (lineFeed) {
                k += units;
                m_segmentStart = k;
            }
            m_lineWidth = 0.0f;
            m_lineHeight = 0.0f;
            m_segmentX = 0.0f;
            m_lineAscent = k < end ? m_ascent : 0.0f;
            ++m_lineCount;
            m_firstSegment = kNone;
            m_hasChance = false;
            if (sizeChange) {
                if (previousEm < em)
                    m_lineHeight = h;
                m_lineAscent = m_ascent;
                m_ascentSinceChance = m_ascent;
            }
            continue;
        } else {
            m_lineWidth += w + AdjustmentAfter(k, atLineStart);
        }

        // A space that ends a word (not followed by the end, a line feed or another space) closes the word's
        // segment, space included, and is where the line may wrap later.
        const uint32_t next = k + units;
        if (m_segmentStart < k && c == 32 && next < length && m_text[next] != 10 && m_text[next] != 32) {
            CloseSegment(next);
            m_hasChance = true;
            m_chance = BreakChance{k, m_lineWidth, m_lineHeight, m_lineAscent, m_lineCount, LastSegmentIndex()};
            m_heightSinceChance = 0.0f;
            m_ascentSinceChance = m_ascent;
            m_segmentX = m_lineWidth;
            m_segmentStart = next;
        }
        k = next;
    }
    measure.Unlock();
    if (m_segmentStart < end) {
        CloseSegment(end < length ? end : length);
        m_segmentX = m_lineWidth;
        m_segmentStart = end;
    }
    previousEmKnown = true;
}

void LineBreaker::Run()
{
    m_doc.segments.count = 0;
    m_doc.lines.count = 0;
    FormatCursor cursor;
    float previousEm = 0.0f;
    bool previousEmKnown = false;
    for (cursor.Begin(m_doc.text); cursor.valid; cursor.NextRange()) {
        cursor.Apply(m_format);
        const uint32_t end = cursor.end;
        LayoutRange(cursor.start, end, previousEm, previousEmKnown);
        previousEm = m_format.size * 0.5f * m_doc.scale;
    }
    if (m_firstSegment != kNone) {
        CloseLine(m_lineWidth, m_lineTop + m_lineHeight, m_lineAscent, m_firstSegment, LastSegmentIndex());
        m_endsWithLineFeed = false;
    }
    if (m_endsWithLineFeed && m_doc.lines.count > 0) {
        // The empty last paragraph: a line like the one before, with an empty segment for the caret.
        const TextLine before = m_doc.lines[m_doc.lines.count - 1];
        const float top = m_doc.lines.count > 1 ? m_doc.lines[m_doc.lines.count - 2].bottom : 0.0f;
        const float height = before.bottom - top;
        const CharFormat format =
                before.lastSegment < m_doc.segments.count ? m_doc.segments[before.lastSegment].format : m_format;
        const float ascent =
                before.lastSegment < m_doc.segments.count ? m_doc.segments[before.lastSegment].ascent : before.ascent;
        m_format = format;
        m_segmentStart = m_doc.text.Length();
        m_segmentX = 0.0f;
        m_lineWidth = 0.0f;
        m_lineTop = before.bottom;
        m_ascent = ascent;
        m_lineCount = m_doc.lines.count;
        m_firstSegment = kNone;
        CloseSegment(m_doc.text.Length());
        TextLine line = before;
        line.bottom = before.bottom + height;
        line.width = 0.0f;
        line.xOffset = AlignOffset(m_doc.horizontalAlign, m_width, 0.0f);
        line.firstSegment = line.lastSegment = LastSegmentIndex();
        uint32_t index = m_doc.lines.count;
        if (TextLine* slot = m_doc.lines.NextSlot(index)) {
            m_doc.lines.count = index;
            *slot = line;
        }
    }
}

} // namespace

void RichTextDocument::Layout(float width, float height)
{
    if (text.Length() == 0) {
        segments.count = 0;
        LFontDesc font;
        MakeSegmentFont(FormatAt(kTextEnd), font);
        float ascent = 0.0f;
        float descent = 0.0f;
        {
            TextMeasureLock lock(*measure);
            measure->SetFont(font);
            ascent = measure->Ascent();
            descent = measure->Descent();
        }
        if (!lines.SetCount(1))
            return;
        lines[0] = TextLine{0.0f, ascent + descent, ascent, AlignOffset(horizontalAlign, width, 0.0f), 0.0f, 0, 0};
        dirty = false;
        lastWidth = width;
        verticalOffset = VerticalOffsetFor(height);
        return;
    }
    if (!dirty && std::fabs(width - lastWidth) < scale * 0.125f) {
        verticalOffset = VerticalOffsetFor(height);
        return;
    }
    lastWidth = width;
    LineBreaker breaker(*this, width);
    breaker.Run();
    dirty = false;
    verticalOffset = VerticalOffsetFor(height);

    // Leading: a running total over the lines from the second on.
    float total = 0.0f;
    for (uint32_t i = 0; i < lines.count; ++i) {
        if (i > 0 && adjustments) {
            for (const LListNode* node = adjustments; node; node = node->next) {
                const auto* adjustment = static_cast<const SpacingAdjustment*>(node);
                if (adjustment->kind == kSpacingLeading && adjustment->start <= i && i <= adjustment->end) {
                    total += static_cast<float>(adjustment->value) * 0.01f * lines[i].ascent;
                    break;
                }
            }
        }
        lines[i].leading = total;
    }
}
