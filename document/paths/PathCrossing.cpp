#include "document/paths/PathCrossing.h"

#include "document/paths/EditablePath.h"
#include "document/paths/PathCompare.h"

#include "foundation/geometry/LNumeric.h"
#include "foundation/memory/LMemory.h"

#include <cmath>
#include <initializer_list>
#include <vector>

void PathCrossing::InitPoint(float t1, float t2, LPointF p1, LPointF p2, const BezierSegment& s1,
                             const BezierSegment& s2)
{
    InitShared(t1, t2, -1.0f, -1.0f, p1, p2, LPointF{0, 0}, LPointF{0, 0}, s1, s2);
}

void PathCrossing::InitShared(float t1, float t2, float otherT1, float otherT2, LPointF p1, LPointF p2, LPointF otherP1,
                              LPointF otherP2, const BezierSegment& s1, const BezierSegment& s2)
{
    kind = 0;
    firstParameter = t1;
    secondParameter = t2;
    otherFirstParameter = otherT1;
    otherSecondParameter = otherT2;
    firstPoint = p1;
    secondPoint = p2;
    otherFirstPoint = otherP1;
    otherSecondPoint = otherP2;
    firstSegment.next = nullptr;
    firstSegment.CopyFrom(s1);
    secondSegment.next = nullptr;
    secondSegment.CopyFrom(s2);
}

void PathCrossing::InitEmpty()
{
    BezierSegment none;
    none.Init();
    InitPoint(-1.0f, -1.0f, LPointF{0, 0}, LPointF{0, 0}, none, none);
}

void PathCrossing::CopyFrom(const PathCrossing& other)
{
    LListNode* link = next;
    *this = other;
    next = link;
}

namespace {

// Float evaluation of a cubic is good to a few units in the last place of its largest coordinates, so
// points of one crossing computed on two curves agree only within about 2^-20 of that magnitude.
constexpr float kEvaluationError = 1.0f / 1048576.0f;

// Crossing points are compared at the magnitude of canvas coordinates (at least 256).
bool NearAsEvaluated(float a, float b)
{
    const float fa = std::fabs(a);
    const float fb = std::fabs(b);
    float scale = fa > fb ? fa : fb;
    scale = scale > 256.0f ? scale : 256.0f;
    return std::fabs(a - b) <= scale * kEvaluationError;
}

bool PointsNearAsEvaluated(LPointF p, LPointF q)
{
    return NearAsEvaluated(p.x, q.x) && NearAsEvaluated(p.y, q.y);
}

// The far ends of a shared-end crossing count as its places only when the two pieces end together
// there too (a piece common to both curves); otherwise they are ordinary points of the curves, and
// crossings that merely lie on one segment would be taken for one place.
int PlacesOf(const PathCrossing& c, LPointF places[4])
{
    places[0] = c.firstPoint;
    places[1] = c.secondPoint;
    if (!c.IsShared() || !PointsNearUlp(c.otherFirstPoint, c.otherSecondPoint))
        return 2;
    places[2] = c.otherFirstPoint;
    places[3] = c.otherSecondPoint;
    return 4;
}

} // namespace

bool PathCrossing::SameAs(const PathCrossing& other) const
{
    if (IsEmpty() || other.IsEmpty())
        return false;
    LPointF mine[4];
    LPointF theirs[4];
    const int myCount = PlacesOf(*this, mine);
    const int theirCount = PlacesOf(other, theirs);
    for (int i = 0; i < myCount; ++i) {
        for (int j = 0; j < theirCount; ++j) {
            if (PointsNearAsEvaluated(mine[i], theirs[j]))
                return true;
        }
    }
    return false;
}

PathCrossing* PathCrossing::NewCopy(const PathCrossing& other)
{
    auto* copy = static_cast<PathCrossing*>(LMalloc(sizeof(PathCrossing)));
    if (copy) {
        *copy = other;
        copy->next = nullptr;
    }
    return copy;
}

