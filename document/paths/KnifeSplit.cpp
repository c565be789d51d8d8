#include "document/paths/KnifeSplit.h"

#include "document/paths/EditablePath.h"
#include "document/paths/OutlineTrace.h"
#include "document/paths/PathCompare.h"
#include "document/paths/SharedEdgeNudge.h"

#include "foundation/geometry/LNumeric.h"
#include "foundation/memory/LMemory.h"

#include <cmath>
#include <memory>
#include <vector>

namespace {

constexpr uint32_t kMaxSelfCrossings = 2000;
constexpr float kProbeDistance = 8.0f;

// The crossing's parameter on segment s (compared within the float epsilon), or -1 when it does not
// lie on s; onFirst tells which of its segments s is.
float ParameterOn(const PathCrossing& c, const BezierSegment& s, bool& onFirst)
{
    onFirst = c.firstSegment.EqualsTolerant(s);
    if (onFirst)
        return c.firstParameter;
    return c.secondSegment.EqualsTolerant(s) ? c.secondParameter : -1.0f;
}

// The place next to a parameter along a segment: a crossing, or the segment's end where there is none.
struct Neighbour {
    LPointF point;
    const PathCrossing* crossing = nullptr;
};

// The nearest crossings before and after parameter t along s, among all crossings.
void FindNeighbourCrossings(const PathCrossing* crossings, const BezierSegment& s, float t, Neighbour& before,
                            Neighbour& after)
{
    before = Neighbour{s.start, nullptr};
    after = Neighbour{s.end, nullptr};
    float beforeT = -1.0f;
    float afterT = 2.0f;
    for (const PathCrossing* c = crossings; c; c = c->Next()) {
        bool onFirst = false;
        const float u = ParameterOn(*c, s, onFirst);
        if (u < 0.0f)
            continue;
        if (u < t && u > beforeT) {
            beforeT = u;
            before = Neighbour{s.PointAt(u), c};
        } else if (u > t && u < afterT) {
            afterT = u;
            after = Neighbour{s.PointAt(u), c};
        }
    }
}

// Whether a neighbour of the crossing, along either of its segments, lies within 0.001 of point.
bool CrossingNeighbourNear(const PathCrossing* crossings, const PathCrossing& c, LPointF point)
{
    Neighbour before;
    Neighbour after;
    const BezierSegment* segments[2] = {&c.firstSegment, &c.secondSegment};
    const float parameters[2] = {c.firstParameter, c.secondParameter};
    for (int i = 0; i < 2; ++i) {
        FindNeighbourCrossings(crossings, *segments[i], parameters[i], before, after);
        if (PointsNear(3, before.point, point) || PointsNear(3, after.point, point))
            return true;
    }
    return false;
}

// The point distance units from a toward b, or b when it is nearer.
LPointF Toward(LPointF a, LPointF b, float distance)
{
    const float length = PointDistance(a, b);
    if (length <= distance || length == 0.0f)
        return b;
    const float f = distance / length;
    return LPointF{a.x + (b.x - a.x) * f, a.y + (b.y - a.y) * f};
}

// Whether p lies within 0.01 of the segment's flattened curve.
bool PassesThrough(const BezierSegment& s, LPointF p)
{
    LPointF a = s.start;
    for (int i = 1; i <= 64; ++i) {
        const LPointF b = s.PointAt(static_cast<float>(i) / 64.0f);
        const float dx = b.x - a.x;
        const float dy = b.y - a.y;
        const float lengthSquared = dx * dx + dy * dy;
        float f = lengthSquared > 0.0f ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / lengthSquared : 0.0f;
        f = f < 0.0f ? 0.0f : (f > 1.0f ? 1.0f : f);
        if (PointDistance(p, LPointF{a.x + dx * f, a.y + dy * f}) <= 0.01f)
            return true;
        a = b;
    }
    return false;
}

// Where one knife segment ends and the next begins: the search reports it as a shared end. Inside the
// shape it may start a loop, but a walk along the knife passes it like any other segment end.
bool IsJunction(const PathCrossing& c)
{
    const auto atEnd = [](float t) { return t == 0.0f || t == 1.0f; };
    return c.IsShared() && atEnd(c.firstParameter) && atEnd(c.secondParameter);
}

class KnifeTracer {
public:
    KnifeTracer(const EditablePath& shape, const EditablePath& knife, const CrossingList& crossings);
    ~KnifeTracer() { DeleteEditablePathList(m_loops); }
    bool Run(EditablePath*& results);

private:
    enum class End { Closed, Dropped, LeftShape, Failed };

