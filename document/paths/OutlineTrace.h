// What the outline tracers of path combination and the knife share: the segments of a path in an
// array, the ranges of the first path already walked, where a trace begins, and the pieces of
// segments a trace appends.
#pragma once

#include "document/paths/PathCrossing.h"

#include <cstdint>
#include <vector>

class EditablePath;
class LGdipPath;

// The segments of a path as one array, so that a trace steps to the next or previous one by index.
class SegmentTable {
public:
    std::vector<BezierSegment> segments;

    void Fill(const EditablePath& path);
    int32_t Count() const { return static_cast<int32_t>(segments.size()); }
    const BezierSegment& operator[](int32_t index) const { return segments[static_cast<size_t>(index)]; }
    // The first segment equal to s (exactly, or within the float epsilon with tolerant), or -1.
    int32_t IndexOf(const BezierSegment& s, bool tolerant = false) const;
};

// A piece [from, to] of a segment of the first path that a trace has walked.
struct TracedRange {
    int32_t segment;
    float from;
    float to;
};
using TracedRanges = std::vector<TracedRange>;

// Whether a range of that segment holds parameter (from <= parameter <= to).
bool IsTraced(const TracedRanges& ranges, int32_t segment, float parameter);

// Where a trace begins: a segment of the first path and a parameter, or a knife crossing (kind 1) in
// loop mode.
struct TraceStart {
    bool found = false;
    int32_t segment = -1;                   // in the first path's table; -1 for a loop start
    const PathCrossing* crossing = nullptr; // the knife crossing of a loop start
    float parameter = 0.0f;
    bool loop = false;
};

// The first untraced place to start from: a segment start on the wanted side of the second path's
// outline, else the first untraced crossing parameter, else the first segment not walked to its end,
// else (loop set) the first knife crossing. Nothing without crossings.
TraceStart FindTraceStart(const SegmentTable& first, const LGdipPath& secondOutline, const PathCrossing* crossings,
                          const TracedRanges& ranges, bool wantInside);

// The segment run the other way.
BezierSegment ReversedSegment(const BezierSegment& s);
// Appends a copy of the segment (or its reverse) to the list, unless it has no length; false when
// memory runs out.
bool AppendCopy(BezierPath& traced, const BezierSegment& s, bool reversed);

// Appends the piece of segment from w up to the crossing at parameter t: when the piece starts inside
// the segment, the crossing is located again on the split-off part against the other path's segment
// (at otherT, then at otherT2). The piece runs backward (reversed) when forward is false. False when
// the crossing cannot be located again or memory runs out.
bool AppendPieceToCrossing(BezierPath& traced, const BezierSegment& segment, float w, float t, bool forward,
                           const BezierSegment& other, float otherT, float otherT2);
// Appends the rest of the segment from w on (forward) or back to its start; false when memory runs out.
bool AppendRest(BezierPath& traced, const BezierSegment& segment, float w, bool forward);

// A closed outline from traced segments: an anchor at each segment's start carrying the previous
// segment's second control point, and one at the last segment's end; every anchor of kind 0.
EditablePath* OutlineFromTraced(const BezierPath& traced, uint32_t width, uint32_t height);