void CrossingList::PushFront(PathCrossing* crossing)
{
    crossing->next = head;
    head = crossing;
    ++count;
}

PathCrossing* CrossingList::AddNew()
{
    if (count >= limit) {
        exhausted = true;
        return nullptr;
    }
    auto* crossing = static_cast<PathCrossing*>(LMalloc(sizeof(PathCrossing)));
    if (!crossing) {
        exhausted = true;
        return nullptr;
    }
    crossing->InitEmpty();
    PushFront(crossing);
    return crossing;
}

PathCrossing* CrossingList::Unlink(PathCrossing* previous)
{
    PathCrossing* taken = previous ? previous->Next() : head;
    if (!taken)
        return nullptr;
    if (previous)
        previous->next = taken->next;
    else
        head = taken->Next();
    taken->next = nullptr;
    --count;
    return taken;
}

void CrossingList::TakeFront(CrossingList& other)
{
    if (!other.head)
        return;
    PathCrossing* last = other.head;
    while (last->next)
        last = last->Next();
    last->next = head;
    head = other.head;
    count += other.count;
    exhausted = exhausted || other.exhausted;
    other.head = nullptr;
    other.count = 0;
}

bool CrossingList::AppendCopies(const CrossingList& other)
{
    PathCrossing* last = head;
    while (last && last->next)
        last = last->Next();
    for (const PathCrossing* c = other.head; c; c = c->Next()) {
        PathCrossing* copy = PathCrossing::NewCopy(*c);
        if (!copy) {
            exhausted = true;
            return false;
        }
        if (last)
            last->next = copy;
        else
            head = copy;
        last = copy;
        ++count;
    }
    return true;
}

void CrossingList::FreeAll()
{
    while (head) {
        PathCrossing* next = head->Next();
        LFree(head);
        head = next;
    }
    count = 0;
}

namespace {

constexpr int kMaxDepth = 32;

// One half of a subdivided interval with its box and monotone flag.
struct Half {
    float t0;
    float t1;
    bool monotone;
    LRectF box;
};

void SplitInterval(const BezierSegment& s, float t0, float t1, bool monotone, Half halves[2])
{
    const float middle = (t0 + t1) * 0.5f;
    halves[0] = Half{t0, middle, monotone, {}};
    halves[1] = Half{middle, t1, monotone, {}};
    for (int i = 0; i < 2; ++i)
        halves[i].box = s.GetIntervalBounds(halves[i].t0, halves[i].t1, halves[i].monotone);
}

// The two whole segments a search pairs, the list it adds to, and how far evaluated points of the two
// may stray (the evaluation error at the magnitude of their control points).
struct Search {
    CrossingList& list;
    const BezierSegment& s1;
    const BezierSegment& s2;
    float tolerance;

    Search(CrossingList& crossings, const BezierSegment& first, const BezierSegment& second)
            : list(crossings), s1(first), s2(second), tolerance(0.0f)
    {
        float scale = 1.0f;
        for (const BezierSegment* s : {&first, &second}) {
            for (const LPointF& p : {s->start, s->control1, s->control2, s->end})
                scale = MaxFloat(scale, MaxFloat(std::fabs(p.x), std::fabs(p.y)));
        }
        tolerance = scale * kEvaluationError;
    }

    bool Near(LPointF p, LPointF q) const
    {
        return std::fabs(p.x - q.x) <= tolerance && std::fabs(p.y - q.y) <= tolerance;
    }
    bool BoxHolds(const LRectF& box, LPointF p) const
    {
        return PointInBoxUlp(box.left, box.top, box.right, box.bottom, p.x, p.y) ||
               (p.x >= box.left - tolerance && p.x <= box.right + tolerance && p.y >= box.top - tolerance &&
                p.y <= box.bottom + tolerance);
    }
    bool BoxesMeet(const LRectF& a, const LRectF& b) const
    {
        return !(a.left > b.right + tolerance || a.right < b.left - tolerance || a.top > b.bottom + tolerance ||
                 a.bottom < b.top - tolerance);
    }

