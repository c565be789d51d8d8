#include "document/paths/OutlineTrace.h"

#include "document/paths/EditablePath.h"
#include "document/paths/PathCompare.h"

#include "foundation/geometry/LNumeric.h"
#include "foundation/memory/LMemory.h"

void SegmentTable::Fill(const EditablePath& path)
{
    BezierPath list;
    path.GetSegments(list);
    segments.clear();
    segments.reserve(list.GetCount());
    for (const BezierSegment* s = list.First(); s; s = s->Next()) {
        segments.push_back(*s);
        segments.back().next = nullptr;
    }
}

int32_t SegmentTable::IndexOf(const BezierSegment& s, bool tolerant) const
{
    for (size_t i = 0; i < segments.size(); ++i) {
        if (tolerant ? segments[i].EqualsTolerant(s) : segments[i].Equals(s))
            return static_cast<int32_t>(i);
    }
    return -1;
}

bool IsTraced(const TracedRanges& ranges, int32_t segment, float parameter)
{
    for (const TracedRange& r : ranges) {
        if (r.segment == segment && r.from <= parameter && parameter <= r.to)
            return true;
    }
    return false;
}

namespace {

// The smallest first parameter above after (and below 1) of the crossings on segment, or -1.
float NextCrossingParameter(const PathCrossing* crossings, const BezierSegment& segment, float after)
{
    float best = -1.0f;
    for (const PathCrossing* c = crossings; c; c = c->Next()) {
        const float t = c->firstParameter;
        if (t > after && t < 1.0f && (best < 0.0f || t < best) && c->firstSegment.Equals(segment))
            best = t;
    }
    return best;
}

// Where the walked ranges of a segment, chained from 0, stop.
float ChainedEnd(const TracedRanges& ranges, int32_t segment)
{
    float end = 0.0f;
    for (bool grown = true; grown;) {
        grown = false;
        for (const TracedRange& r : ranges) {
            if (r.segment == segment && FloatsEqual(r.from, end) && r.to > end) {
                end = r.to;
                grown = true;
            }
        }
    }
    return end;
}

} // namespace

TraceStart FindTraceStart(const SegmentTable& first, const LGdipPath& secondOutline, const PathCrossing* crossings,
                          const TracedRanges& ranges, bool wantInside)
{
    TraceStart start;
    if (!crossings)
        return start;
    const int32_t count = first.Count();
    for (int32_t i = 0; i < count; ++i) {
        const LPointF p = first[i].start;
        if (secondOutline.ContainsPoint(p.x, p.y) == wantInside && !IsTraced(ranges, i, 0.0f)) {
            start.found = true;
            start.segment = i;
            return start;
        }
    }
    for (const PathCrossing* c = crossings; c; c = c->Next()) {
        const int32_t i = first.IndexOf(c->firstSegment);
        if (i < 0)
            continue;
        for (float t = NextCrossingParameter(crossings, first[i], -1.0f); t >= 0.0f;
             t = NextCrossingParameter(crossings, first[i], t)) {
            if (!IsTraced(ranges, i, t)) {
                start.found = true;
                start.segment = i;
                start.parameter = t;
                return start;
            }
        }
    }
    for (int32_t i = 0; i < count; ++i) {
        const float end = ChainedEnd(ranges, i);
        if (end < 1.0f) {
            start.found = true;
            start.segment = i;
            start.parameter = end;
            return start;
        }
    }
    for (const PathCrossing* c = crossings; c; c = c->Next()) {
        if (c->kind == 1) {
            start.found = true;
            start.crossing = c;
            start.parameter = c->firstParameter;
            start.loop = true;
            return start;
        }
    }
    return start;
}

BezierSegment ReversedSegment(const BezierSegment& s)
{
    BezierSegment r = s;
    r.next = nullptr;
    r.start = s.end;
    r.control1 = s.control2;
    r.control2 = s.control1;
    r.end = s.start;
    return r;
}

