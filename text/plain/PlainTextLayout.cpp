// PlainTextEditor: line breaking, caret and point geometry, pending moves and drawing.
#include "text/plain/PlainTextEditor.h"

#include "foundation/geometry/LMatrix4.h"
#include "foundation/memory/LMemory.h"
#include "graphics/LFont.h"
#include "graphics/LGraphics.h"
#include "graphics/LSolidBrush.h"
#include "graphics/TextBoxLayout.h"

#include <cmath>

namespace {

constexpr float kHuge = 32767.0f;

bool IsSeparator(wchar_t c)
{
    return c <= 32 || c == L'-';
}

bool IsWhitespace(wchar_t c)
{
    return c == 32 || c == 9 || c == 10 || c == 13;
}

} // namespace

void FreePlainTextLines(LList& lines)
{
    LListNode* node = lines.head;
    while (node) {
        LListNode* next = node->next;
        delete static_cast<PlainTextLine*>(node);
        node = next;
    }
    lines.head = lines.tail = nullptr;
}

float MeasureStringWidth(LGraphics& graphics, const wchar_t* text)
{
    TextLayout layout;
    return layout.MeasureWidth(graphics, text);
}

void PlainTextEditor::SelectFont(LGraphics& graphics) const
{
    uint32_t style = 0;
    if (bold)
        style |= LFontDesc::StyleBold;
    if (italic)
        style |= LFontDesc::StyleItalic;
    if (underline)
        style |= LFontDesc::StyleUnderline;
    LFontDesc desc;
    desc.Set(faceName, fontSize, fontUnit, style);
    graphics.SetFont(desc);
}

bool PlainTextEditor::IsTooWide(LGraphics& graphics, const wchar_t* piece)
{
    TextLayout layout;
    layout.box = box;
    layout.scale = zoom > 0.0001f ? zoom : 0.0001f;
    return layout.ExceedsBoxWidth(graphics, piece);
}

int PlainTextEditor::GetHalfDotWidth(LGraphics& graphics)
{
    const float two = MeasureStringWidth(graphics, L"..");
    const float one = MeasureStringWidth(graphics, L".");
    return static_cast<int>(std::lround((two - one) * 0.5f));
}

void PlainTextEditor::BreakLines(LGraphics& graphics, LArray<int32_t>& breaks)
{
    const uint32_t length = text.length;
    if (!breaks.SetCount(length + 1))
        return;
    for (uint32_t i = 0; i <= length; ++i)
        breaks[i] = -1;
    breaks[0] = 0;
    uint32_t lines = 1;
    auto push = [&](uint32_t start) {
        if (lines <= length)
            breaks[lines++] = static_cast<int32_t>(start);
    };
    const wchar_t* chars = text.Text();
    uint32_t lineStart = 0;
    uint32_t wordStart = 0;
    LString piece;
    for (uint32_t i = 0; i <= length; ++i) {
        const bool atEnd = i == length;
        const bool separator = !atEnd && IsSeparator(chars[i]);
        const bool previousSeparator = i > 0 && IsSeparator(chars[i - 1]);
        if (!atEnd && !separator && (i == 0 || previousSeparator))
            wordStart = i;
        if (atEnd || (i > 0 && separator != previousSeparator)) {
            for (;;) {
                if (i <= lineStart + 1)
                    break;
                piece.AssignMid(chars, static_cast<int>(lineStart), static_cast<int>(i - lineStart));
                if (!IsTooWide(graphics, piece.Text()))
                    break;
                if (wordStart > lineStart) {
                    lineStart = wordStart;
                    push(lineStart);
                    continue;
                }
                // A word longer than the line: cut it where a character no longer fits.
                uint32_t cut = i;
                LString trial;
                for (uint32_t j = lineStart; j < i; ++j) {
                    trial.AppendChar(chars[j]);
                    if (IsTooWide(graphics, trial.Text())) {
                        cut = j == lineStart ? j + 1 : j;
                        break;
                    }
                }
                if (cut >= i)
                    break;
                lineStart = cut;
                push(lineStart);
            }
        }
        if (!atEnd && chars[i] == 10) {
            lineStart = i + 1;
            wordStart = i + 1;
            push(lineStart);
        }
    }
}

void PlainTextEditor::SplitLines(LList& lines, LGraphics& graphics)
{
    LArray<int32_t> breaks;
    BreakLines(graphics, breaks);
    for (uint32_t i = 0; i < breaks.count && breaks[i] >= 0; ++i) {
        const uint32_t start = static_cast<uint32_t>(breaks[i]);
        const bool last = i + 1 >= breaks.count || breaks[i + 1] < 0;
        const uint32_t end = last ? text.length : static_cast<uint32_t>(breaks[i + 1]);
        auto* node = new PlainTextLine();
        if (!node)
            continue;
        node->next = nullptr;
        node->flag = 0;
        node->text.AssignMid(text.Text(), static_cast<int>(start), static_cast<int>(end - start));
        lines.Append(node);
    }
}

