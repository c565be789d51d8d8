// Crossings between the cubic segments of two paths, found by recursive subdivision, and the grouping of
// crossings that denote one place. Path combination and the knife build on them.
#pragma once

#include "document/paths/PathPoint.h"

#include <cstdint>

class EditablePath;

// One crossing between a segment of a first path and a segment of a second path. A point crossing has
// one parameter and one point on each segment; a shared-end crossing (two pieces that meet end to end)
// also records the far ends of the two pieces in the "other" fields.
struct PathCrossing : LListNode {
    uint8_t kind;                // 0 between the two paths; 1 a knife's own crossing inside the shape
    float firstParameter;        // -1 in the empty record
    float secondParameter;       // -1 in the empty record
    float otherFirstParameter;   // -1 for a point crossing
    float otherSecondParameter;  // -1 for a point crossing
    LPointF firstPoint;          // as found on the first segment
    LPointF secondPoint;         // as found on the second segment
    LPointF otherFirstPoint;     // (0, 0) for a point crossing
    LPointF otherSecondPoint;    // (0, 0) for a point crossing
    BezierSegment firstSegment;  // copy, unlinked
    BezierSegment secondSegment; // copy, unlinked

    // Kind 0; the other parameters -1, the other points (0, 0). Keeps the link.
    void InitPoint(float t1, float t2, LPointF p1, LPointF p2, const BezierSegment& s1, const BezierSegment& s2);
    // Kind 0, both parameter pairs and all four points. Keeps the link.
    void InitShared(float t1, float t2, float otherT1, float otherT2, LPointF p1, LPointF p2, LPointF otherP1,
                    LPointF otherP2, const BezierSegment& s1, const BezierSegment& s2);
    // The record that stands for "no crossing": both parameters -1, all points (0, 0).
    void InitEmpty();
    bool IsEmpty() const { return firstParameter == -1.0f && secondParameter == -1.0f; }
    bool IsShared() const { return otherFirstParameter != -1.0f || otherSecondParameter != -1.0f; }
    // Copies every field but the link.
    void CopyFrom(const PathCrossing& other);
    // One place: a point of the one within one float step of a point of the other (a point crossing
    // records its two points, a shared-end crossing all four). The empty record matches nothing.
    bool SameAs(const PathCrossing& other) const;

    PathCrossing* Next() const { return static_cast<PathCrossing*>(next); }
    // An unlinked heap copy freed with LFree, or null when memory runs out.
    static PathCrossing* NewCopy(const PathCrossing& other);
};

// A list of crossings that owns its nodes; new crossings go to the front. The search stops and marks
// the list exhausted when it would hold more than its limit (kMaxCrossings unless set lower).
class CrossingList {
public:
    static constexpr uint32_t kMaxCrossings = 100000;

    PathCrossing* head = nullptr;
    uint32_t count = 0;
    uint32_t limit = kMaxCrossings; // AddNew refuses a crossing past this many
    bool exhausted = false;         // a limit stopped a search; the list is incomplete

    CrossingList() = default;
    CrossingList(const CrossingList&) = delete;
    CrossingList& operator=(const CrossingList&) = delete;
    ~CrossingList() { FreeAll(); }

    // Links the crossing at the front (the list takes it over).
    void PushFront(PathCrossing* crossing);
    // A new crossing at the front, or null (exhausted set) past the limit or when memory runs out.
    PathCrossing* AddNew();
    // Unlinks the crossing after previous (the head when previous is null) and returns it.
    PathCrossing* Unlink(PathCrossing* previous);
    // Takes every crossing over from other, keeping their order, in front of this list's own.
    void TakeFront(CrossingList& other);
    // Appends copies of other's crossings in their order; false (exhausted set) when memory runs out.
    bool AppendCopies(const CrossingList& other);
    void FreeAll();
};

// A cubic segment and a parameter interval [t0, t1] of it.
struct SegmentInterval {
    const BezierSegment* segment;
    float t0;
    float t1;
};

// Adds the crossings of two segment intervals to the front of list. The subdivision stops when the
// intervals shrink to one float step, their ends meet, or their boxes part; false when it went deeper
// than 32 halvings or past the list's limit (the list is then marked exhausted).
bool FindSegmentCrossings(CrossingList& list, const SegmentInterval& first, bool firstMonotone,
                          const SegmentInterval& second, bool secondMonotone);

// Adds the crossings between every drawn segment of first (but the excluded one) and every segment of
// second; with stopAtFirst it returns as soon as the list holds one. The first segment of each record
// belongs to first. False when a search limit was reached.
bool FindPathCrossings(const EditablePath& first, CrossingList& list, const EditablePath& second,
                       const BezierSegment* excluded, bool stopAtFirst);

// Adds the crossings of a path with itself, each pair of segments met in both orders; neighbouring
// segments meet as shared-end crossings. False when a search limit was reached.
bool FindSelfCrossings(const EditablePath& path, CrossingList& list);

// The first crossing of the two whole segments whose second parameter (or other second parameter) lies
// within 0.001 of parameter, copied into out; otherwise out becomes the empty record.
void FindCrossingAt(PathCrossing& out, const BezierSegment& first, const BezierSegment& second, float parameter);

// Moves one crossing of each group of same-place crossings (taken in list order, groups closed
// transitively) to the front of output and frees the others; input ends empty.
void MergeCrossings(CrossingList& input, CrossingList& output);
