// RichTextEditor: selection, caret and input-method drawing, and the input-method events.
#include "text/richtext/RichTextEditor.h"

#include "foundation/geometry/LMatrix4.h"
#include "graphics/LGraphics.h"
#include "ui/window/LWindow.h"

#include <cmath>
#include <cwchar>

void RichTextEditor::Draw(LGraphics& graphics)
{
    Relayout();
    ClampPositions();
    RichTextDocument& doc = *document;
    const float vertical = doc.verticalOffset;
    graphics.TranslateTransform(0.0f, vertical);

    if (HasSelection() && doc.lines.count > 0) {
        uint32_t s = 0;
        uint32_t e = 0;
        GetSelection(s, e);
        const TextSegment* first = doc.SegmentAt(s);
        const TextSegment* last = doc.SegmentAt(e);
        if (first && last) {
            const uint32_t ls = first->line;
            const uint32_t le = last->line;
            const float xs = doc.CaretPoint(s).x;
            const float xe = doc.CaretPoint(e).x;
            auto top = [&](uint32_t line) {
                return line == 0 ? 0.0f : doc.lines[line - 1].bottom + doc.lines[line - 1].leading;
            };
            auto bottom = [&](uint32_t line) { return doc.lines[line].bottom + doc.lines[line].leading; };
            if (ls == le) {
                graphics.FillRectLTRB(bounds.left + xs, bounds.top + top(ls), bounds.left + xe, bounds.top + bottom(ls),
                                      selectionBrush);
            } else {
                const TextLine& firstLine = doc.lines[ls];
                graphics.FillRectLTRB(bounds.left + xs, bounds.top + top(ls),
                                      bounds.left + firstLine.xOffset + firstLine.width, bounds.top + bottom(ls),
                                      selectionBrush);
                for (uint32_t line = ls + 1; line < le; ++line) {
                    const TextLine& whole = doc.lines[line];
                    graphics.FillRectLTRB(bounds.left + whole.xOffset, bounds.top + top(line),
                                          bounds.left + whole.xOffset + whole.width, bounds.top + bottom(line),
                                          selectionBrush);
                }
                graphics.FillRectLTRB(bounds.left + doc.lines[le].xOffset, bounds.top + top(le), bounds.left + xe,
                                      bounds.top + bottom(le), selectionBrush);
            }
        }
    }

    if (caretEnabled && !blinkOff) {
        LMatrix4 transform;
        graphics.GetTransform(transform);
        const float scaleX = std::fabs(transform.m[0]) > 1e-6f ? std::fabs(transform.m[0]) : 1.0f;
        const float width = 2.0f / scaleX;
        if (doc.Length() == 0 && doc.lines.count > 0) {
            const TextLine& line = doc.lines[0];
            const float x = bounds.left + line.xOffset;
            graphics.DrawLine(caretBrush, x, bounds.top, x, bounds.top + line.leading + line.bottom, width);
        } else if (const TextSegment* segment = doc.SegmentAt(caret)) {
            const TextLine& line = doc.lines[segment->line];
            const float offset = doc.OffsetInSegment(*segment, caret, nullptr);
            const float x = bounds.left + line.xOffset + segment->x + offset;
            graphics.DrawLine(caretBrush, x, bounds.top + segment->y + line.leading, x,
                              bounds.top + line.bottom + line.leading, width);
        }
    }

    if (composing) {
        DrawImeUnderlines(graphics);
        if (compositionEnd >= 0) {
            const LPointF at = doc.CaretPoint(static_cast<uint32_t>(compositionEnd));
            float x = at.x + bounds.left;
            float y = at.y + bounds.top - vertical;
            if (owner && owner->Handle())
                x += static_cast<float>(CharWidthsToPixels(owner->Handle(), 18.0f));
            LMatrix4 transform;
            graphics.GetTransform(transform);
            const float mx = x * transform.m[0] + y * transform.m[4] + transform.m[12];
            const float my = x * transform.m[1] + y * transform.m[5] + transform.m[13];
            int32_t point[2] = {static_cast<int32_t>(std::lround(mx)), static_cast<int32_t>(std::lround(my))};
            if (point[0] != lastImePoint[0] || point[1] != lastImePoint[1]) {
                lastImePoint[0] = point[0];
                lastImePoint[1] = point[1];
                Send(imePositionCode, reinterpret_cast<WPARAM>(point));
            }
        }
    }
    graphics.TranslateTransform(0.0f, -vertical);
}