    const PathCrossing* CrossingAhead(bool& onFirst) const;
    bool AtTracedEnd(const PathCrossing& c) const;
    void TakeFromPool(const PathCrossing& passed);
    void TakeLoopStartFromPool();
    bool DirectionIntoShape(const BezierSegment& s, float t, LPointF at, bool& forward) const;
    bool ProbeCrossesOutline(LPointF from, LPointF probe, LPointF crossing, bool& flag) const;
    bool LoopDirection(const BezierSegment& s, float t, LPointF at, const BezierPath& traced) const;
    bool RepeatsLoop(const BezierPath& traced) const;
    End Trace(BezierPath& traced);
    void Begin(int path, int32_t index, float parameter, bool forward);

    const EditablePath& m_shape;
    const CrossingList& m_crossings;
    SegmentTable m_tables[2]; // the shape, the knife
    SegmentTable m_testSegments;
    std::unique_ptr<LGdipPath> m_shapeOutline;
    std::unique_ptr<LGdipPath> m_knifeOutline;
    CrossingList m_pool;
    TracedRanges m_ranges;
    int m_path = 0;
    int32_t m_index = 0;
    float m_w = 0.0f;
    bool m_forward = true;
    int m_startPath = 0;
    int32_t m_startIndex = 0;
    float m_startParameter = 0.0f;
    bool m_enteredAtEnd = false; // the current segment was stepped onto at its start or end, not at a crossing
    bool m_loopMode = false;
    bool m_loopStartPending = false;
    int32_t m_branchIndex = -1;
    float m_branchParameter = -1.0f;
    bool m_branchTried = false;
    EditablePath* m_loops = nullptr; // closed loops, put in front of the pieces at the end
};

KnifeTracer::KnifeTracer(const EditablePath& shape, const EditablePath& knife, const CrossingList& crossings)
        : m_shape(shape), m_crossings(crossings)
{
    m_tables[0].Fill(shape);
    m_tables[1].Fill(knife);
    m_shapeOutline.reset(shape.MakeOutlinePath());
    m_knifeOutline.reset(knife.MakeOutlinePath());
    m_pool.AppendCopies(crossings);
    // The shape with the knife as a second figure, for the probes of the loop direction.
    EditablePath test(shape);
    EditablePath knifeFigure(knife);
    knifeFigure.MovePointsTo(test);
    m_testSegments.Fill(test);
}

const PathCrossing* KnifeTracer::CrossingAhead(bool& onFirst) const
{
    const BezierSegment& current = m_tables[m_path][m_index];
    const PathCrossing* best = nullptr;
    float bestT = 0.0f;
    for (const PathCrossing* c = m_crossings.head; c; c = c->Next()) {
        bool first = false;
        float t = -1.0f;
        if (c->kind == 1 && IsJunction(*c))
            continue; // the walk goes on to the next segment there anyway
        if (c->kind == 1) {
            t = ParameterOn(*c, current, first);
        } else {
            first = m_path == 0;
            if ((first ? c->firstSegment : c->secondSegment).EqualsTolerant(current))
                t = first ? c->firstParameter : c->secondParameter;
        }
        if (t < 0.0f)
            continue;
        // Strictly ahead; but a crossing with the other path may lie right at the end a segment was
        // entered by.
        const bool here = m_enteredAtEnd && c->kind == 0 && t == m_w;
        const bool ahead = here || (m_forward ? t > m_w : t < m_w);
        if (ahead && (!best || (m_forward ? t < bestT : t > bestT))) {
            best = c;
            bestT = t;
            onFirst = first;
        }
    }
    return best;
}

bool KnifeTracer::AtTracedEnd(const PathCrossing& c) const
{
    const int32_t segment = m_tables[0].IndexOf(c.firstSegment, true);
    for (const TracedRange& r : m_ranges) {
        if (r.segment == segment && (FloatsEqual(r.from, c.firstParameter) || FloatsEqual(r.to, c.firstParameter)))
            return true;
    }
    return false;
}

// A crossing between shape and knife leaves the pool when a trace passes it the second time.
void KnifeTracer::TakeFromPool(const PathCrossing& passed)
{
    PathCrossing* previous = nullptr;
    for (PathCrossing* c = m_pool.head; c; previous = c, c = c->Next()) {
        if (c->kind == 0 && c->SameAs(passed) && AtTracedEnd(*c)) {
            LFree(m_pool.Unlink(previous));
            return;
        }
    }
}

// The pool copy of the knife crossing a loop starts from leaves; its second branch is remembered.
void KnifeTracer::TakeLoopStartFromPool()
{
    const BezierSegment& current = m_tables[1][m_startIndex];
    PathCrossing* previous = nullptr;
    for (PathCrossing* c = m_pool.head; c; previous = c, c = c->Next()) {
        if (c->kind == 1 && c->firstSegment.EqualsTolerant(current) &&
            FloatsEqual(c->firstParameter, m_startParameter)) {
            m_branchIndex = m_tables[1].IndexOf(c->secondSegment, true);
            m_branchParameter = c->secondParameter;
            LFree(m_pool.Unlink(previous));
            return;
        }
    }
}

// The way along the knife segment s from its crossing at t that leads into the shape.
bool KnifeTracer::DirectionIntoShape(const BezierSegment& s, float t, LPointF at, bool& forward) const
{
    auto distant = [&](LPointF p) { return std::fabs(p.x - at.x) > 1.5f || std::fabs(p.y - at.y) > 1.5f; };
    float step = 0.001f;
    while (!distant(s.PointAt(t + step)) && !distant(s.PointAt(t - step))) {
        step += 0.001f;
        if (step >= 1.0f)
            return false;
    }
    for (float m = step; m < 1.0f; m += step) {
        const LPointF ahead = s.PointAt(t + m);
        if (m_shapeOutline->ContainsPoint(ahead.x, ahead.y)) {
            forward = true;
            return true;
        }
        const LPointF behind = s.PointAt(t - m);
        if (m_shapeOutline->ContainsPoint(behind.x, behind.y)) {
            forward = false;
            return true;
        }
    }
    return false;
}

// Whether the straight line from `from` to the probe meets the shape and knife nowhere but near its
// ends; flag tells that it meets them at the knife crossing. False as well past 2000 crossings.
bool KnifeTracer::ProbeCrossesOutline(LPointF from, LPointF probe, LPointF crossing, bool& flag) const
{
    flag = false;
    BezierSegment line;
    const LPointF points[4] = {from, from, probe, probe};
    line.InitFromPoints(points);
    CrossingList found;
    found.limit = kMaxSelfCrossings;
    for (const BezierSegment& s : m_testSegments.segments) {
        if (PassesThrough(s, from) && PassesThrough(s, probe))
            continue;
        if (!FindSegmentCrossings(found, SegmentInterval{&line, 0.0f, 1.0f}, false, SegmentInterval{&s, 0.0f, 1.0f},
                                  false))
            return false;
    }
    bool left = false;
    for (const PathCrossing* c = found.head; c; c = c->Next()) {
        if (PointsNear(2, c->firstPoint, probe) || PointsNear(0, c->firstPoint, from))
            continue;
        if (PointsNear(0, c->firstPoint, crossing)) {
            flag = true;
            return true;
        }
        left = true;
    }
    return !left;
}

// The way along the knife segment s from a crossing of the knife with itself at t.
bool KnifeTracer::LoopDirection(const BezierSegment& s, float t, LPointF at, const BezierPath& traced) const
{
    Neighbour before;
    Neighbour after;
    FindNeighbourCrossings(m_crossings.head, s, t, before, after);
    const LPointF first = traced.head ? traced.First()->start : at;
    bool isFirst = true;
    for (const BezierSegment* piece = traced.First(); piece; piece = piece->Next(), isFirst = false) {
        if (PointsNear(2, after.point, piece->start))
            return isFirst;
        if (PointsNear(2, before.point, piece->start))
            return !isFirst;
    }
    if (after.crossing && CrossingNeighbourNear(m_crossings.head, *after.crossing, first))
        return true;
    if (before.crossing && CrossingNeighbourNear(m_crossings.head, *before.crossing, first))
        return false;
    bool flag = false;
    if (ProbeCrossesOutline(first, Toward(at, after.point, kProbeDistance), at, flag))
        return !flag;
    if (ProbeCrossesOutline(first, Toward(at, before.point, kProbeDistance), at, flag))
        return flag;
    const LPointF towardBefore = Toward(at, before.point, kProbeDistance);
    const LPointF towardAfter = Toward(at, after.point, kProbeDistance);
    return PointDistance(towardBefore, first) > PointDistance(towardAfter, first);
}

// Whether the loop traced so far runs through the anchors of a loop already collected.
bool KnifeTracer::RepeatsLoop(const BezierPath& traced) const
{
    EditablePath loop(m_shape.referenceWidth, m_shape.referenceHeight);
    loop.AppendSegments(traced, false);
    for (const EditablePath* collected = m_loops; collected; collected = collected->next) {
        if (collected->SameOutline(loop))
            return true;
    }
    return false;
}

void KnifeTracer::Begin(int path, int32_t index, float parameter, bool forward)
{
    m_path = m_startPath = path;
    m_index = m_startIndex = index;
    m_w = m_startParameter = parameter;
    m_forward = forward;
    m_enteredAtEnd = false;
}

KnifeTracer::End KnifeTracer::Trace(BezierPath& traced)
{
    const uint32_t limit =
            4u * static_cast<uint32_t>(m_tables[0].Count() + m_tables[1].Count()) + 8u * m_crossings.count + 16u;
    bool compared = false;
    for (uint32_t steps = 0; steps < limit; ++steps) {
        if (m_loopStartPending) {
            m_loopStartPending = false;
            TakeLoopStartFromPool();
        }
        const BezierSegment segment = m_tables[m_path][m_index];
        bool onFirst = false;
        const PathCrossing* ahead = CrossingAhead(onFirst);
        if (ahead) {
            const float t = onFirst ? ahead->firstParameter : ahead->secondParameter;
            const BezierSegment& other = onFirst ? ahead->secondSegment : ahead->firstSegment;
            const float otherT = onFirst ? ahead->secondParameter : ahead->firstParameter;
            const float otherT2 = onFirst ? ahead->otherSecondParameter : ahead->otherFirstParameter;
            TakeFromPool(*ahead);
            if (!AppendPieceToCrossing(traced, segment, m_w, t, m_forward, other, otherT, otherT2))
                return End::Failed;
            if (m_path == 0)
                m_ranges.push_back(TracedRange{m_index, MinFloat(m_w, t), MaxFloat(m_w, t)});
            if (ahead->kind == 0 && m_loopMode)
                return End::Dropped;
            if (ahead->kind == 1 && m_loopMode && !compared && traced.GetCount() >= 3) {
                compared = true;
                if (RepeatsLoop(traced))
                    return End::Dropped;
            }
            const int nowOn = ahead->kind == 0 ? 1 - m_path : 1;
            const int32_t index = m_tables[nowOn].IndexOf(other, true);
            if (index < 0)
                return End::Failed;
            if (ahead->kind == 1)
                m_forward = LoopDirection(other, otherT, onFirst ? ahead->secondPoint : ahead->firstPoint, traced);
            else if (nowOn == 0)
                m_forward = true;
            else if (!DirectionIntoShape(other, otherT, ahead->secondPoint, m_forward))
                return End::Failed;
            m_path = nowOn;
            m_index = index;
            m_w = otherT;
            m_enteredAtEnd = false;
        } else {
            if (!AppendRest(traced, segment, m_w, m_forward))
                return End::Failed;
            if (m_path == 0)
                m_ranges.push_back(TracedRange{m_index, m_forward ? m_w : 0.0f, m_forward ? 1.0f : m_w});
            const int32_t count = m_tables[m_path].Count();
            m_index = m_forward ? (m_index + 1) % count : (m_index + count - 1) % count;
            m_w = m_forward ? 0.0f : 1.0f;
            m_enteredAtEnd = true;
        }
        if (m_loopMode && !m_shape.ContainsPoint(m_tables[m_path][m_index].PointAt(m_w)))
            return End::LeftShape;
        if (m_path == m_startPath && m_index == m_startIndex && FloatsNearUlp(m_w, m_startParameter))
            return End::Closed;
    }
    return End::Failed;
}

bool KnifeTracer::Run(EditablePath*& results)
{
    if (m_pool.exhausted || !m_shapeOutline || !m_knifeOutline || m_tables[0].Count() == 0 || m_tables[1].Count() == 0)
        return false;
    TraceStart start = FindTraceStart(m_tables[0], *m_knifeOutline, m_crossings.head, m_ranges, false);
    if (!start.found)
        return false;
    bool restartOnBranch = false;
    // Every trace walks a part of the paths no earlier one walked, so there are never more of them
    // than pieces; a start found again and again would otherwise go on for ever.
    const uint32_t traceLimit =
            4u * static_cast<uint32_t>(m_tables[0].Count() + m_tables[1].Count()) + 4u * m_crossings.count + 16u;
    for (uint32_t traces = 0;; ++traces) {
        if (traces >= traceLimit)
            return false;
        if (restartOnBranch) {
            restartOnBranch = false;
            Begin(1, m_branchIndex, m_branchParameter, false);
        } else if (start.loop) {
            m_loopMode = true;
            const int32_t index = m_tables[1].IndexOf(start.crossing->firstSegment, true);
            if (index < 0)
                return false;
            Begin(1, index, start.parameter, true);
            m_loopStartPending = true;
            m_branchIndex = -1;
            m_branchParameter = -1.0f;
            m_branchTried = false;
        } else {
            Begin(0, start.segment, start.parameter, true);
        }
        BezierPath traced;
        const End end = Trace(traced);
        if (end == End::Failed)
            return false;
        if (end == End::Closed && traced.head && !(m_loopMode && RepeatsLoop(traced))) {
            auto* piece = new EditablePath(m_shape.referenceWidth, m_shape.referenceHeight);
            piece->AppendSegments(traced, true);
            EditablePath*& list = m_loopMode ? m_loops : results;
            piece->next = list;
            list = piece;
        }
        if (end == End::LeftShape && !m_branchTried && m_branchIndex >= 0 && m_branchParameter >= 0.0f) {
            m_branchTried = true;
            restartOnBranch = true;
            continue;
        }
        if (!m_pool.head)
            break;
        start = FindTraceStart(m_tables[0], *m_knifeOutline, m_loopMode ? m_pool.head : m_crossings.head, m_ranges,
                               false);
        if (!start.found)
            return false;
    }
    // The loops go in front of the pieces, as one block in their collected order.
    if (m_loops) {
        EditablePath* last = m_loops;
        while (last->next)
            last = last->next;
        last->next = results;
        results = m_loops;
        m_loops = nullptr;
    }
    return true;
}

} // namespace

