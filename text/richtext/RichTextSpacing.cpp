// RichTextDocument: leading, kerning and tracking adjustments.
#include "text/richtext/RichTextDocument.h"

#include "foundation/memory/LMemory.h"

namespace {

SpacingAdjustment* NextOf(const SpacingAdjustment* node)
{
    return static_cast<SpacingAdjustment*>(node->next);
}

// Unlinks and frees the node under the link; the link then holds the next node.
void DeleteAt(LListNode** link)
{
    LListNode* node = *link;
    *link = node->next;
    LFree(node);
}

} // namespace

void RichTextDocument::AddAdjustment(int32_t kind, int32_t value, uint32_t start, uint32_t end)
{
    auto* node = static_cast<SpacingAdjustment*>(LMalloc(sizeof(SpacingAdjustment)));
    if (!node)
        return;
    node->kind = kind;
    node->value = value;
    node->start = start;
    node->end = end;
    LListNode** link = reinterpret_cast<LListNode**>(&adjustments);
    while (*link && static_cast<SpacingAdjustment*>(*link)->start <= start)
        link = &(*link)->next;
    node->next = *link;
    *link = node;
    dirty = true;
}

void RichTextDocument::ShiftAdjustments(uint32_t start, uint32_t count, uint32_t inserted)
{
    const uint32_t replacedEnd = start + count;
    const int64_t delta = static_cast<int64_t>(inserted) - static_cast<int64_t>(count);
    auto moved = [delta](uint32_t value) {
        const int64_t result = static_cast<int64_t>(value) + delta;
        return static_cast<uint32_t>(result < 0 ? 0 : result);
    };
    LListNode** link = reinterpret_cast<LListNode**>(&adjustments);
    while (*link) {
        auto* node = static_cast<SpacingAdjustment*>(*link);
        if (node->kind == kSpacingLeading) {
            link = &node->next;
            continue;
        }
        const uint32_t s = node->start;
        const uint32_t e = node->end;
        if (s > start && s >= replacedEnd) {
            node->start = moved(s);
            node->end = moved(e);
        } else if ((s > start && s < replacedEnd) || s == start) {
            if (e > replacedEnd) {
                node->start = start + inserted;
                node->end = moved(e);
            } else {
                DeleteAt(link);
                continue;
            }
        } else if (s < start && e > start) {
            node->end = e > replacedEnd ? moved(e) : start + inserted + 1;
        }
        link = &node->next;
    }
}

uint32_t RichTextDocument::LineOfPosition(uint32_t position) const
{
    const TextSegment* segment = SegmentAt(position);
    return segment ? segment->line : 0;
}

void RichTextDocument::SetLeading(int32_t value, uint32_t startPos, uint32_t endPos)
{
    uint32_t first = LineOfPosition(startPos);
    uint32_t last = LineOfPosition(endPos);
    if (first > last) {
        const uint32_t swap = first;
        first = last;
        last = swap;
    }
    LListNode** link = reinterpret_cast<LListNode**>(&adjustments);
    while (*link) {
        auto* node = static_cast<SpacingAdjustment*>(*link);
        if (node->kind != kSpacingLeading || node->end < first || node->start > last) {
            link = &node->next;
            continue;
        }
        const uint32_t s = node->start;
        const uint32_t e = node->end;
        const int32_t kept = node->value;
        DeleteAt(link);
        if (s < first)
            AddAdjustment(kSpacingLeading, kept, s, first - 1);
        if (e > last)
            AddAdjustment(kSpacingLeading, kept, last + 1, e);
        link = reinterpret_cast<LListNode**>(&adjustments);
    }
    if (value != 0)
        AddAdjustment(kSpacingLeading, value, first, last);
    dirty = true;
}

void RichTextDocument::SetKerning(uint32_t position, int32_t value)
{
    if (position >= text.Length() || IsLineStart(position))
        return;
    bool updated = false;
    LListNode** link = reinterpret_cast<LListNode**>(&adjustments);
    while (*link) {
        auto* node = static_cast<SpacingAdjustment*>(*link);
        if (node->kind == kSpacingKerning && node->start == position) {
            if (value == 0) {
                DeleteAt(link);
                updated = true;
                continue;
            }
            node->value = value;
            updated = true;
        } else if (node->kind == kSpacingTracking && node->start < position && position < node->end) {
            const uint32_t e = node->end;
            const int32_t kept = node->value;
            node->end = position;
            if (position != e - 1)
                AddAdjustment(kSpacingTracking, kept, position + 1, e);
        }
        link = &node->next;
    }
    if (value != 0 && !updated)
        AddAdjustment(kSpacingKerning, value, position, position);
    dirty = true;
}