float PlainTextEditor::Width(LGraphics& graphics, uint32_t start, uint32_t end, bool trimTrailing)
{
    if (trimTrailing)
        while (end > start && IsWhitespace(text.Text()[end - 1]))
            --end;
    if (end <= start)
        return 0.0f;
    LString piece;
    piece.AssignMid(text.Text(), static_cast<int>(start), static_cast<int>(end - start));
    return MeasureStringWidth(graphics, piece.Text());
}

float PlainTextEditor::HeightOf(LGraphics& graphics, const wchar_t* piece)
{
    // A text that ends with a line feed is measured with a dot on its empty last line.
    LString measured(piece);
    if (measured.length == 0 || measured.Text()[measured.length - 1] == 10)
        measured.Append(L".");
    const float scale = zoom > 0.0001f ? zoom : 0.0001f;
    LTextFormat format;
    float width = 0.0f;
    float height = 0.0f;
    graphics.MeasureStringTypographic(LRectF{0.0f, 0.0f, (box.right - box.left) / scale, kHuge}, format, &width,
                                      &height, measured.Text());
    return height;
}

uint32_t PlainTextEditor::LineOf(const LArray<int32_t>& breaks, uint32_t position, uint32_t& lineEnd) const
{
    uint32_t line = 0;
    for (uint32_t i = 0; i < breaks.count && breaks[i] >= 0; ++i)
        if (static_cast<uint32_t>(breaks[i]) <= position)
            line = i;
    const bool last = line + 1 >= breaks.count || breaks[line + 1] < 0;
    lineEnd = last ? text.length : static_cast<uint32_t>(breaks[line + 1]);
    return line;
}

void PlainTextEditor::GetCaretPoint(LGraphics& graphics, uint32_t position, int32_t& x, int32_t& y)
{
    if (position > text.length)
        position = text.length;
    LArray<int32_t> breaks;
    BreakLines(graphics, breaks);
    uint32_t lineEnd = 0;
    const uint32_t line = LineOf(breaks, position, lineEnd);
    const uint32_t lineStart = breaks.count ? static_cast<uint32_t>(breaks[line]) : 0;
    const float scale = zoom > 0.0001f ? zoom : 0.0001f;
    const float room = (box.right - box.left) / scale;
    float fx = box.left;
    if (horizontalAlign == 2)
        fx = box.left + room - Width(graphics, position, lineEnd, true);
    else if (horizontalAlign == 1)
        fx = box.left + (room - Width(graphics, lineStart, lineEnd, true)) * 0.5f +
             Width(graphics, lineStart, position, false);
    else
        fx = box.left + Width(graphics, lineStart, position, false);

    const float h = HeightOf(graphics, text.Text());
    // The text through the caret's line, without the line feed that ends it (an empty last line keeps the
    // one before it and is measured with a dot).
    uint32_t through = lineEnd;
    if (through > lineStart && text.Text()[through - 1] == 10)
        --through;
    LString upToLine;
    upToLine.AssignMid(text.Text(), 0, static_cast<int>(through));
    const float o = HeightOf(graphics, upToLine.Text());
    float fy = box.top + o;
    if (verticalAlign == 1)
        fy = box.top + (box.bottom - box.top) / (2.0f * scale) - h * 0.5f + o;
    else if (verticalAlign == 2)
        fy = box.top + (box.bottom - box.top) / scale - (h - o);
    x = static_cast<int32_t>(std::lround(fx));
    y = static_cast<int32_t>(std::lround(fy));
}

uint32_t PlainTextEditor::PositionFromPoint(LGraphics& graphics, int32_t x, int32_t y)
{
    LArray<int32_t> breaks;
    BreakLines(graphics, breaks);
    uint32_t lineCount = 0;
    while (lineCount < breaks.count && breaks[lineCount] >= 0)
        ++lineCount;
    if (lineCount == 0)
        return 0;
    // The line: the first whose bottom lies below the point.
    uint32_t line = lineCount - 1;
    for (uint32_t i = 0; i < lineCount; ++i) {
        int32_t cx = 0;
        int32_t cy = 0;
        GetCaretPoint(graphics, static_cast<uint32_t>(breaks[i]), cx, cy);
        if (cy > y) {
            line = i;
            break;
        }
    }
    const uint32_t start = static_cast<uint32_t>(breaks[line]);
    uint32_t end = line + 1 < lineCount ? static_cast<uint32_t>(breaks[line + 1]) : text.length;
    if (end > start && text.Text()[end - 1] == 10)
        --end;
    // The position whose caret lies nearest: a character is taken when the point is before its middle.
    uint32_t best = start;
    int32_t bestDistance = 0x7FFFFFFF;
    for (uint32_t p = start; p <= end; ++p) {
        int32_t cx = 0;
        int32_t cy = 0;
        GetCaretPoint(graphics, p, cx, cy);
        const int32_t distance = cx > x ? cx - x : x - cx;
        if (distance < bestDistance) {
            bestDistance = distance;
            best = p;
        }
    }
    return best;
}