    bool Intervals(float a0, float a1, bool m1, float b0, float b1, bool m2, int depth);
};

// One level of the subdivision of FindSegmentCrossings.
bool Search::Intervals(float a0, float a1, bool m1, float b0, float b1, bool m2, int depth)
{
    if (list.exhausted)
        return false;
    if (depth > kMaxDepth) {
        list.exhausted = true;
        return false;
    }
    const LPointF pa0 = s1.PointAt(a0);
    const LPointF pa1 = s1.PointAt(a1);
    const LPointF pb0 = s2.PointAt(b0);
    const LPointF pb1 = s2.PointAt(b1);

    // Pieces that meet end to end: one shared-end crossing, whose other pair is the far ends.
    struct EndPair {
        float ta, tb, otherTa, otherTb;
        LPointF pa, pb, otherPa, otherPb;
    };
    const EndPair ends[4] = {{a0, b0, a1, b1, pa0, pb0, pa1, pb1},
                             {a0, b1, a1, b0, pa0, pb1, pa1, pb0},
                             {a1, b0, a0, b1, pa1, pb0, pa0, pb1},
                             {a1, b1, a0, b0, pa1, pb1, pa0, pb0}};
    for (const EndPair& e : ends) {
        if (PointsNearUlp(e.pa, e.pb)) {
            PathCrossing* crossing = list.AddNew();
            if (!crossing)
                return false;
            crossing->InitShared(e.ta, e.tb, e.otherTa, e.otherTb, e.pa, e.pb, e.otherPa, e.otherPb, s1, s2);
            return true;
        }
    }

    // An interval whose ends are one float step apart, or whose points differ by no more than the
    // evaluation error, is a point (near parameter 0 the steps are far finer than the points can show).
    const bool degenerate1 = FloatsNearUlp(a0, a1) || PointsNearUlp(pa0, pa1) || Near(pa0, pa1);
    const bool degenerate2 = FloatsNearUlp(b0, b1) || PointsNearUlp(pb0, pb1) || Near(pb0, pb1);
    if (degenerate1 && degenerate2) {
        // Neighbouring leaves of one crossing are met one after the other: only the first is kept.
        const PathCrossing* last = list.head;
        if (last && !last->IsShared() && Near(last->firstPoint, pa0) && last->firstSegment.Equals(s1) &&
            last->secondSegment.Equals(s2))
            return true;
        if (Near(pa0, pb0)) {
            PathCrossing* crossing = list.AddNew();
            if (!crossing)
                return false;
            crossing->InitPoint(a0, b0, pa0, pb0, s1, s2);
        }
        return true;
    }
    Half h1[2];
    Half h2[2];
    if (degenerate1) {
        SplitInterval(s2, b0, b1, m2, h2);
        for (const Half& h : h2) {
            if (BoxHolds(h.box, pa0) && !Intervals(a0, a1, m1, h.t0, h.t1, h.monotone, depth + 1))
                return false;
        }
        return true;
    }
    SplitInterval(s1, a0, a1, m1, h1);
    if (degenerate2) {
        for (const Half& h : h1) {
            if (BoxHolds(h.box, pb0) && !Intervals(h.t0, h.t1, h.monotone, b0, b1, m2, depth + 1))
                return false;
        }
        return true;
    }
    SplitInterval(s2, b0, b1, m2, h2);
    for (const Half& x : h1) {
        for (const Half& y : h2) {
            if (BoxesMeet(x.box, y.box) && !Intervals(x.t0, x.t1, x.monotone, y.t0, y.t1, y.monotone, depth + 1))
                return false;
        }
    }
    return true;
}

// The segments of a path in one array, so that a search can pair them by index.
std::vector<const BezierSegment*> SegmentArray(const BezierPath& segments)
{
    std::vector<const BezierSegment*> array;
    array.reserve(segments.GetCount());
    for (const BezierSegment* s = segments.First(); s; s = s->Next())
        array.push_back(s);
    return array;
}

} // namespace