bool AppendCopy(BezierPath& traced, const BezierSegment& s, bool reversed)
{
    // A piece of no length (a crossing right where the walk stands) adds nothing to the outline.
    if (PointsNearUlp(s.start, s.end) && PointsNearUlp(s.start, s.control1) && PointsNearUlp(s.start, s.control2))
        return true;
    BezierSegment* copy = BezierSegment::NewCopy(reversed ? ReversedSegment(s) : s);
    if (!copy)
        return false;
    traced.Append(copy);
    return true;
}

namespace {

BezierSegment SegmentFrom(const LPointF points[4], uint8_t kind)
{
    BezierSegment s;
    s.InitFromPoints(points);
    s.kind = kind;
    return s;
}

// Parameter on piece of the crossing with other at otherT (or otherT2); false when none is found.
bool LocateAgain(const BezierSegment& piece, const BezierSegment& other, float otherT, float otherT2, float& t)
{
    PathCrossing found;
    for (float u : {otherT, otherT2}) {
        if (u < 0.0f)
            continue;
        FindCrossingAt(found, piece, other, u);
        if (found.IsEmpty())
            continue;
        // A shared-end crossing may have matched by its far end: take the parameter paired with it.
        const bool byOther = !FloatsNearThousandth(found.secondParameter, u);
        t = byOther ? found.otherFirstParameter : found.firstParameter;
        return true;
    }
    return false;
}

} // namespace

bool AppendPieceToCrossing(BezierPath& traced, const BezierSegment& segment, float w, float t, bool forward,
                           const BezierSegment& other, float otherT, float otherT2)
{
    LPointF parts[8];
    if (forward) {
        if (w == 0.0f) {
            segment.SplitAt(t, parts);
            return AppendCopy(traced, SegmentFrom(parts, segment.kind), false);
        }
        segment.SplitAt(w, parts);
        const BezierSegment right = SegmentFrom(parts + 4, segment.kind);
        float at = 0.0f;
        if (!LocateAgain(right, other, otherT, otherT2, at))
            return false;
        right.SplitAt(at, parts);
        return AppendCopy(traced, SegmentFrom(parts, segment.kind), false);
    }
    if (w == 1.0f) {
        segment.SplitAt(t, parts);
        return AppendCopy(traced, SegmentFrom(parts + 4, segment.kind), true);
    }
    segment.SplitAt(w, parts);
    const BezierSegment left = SegmentFrom(parts, segment.kind);
    float at = 0.0f;
    if (!LocateAgain(left, other, otherT, otherT2, at))
        return false;
    left.SplitAt(at, parts);
    return AppendCopy(traced, SegmentFrom(parts + 4, segment.kind), true);
}

bool AppendRest(BezierPath& traced, const BezierSegment& segment, float w, bool forward)
{
    if (forward ? w == 0.0f : w == 1.0f)
        return AppendCopy(traced, segment, !forward);
    LPointF parts[8];
    segment.SplitAt(w, parts);
    return AppendCopy(traced, SegmentFrom(forward ? parts + 4 : parts, segment.kind), !forward);
}

EditablePath* OutlineFromTraced(const BezierPath& traced, uint32_t width, uint32_t height)
{
    auto* path = new EditablePath(width, height);
    const BezierSegment* s = traced.First();
    if (!s)
        return path;
    path->AddPoint(PathPoint::NewWithHandles(s->start, s->start, s->control1), false, false);
    LPointF incoming = s->control2;
    for (s = s->Next(); s; s = s->Next()) {
        path->AddPoint(PathPoint::NewWithHandles(s->start, incoming, s->control1), false, false);
        incoming = s->control2;
    }
    const BezierSegment* last = static_cast<const BezierSegment*>(traced.tail ? traced.tail : traced.GetLast());
    path->AddPoint(PathPoint::NewWithHandles(last->end, incoming, last->end), false, false);
    return path;
}