void PlainTextEditor::ApplyPendingMoves(LGraphics& graphics)
{
    const bool lineMove = moveLineUp || moveLineDown || moveLineStart || moveLineEnd;
    const uint32_t oldCaret = caret;
    if (lineMove) {
        LArray<int32_t> breaks;
        BreakLines(graphics, breaks);
        uint32_t lineCount = 0;
        while (lineCount < breaks.count && breaks[lineCount] >= 0)
            ++lineCount;
        if (caret > text.length)
            caret = text.length;
        uint32_t lineEnd = 0;
        const uint32_t line = LineOf(breaks, caret, lineEnd);
        const uint32_t lineStart = lineCount ? static_cast<uint32_t>(breaks[line]) : 0;
        const uint32_t column = caret - lineStart;
        if (moveLineUp && line > 0) {
            const uint32_t start = static_cast<uint32_t>(breaks[line - 1]);
            const uint32_t last = lineStart > start ? lineStart - 1 : start;
            caret = start + column < last ? start + column : last;
        } else if (moveLineDown && line + 1 < lineCount) {
            const uint32_t start = static_cast<uint32_t>(breaks[line + 1]);
            const uint32_t limit = line + 2 < lineCount ? static_cast<uint32_t>(breaks[line + 2]) - 1 : text.length;
            caret = start + column < limit ? start + column : limit;
        } else if (moveLineStart) {
            caret = lineStart;
        } else if (moveLineEnd) {
            caret = line + 1 < lineCount ? static_cast<uint32_t>(breaks[line + 1]) - 1 : text.length;
        }
        moveLineUp = moveLineDown = moveLineStart = moveLineEnd = 0;
        if (selectionStart >= 0 && selectionEnd >= 0) {
            if (selectionEnd == static_cast<int32_t>(oldCaret))
                selectionEnd = static_cast<int32_t>(caret);
            else if (selectionStart == static_cast<int32_t>(oldCaret))
                selectionStart = static_cast<int32_t>(caret);
            if (selectionStart == selectionEnd) {
                selectionStart = selectionEnd = -1;
            } else if (selectionStart > selectionEnd) {
                const int32_t swap = selectionStart;
                selectionStart = selectionEnd;
                selectionEnd = swap;
            }
        }
    }
    if (selectByPoints) {
        selectByPoints = 0;
        uint32_t a = PositionFromPoint(graphics, selectionPoints[0], selectionPoints[1]);
        uint32_t b = PositionFromPoint(graphics, selectionPoints[2], selectionPoints[3]);
        caret = b;
        if (b < a) {
            const uint32_t swap = a;
            a = b;
            b = swap;
        }
        selectionStart = a == b ? -1 : static_cast<int32_t>(a);
        selectionEnd = a == b ? -1 : static_cast<int32_t>(b);
    }
    if (placeCaretAtPoint) {
        placeCaretAtPoint = 0;
        caret = PositionFromPoint(graphics, selectionPoints[0], selectionPoints[1]);
    }
}

void PlainTextEditor::DrawSelection(LGraphics& graphics)
{
    if (!HasSelection())
        return;
    LArray<int32_t> breaks;
    BreakLines(graphics, breaks);
    const float lineHeight = HeightOf(graphics, L"x");
    LSolidBrush brush;
    brush.FromColor(selectionColour);
    const uint32_t start = static_cast<uint32_t>(selectionStart);
    const uint32_t end = static_cast<uint32_t>(selectionEnd) < text.length ? selectionEnd : text.length;
    for (uint32_t i = 0; i < breaks.count && breaks[i] >= 0; ++i) {
        const uint32_t lineStart = static_cast<uint32_t>(breaks[i]);
        const bool last = i + 1 >= breaks.count || breaks[i + 1] < 0;
        const uint32_t lineEnd = last ? text.length : static_cast<uint32_t>(breaks[i + 1]);
        const uint32_t from = start > lineStart ? start : lineStart;
        const uint32_t to = end < lineEnd ? end : lineEnd;
        if (to <= from)
            continue;
        int32_t x1 = 0;
        int32_t y1 = 0;
        int32_t x2 = 0;
        int32_t y2 = 0;
        GetCaretPoint(graphics, from, x1, y1);
        GetCaretPoint(graphics, to, x2, y2);
        if (y2 != y1) // the range runs to the end of the line
            x2 = static_cast<int32_t>(std::lround(x1 + Width(graphics, from, to, false)));
        graphics.FillRectLTRB(static_cast<float>(x1), static_cast<float>(y1) - lineHeight, static_cast<float>(x2),
                              static_cast<float>(y1), brush);
    }
}