bool FindSegmentCrossings(CrossingList& list, const SegmentInterval& first, bool firstMonotone,
                          const SegmentInterval& second, bool secondMonotone)
{
    Search search(list, *first.segment, *second.segment);
    return search.Intervals(first.t0, first.t1, firstMonotone, second.t0, second.t1, secondMonotone, 0);
}

bool FindPathCrossings(const EditablePath& first, CrossingList& list, const EditablePath& second,
                       const BezierSegment* excluded, bool stopAtFirst)
{
    BezierPath mine;
    BezierPath theirs;
    first.GetSegments(mine);
    second.GetSegments(theirs);
    for (const BezierSegment* s = mine.First(); s; s = s->Next()) {
        if (s->kind == 0 || (excluded && s->Equals(*excluded)))
            continue;
        for (const BezierSegment* q = theirs.First(); q; q = q->Next()) {
            if (!FindSegmentCrossings(list, SegmentInterval{s, 0.0f, 1.0f}, false, SegmentInterval{q, 0.0f, 1.0f},
                                      false))
                return false;
            if (stopAtFirst && list.head)
                return true;
        }
    }
    return true;
}

bool FindSelfCrossings(const EditablePath& path, CrossingList& list)
{
    BezierPath segments;
    path.GetSegments(segments);
    const std::vector<const BezierSegment*> array = SegmentArray(segments);
    const size_t n = array.size();
    const bool closed = path.First() && path.Last() && path.First()->position.Equals(path.Last()->position);
    const size_t closing = closed && n ? n - 1 : n; // n: no closing segment
    for (size_t r = 0; r < n && r != closing; ++r) {
        const SegmentInterval whole{array[r], 0.0f, 1.0f};
        bool follows = false;
        for (size_t c = 0; c < n; ++c) {
            if (c == r) {
                follows = true;
                continue;
            }
            SegmentInterval other{array[c], 0.0f, 1.0f};
            if (c == closing)
                other.t1 = 0.9f;
            else if (follows)
                other.t0 = 0.1f;
            follows = false;
            if (!FindSegmentCrossings(list, whole, false, other, false))
                return false;
        }
    }
    return true;
}

void FindCrossingAt(PathCrossing& out, const BezierSegment& first, const BezierSegment& second, float parameter)
{
    CrossingList found;
    FindSegmentCrossings(found, SegmentInterval{&first, 0.0f, 1.0f}, false, SegmentInterval{&second, 0.0f, 1.0f},
                         false);
    for (const PathCrossing* c = found.head; c; c = c->Next()) {
        if (FloatsNearThousandth(c->secondParameter, parameter) ||
            FloatsNearThousandth(c->otherSecondParameter, parameter)) {
            out.CopyFrom(*c);
            return;
        }
    }
    out.InitEmpty();
}

void MergeCrossings(CrossingList& input, CrossingList& output)
{
    while (input.head) {
        // The group grows from its representative: every member pulls in the crossings that are the
        // same place as it, until none is left.
        CrossingList group;
        PathCrossing* representative = input.Unlink(nullptr);
        std::vector<const PathCrossing*> members{representative};
        for (size_t i = 0; i < members.size(); ++i) {
            PathCrossing* previous = nullptr;
            for (PathCrossing* c = input.head; c;) {
                if (c->SameAs(*members[i])) {
                    PathCrossing* taken = input.Unlink(previous);
                    c = previous ? previous->Next() : input.head;
                    members.push_back(taken);
                    group.PushFront(taken);
                } else {
                    previous = c;
                    c = c->Next();
                }
            }
        }
        output.PushFront(representative);
    }
    output.exhausted = output.exhausted || input.exhausted;
    input.count = 0;
}