void RichTextDocument::SetTracking(int32_t value, uint32_t start, uint32_t end)
{
    if (start > end) {
        const uint32_t swap = start;
        start = end;
        end = swap;
    }
    if (start == end || end > text.Length())
        return;
    LListNode** link = reinterpret_cast<LListNode**>(&adjustments);
    while (*link) {
        auto* node = static_cast<SpacingAdjustment*>(*link);
        if (node->kind == kSpacingTracking && node->start == start && node->end == end) {
            if (value == 0)
                DeleteAt(link);
            else
                node->value = value;
            dirty = true;
            return;
        }
        link = &node->next;
    }
    link = reinterpret_cast<LListNode**>(&adjustments);
    while (*link) {
        auto* node = static_cast<SpacingAdjustment*>(*link);
        if (node->kind == kSpacingKerning && node->start >= start && node->start <= end) {
            DeleteAt(link);
            continue;
        }
        if (node->kind == kSpacingTracking && node->start < end && node->end > start) {
            const uint32_t s = node->start;
            const uint32_t e = node->end;
            const int32_t kept = node->value;
            if (s < start && e > end) {
                node->end = start;
                AddAdjustment(kSpacingTracking, kept, end, e);
            } else if (s < start) {
                node->end = start;
            } else if (e > end) {
                DeleteAt(link);
                AddAdjustment(kSpacingTracking, kept, end, e);
                link = reinterpret_cast<LListNode**>(&adjustments);
                continue;
            } else {
                DeleteAt(link);
                continue;
            }
        }
        link = &(*link)->next;
    }
    if (value != 0)
        AddAdjustment(kSpacingTracking, value, start, end);
    dirty = true;
}

SpacingValues RichTextDocument::GetSpacing(uint32_t start, uint32_t end)
{
    const uint32_t last = end == kTextEnd ? start : end;
    const uint32_t firstLine = LineOfPosition(start);
    const uint32_t lastLine = LineOfPosition(last);
    SpacingValues values{0, 0, 0};
    for (const SpacingAdjustment* node = adjustments; node; node = NextOf(node)) {
        if (node->kind == kSpacingLeading && node->start <= firstLine && node->end >= lastLine)
            values.leading = node->value;
        else if (node->kind == kSpacingKerning && node->start <= start && node->end >= last)
            values.kerning = node->value;
        else if (node->kind == kSpacingTracking && node->start <= start && node->end >= last)
            values.tracking = node->value;
    }
    return values;
}

bool RichTextDocument::IsLineStart(uint32_t position)
{
    const TextSegment* segment = SegmentAt(position);
    if (!segment || segment->line >= lines.count)
        return false;
    const TextLine& line = lines[segment->line];
    return line.firstSegment < segments.count && segments[line.firstSegment].start == position;
}

float RichTextDocument::KerningAt(uint32_t position)
{
    if (!adjustments || lines.count == 0 || IsLineStart(position))
        return 0.0f;
    for (const SpacingAdjustment* node = adjustments; node; node = NextOf(node))
        if (node->kind == kSpacingKerning && node->start == position)
            return static_cast<float>(node->value);
    return 0.0f;
}

float RichTextDocument::AdjustmentAt(uint32_t position)
{
    for (const SpacingAdjustment* node = adjustments; node; node = NextOf(node)) {
        if (node->kind == kSpacingKerning && node->start == position)
            return static_cast<float>(node->value);
        if (node->kind == kSpacingTracking && node->start < position && position < node->end)
            return static_cast<float>(node->value);
    }
    return 0.0f;
}

float RichTextDocument::TrackingBetween(uint32_t a, uint32_t b)
{
    if (!adjustments || b <= a)
        return 0.0f;
    float sum = 0.0f;
    for (const SpacingAdjustment* node = adjustments; node; node = NextOf(node)) {
        if (node->kind != kSpacingTracking)
            continue;
        const uint32_t from = node->start > a ? node->start : a;
        const uint32_t to = node->end < b ? node->end : b;
        if (to > from)
            sum += static_cast<float>(to - from) * static_cast<float>(node->value);
    }
    if (lines.count == 0)
        return sum;
    if (IsLineStart(a))
        sum -= AdjustmentAt(a);
    const uint32_t lineA = LineOfPosition(a);
    const uint32_t lineB = LineOfPosition(b);
    for (uint32_t line = lineA + 1; line <= lineB && line < lines.count; ++line) {
        const uint32_t first = lines[line].firstSegment;
        if (first < segments.count)
            sum += AdjustmentAt(segments[first].start);
    }
    return sum;
}

void RichTextDocument::NextAdjustmentBoundary(uint32_t from, uint32_t to, uint32_t& pieceEnd, float& adjustment)
{
    pieceEnd = to;
    adjustment = 0.0f;
    for (const SpacingAdjustment* node = adjustments; node; node = NextOf(node)) {
        if (node->kind == kSpacingKerning && node->start == from) {
            pieceEnd = from + 1 < to ? from + 1 : to;
            adjustment = static_cast<float>(node->value);
            return;
        }
        if (node->kind == kSpacingTracking && (node->start == from || (node->start < from && from < node->end))) {
            pieceEnd = node->end < to ? node->end : to;
            adjustment = static_cast<float>(node->value);
            return;
        }
        if (node->kind != kSpacingLeading && node->start > from && node->start < to) {
            pieceEnd = node->start;
            return;
        }
    }
}