bool KnifeSplitPath(const EditablePath& shape, const EditablePath& knife, EditablePath*& results)
{
    EditablePath s(shape);
    EditablePath k(knife);
    NudgeSharedEdges(s, k, 1);
    if (s.GetPointCount() < 2 || k.GetPointCount() < 2)
        return false;
    if (!k.IsClosed() && (s.ContainsPoint(k.First()->position) || s.ContainsPoint(k.Last()->position)))
        return false;
    CrossingList found;
    if (!FindPathCrossings(s, found, k, nullptr, false))
        return false;
    CrossingList crossings;
    MergeCrossings(found, crossings);
    if (crossings.count < 2)
        return false;
    if (crossings.count == 2) {
        const LPointF a = crossings.head->firstPoint;
        const LPointF b = crossings.head->Next()->firstPoint;
        if (std::fabs(a.x - b.x) <= 2.0f && std::fabs(a.y - b.y) <= 2.0f)
            return false;
    }
    CrossingList self;
    self.limit = kMaxSelfCrossings;
    if (!FindSelfCrossings(k, self))
        return false;
    CrossingList selfGrouped;
    MergeCrossings(self, selfGrouped);
    // The knife's own crossings inside the shape, in their order, in front of the crossings with the
    // shape; then everything is grouped once more.
    std::vector<PathCrossing*> inside;
    while (selfGrouped.head) {
        PathCrossing* c = selfGrouped.Unlink(nullptr);
        if (s.ContainsPoint(c->firstPoint)) {
            c->kind = 1;
            inside.push_back(c);
        } else {
            LFree(c);
        }
    }
    CrossingList all;
    all.TakeFront(crossings);
    for (size_t i = inside.size(); i-- > 0;)
        all.PushFront(inside[i]);
    CrossingList grouped;
    MergeCrossings(all, grouped);
    KnifeTracer tracer(s, k, grouped);
    return tracer.Run(results);
}