void RichTextEditor::StartImeComposition()
{
    compositionStart = -1;
    compositionEnd = -1;
    imeUsed = 1;
    composing = 0;
    if (HasSelection())
        DeleteSelectionOrChar(true);
}

void RichTextEditor::OnImeComposition(const RichTextImeEvent& event)
{
    ClampPositions();
    if (compositionStart < 0 || compositionEnd < 0)
        compositionStart = compositionEnd = static_cast<int32_t>(caret);
    anchor = compositionStart;
    caret = static_cast<uint32_t>(compositionEnd);
    ReplaceSelection(event.text);
    const int32_t length = event.text ? static_cast<int32_t>(std::wcslen(event.text)) : 0;
    const int32_t cursor = event.cursor < 0 ? 0 : (event.cursor > length ? length : event.cursor);
    caret = static_cast<uint32_t>(compositionStart + cursor);
    if (event.selectionStart != event.selectionEnd && event.selectionStart >= 0 && event.selectionEnd <= length) {
        anchor = compositionStart + event.selectionStart;
        caret = static_cast<uint32_t>(compositionStart + event.selectionEnd);
        compositionTarget = event.selectionStart;
    }
    compositionEnd = compositionStart + length;
    ClampPositions();
    composing = event.result ? 0 : 1;
    if (event.result)
        EndImeComposition(&event);
    NotifyOwner();
}

void RichTextEditor::EndImeComposition(const RichTextImeEvent* event)
{
    if (compositionStart >= 0 && compositionEnd >= 0) {
        if (event && event->result && event->text) {
            anchor = compositionStart;
            caret = static_cast<uint32_t>(compositionEnd);
            ClampPositions();
            ReplaceSelection(event->text);
        } else {
            anchor = -1;
            caret = static_cast<uint32_t>(compositionEnd);
            ClampPositions();
        }
    }
    compositionStart = compositionEnd = -1;
    composing = 0;
}

void RichTextEditor::SetImeClauses(const uint32_t* boundaries, uint32_t count)
{
    if (!clauses.SetCount(boundaries ? count : 0))
        return;
    for (uint32_t i = 0; i < clauses.count; ++i)
        clauses[i] = boundaries[i];
}

void RichTextEditor::SetImeUnderlineWidth()
{
    if (owner && owner->Handle())
        thickUnderline = static_cast<float>(CharHeightsToPixels(owner->Handle(), 0.5f));
}

void RichTextEditor::DrawImeUnderlines(LGraphics& graphics)
{
    if (compositionStart < 0)
        return;
    RichTextDocument& doc = *document;
    for (uint32_t i = 0; i + 1 < clauses.count; ++i) {
        const uint32_t b = static_cast<uint32_t>(compositionStart) + clauses[i];
        const uint32_t e = static_cast<uint32_t>(compositionStart) + clauses[i + 1];
        if (e <= b || e > doc.Length())
            continue;
        const bool target = compositionTarget >= static_cast<int32_t>(clauses[i]) &&
                            compositionTarget < static_cast<int32_t>(clauses[i + 1]);
        const float width = target ? thickUnderline : 1.0f;
        const LPointF from = doc.CaretPoint(b);
        const LPointF to = doc.CaretPoint(e);
        if (from.y == to.y) {
            graphics.DrawLine(caretBrush, bounds.left + from.x + 5.0f, bounds.top + from.y, bounds.left + to.x - 5.0f,
                              bounds.top + to.y, width);
            continue;
        }
        for (uint32_t p = b; p < e; ++p) {
            const LPointF a = doc.CaretPoint(p);
            const LPointF z = doc.CaretPoint(p + 1);
            const float inset = p == b ? 5.0f : 0.0f;
            graphics.DrawLine(caretBrush, bounds.left + a.x + inset, bounds.top + a.y, bounds.left + z.x,
                              bounds.top + a.y, width);
        }
    }
}