void PlainTextEditor::Draw(LGraphics& graphics)
{
    if (hidden)
        return;
    graphics.SetAntiAlias(true);
    if (!transparent)
        graphics.FillRectColour(backgroundColour, std::round(box.left), std::round(box.top),
                                std::round(box.right) - std::round(box.left),
                                std::round(box.bottom) - std::round(box.top));
    const float scale = zoom > 0.0001f ? zoom : 0.0001f;
    graphics.TranslateTransform((1.0f - scale) * box.left, (1.0f - scale) * box.top);
    graphics.ScaleTransform(scale, scale);
    // Measuring needs the font even when the text is hidden.
    SelectFont(graphics);
    graphics.textColour = LColor{textColour, textAlpha};
    ApplyPendingMoves(graphics);
    DrawSelection(graphics);

    const float width = (box.right - box.left) / scale;
    const float height = (box.bottom - box.top) / scale;
    if (!hideText && text.length > 0) {
        LString drawn(text);
        if (drawn.Text()[drawn.length - 1] == 10)
            drawn.Append(L" ");
        LSolidBrush brush;
        brush.FromColor(LColor{textColour, textAlpha});
        const LRectF area{box.left, box.top, box.left + width, box.top + height};
        if (typographic) {
            LTextFormat format;
            format.horizontalAlignment = horizontalAlign;
            format.verticalAlignment = verticalAlign;
            format.wrap = 1;
            if (lineSpacing != 1.0f) {
                float w = 0.0f;
                float lineHeight = 0.0f;
                graphics.MeasureStringTypographic(area, format, &w, &lineHeight, L"test\n");
                LList lines;
                SplitLines(lines, graphics);
                int k = 0;
                for (LListNode* node = lines.head; node && height > 0.0f; node = node->next, ++k) {
                    const float y = box.top + static_cast<float>(k) * lineSpacing * lineHeight;
                    graphics.DrawStringTypographic(LRectF{box.left, y, box.left + width, y + lineHeight * 2.0f},
                                                   static_cast<PlainTextLine*>(node)->text.Text(), format, brush);
                }
                FreePlainTextLines(lines);
            } else {
                graphics.DrawStringTypographic(area, drawn.Text(), format, brush);
            }
        } else if (graphics.dc) {
            LFontDesc desc;
            desc.Set(faceName, fontSize, fontUnit, (bold ? 1u : 0u) | (italic ? 2u : 0u) | (underline ? 4u : 0u));
            LFont font;
            font.SelectFromDesc(desc, graphics);
            SetTextColor(graphics.dc, textColour);
            graphics.DrawTextWrapped(drawn.Text(), static_cast<int>(box.left), static_cast<int>(box.top),
                                     static_cast<int>(width), static_cast<int>(height));
        }
    }

    if (!hideText && caretEnabled && caretShown && !HasSelection()) {
        int32_t x = 0;
        int32_t y = 0;
        GetCaretPoint(graphics, caret, x, y);
        float dotWidth = 0.0f;
        float dotHeight = 0.0f;
        graphics.MeasureStringTypographic(LRectF{0.0f, 0.0f, kHuge, kHuge}, LTextFormat(), &dotWidth, &dotHeight, L".");
        const float top = box.top;
        const float bottom = box.top + height;
        float y1 = static_cast<float>(y) - std::round(dotHeight);
        float y2 = static_cast<float>(y);
        y1 = y1 < top ? top : (y1 > bottom ? bottom : y1);
        y2 = y2 < top ? top : (y2 > bottom ? bottom : y2);
        const float fx = static_cast<float>(x);
        if (fx >= box.left && fx <= box.left + width) {
            const uint32_t inverse = (255 - (backgroundColour & 0xFF)) | (255 - ((backgroundColour >> 8) & 0xFF)) << 8 |
                                     (255 - ((backgroundColour >> 16) & 0xFF)) << 16;
            LMatrix4 transform;
            graphics.GetTransform(transform);
            const float m11 = transform.m[0];
            const float m12 = transform.m[1];
            const float length = std::sqrt(m11 * m11 + m12 * m12);
            graphics.DrawLineColour(transparent ? caretColour : inverse, fx, y1, fx, y2,
                                    length > 0.0f ? 1.0f / length : 1.0f);
        }
    }
    graphics.ResetTransform();
}
