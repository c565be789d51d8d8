#include "document/paths/PathCombine.h"

#include "document/paths/EditablePath.h"
#include "document/paths/OutlineTrace.h"
#include "document/paths/PathCompare.h"
#include "document/paths/SharedEdgeNudge.h"

#include "foundation/geometry/LNumeric.h"
#include "foundation/memory/LMemory.h"

#include <memory>

namespace {

void PushResult(EditablePath*& results, EditablePath* path, const EditablePath& first)
{
    path->referenceWidth = first.referenceWidth;
    path->referenceHeight = first.referenceHeight;
    path->next = results;
    results = path;
}

// One path inside the other: the outer, the inner, or the outer with a hole.
void CombineNested(const EditablePath& outer, const EditablePath& inner, const EditablePath& first,
                   EditablePath*& results, int operation)
{
    if (operation == PathCombineIntersect) {
        PushResult(results, new EditablePath(inner), first);
        return;
    }
    auto* result = new EditablePath(outer);
    if (operation == PathCombineSubtract) {
        EditablePath hole(inner);
        hole.MovePointsTo(*result);
    }
    PushResult(results, result, first);
}

// The direction on segment s after crossing over at parameter t: a probe a little ahead (or, near the
// end, a little behind) is tested against the path just left.
bool ChooseDirection(int operation, int nowOn, const BezierSegment& s, float t, const LGdipPath& left)
{
    float probeT = t + 0.1f;
    const bool backwardProbe = probeT > 1.0f;
    if (backwardProbe)
        probeT = t - 0.2f;
    LPointF p = s.PointAt(probeT);
    const bool inside = left.ContainsPoint(p.x, p.y);
    bool forward = operation == PathCombineUnion       ? !inside
                   : operation == PathCombineIntersect ? inside
                   : nowOn == 1                        ? inside
                                                       : !inside;
    if (backwardProbe)
        return !forward;
    if (operation != PathCombineIntersect || inside)
        return forward;
    // The overlap may be thin: search ever closer on both sides of the crossing.
    for (float step = 0.025f;; step *= 0.5f) {
        if (t + step < 1.0f) {
            p = s.PointAt(t + step);
            if (left.ContainsPoint(p.x, p.y))
                return true;
        }
        if (t - step > 0.0f) {
            p = s.PointAt(t - step);
            if (left.ContainsPoint(p.x, p.y))
                return false;
        }
        if (FloatsNearUlp(t + step, t) || FloatsNearUlp(t - step, t))
            return false;
    }
}

class CombineTracer {
public:
    CombineTracer(const EditablePath& a, const EditablePath& b, const CrossingList& crossings, int operation)
            : m_crossings(crossings), m_operation(operation)
    {
        m_tables[0].Fill(a);
        m_tables[1].Fill(b);
        m_outlines[0].reset(a.MakeOutlinePath());
        m_outlines[1].reset(b.MakeOutlinePath());
        m_pool.AppendCopies(crossings);
    }

    bool Run(const EditablePath& first, EditablePath*& results);

private:
    const PathCrossing* CrossingAhead(bool nothingTraced) const;
    void TakeFromPool(const PathCrossing& passed);
    bool TraceOutline(BezierPath& traced);

    const CrossingList& m_crossings;
    int m_operation;
    SegmentTable m_tables[2];
    std::unique_ptr<LGdipPath> m_outlines[2];
    CrossingList m_pool; // copies of the crossings not passed yet
    TracedRanges m_ranges;
    int m_path = 0;
    int32_t m_index = 0;
    float m_w = 0.0f;
    bool m_forward = true;
    const PathCrossing* m_lastPassed = nullptr;
    int32_t m_startIndex = 0;
    float m_startParameter = 0.0f;
};

const PathCrossing* CombineTracer::CrossingAhead(bool nothingTraced) const
{
    const BezierSegment& current = m_tables[m_path][m_index];
    const PathCrossing* best = nullptr;
    float bestT = 0.0f;
    for (const PathCrossing* c = m_crossings.head; c; c = c->Next()) {
        if (c == m_lastPassed || !(m_path == 0 ? c->firstSegment : c->secondSegment).Equals(current))
            continue;
        const float t = m_path == 0 ? c->firstParameter : c->secondParameter;
        if (nothingTraced && FloatsEqual(t, m_w))
            continue;
        if (m_forward ? (t >= m_w && (!best || t < bestT)) : (t <= m_w && (!best || t > bestT))) {
            best = c;
            bestT = t;
        }
    }
    return best;
}

void CombineTracer::TakeFromPool(const PathCrossing& passed)
{
    PathCrossing* previous = nullptr;
    for (PathCrossing* c = m_pool.head; c; previous = c, c = c->Next()) {
        if (c->SameAs(passed)) {
            LFree(m_pool.Unlink(previous));
            return;
        }
    }
}

// Walks from the start until it stands there again. False when the walk breaks off.
bool CombineTracer::TraceOutline(BezierPath& traced)
{
    // Each piece of either path is walked at most once by one outline; far more steps mean a cycle
    // that never comes back to the start.
    const uint32_t limit =
            4u * static_cast<uint32_t>(m_tables[0].Count() + m_tables[1].Count()) + 8u * m_crossings.count + 16u;
    for (uint32_t steps = 0; steps < limit; ++steps) {
        const BezierSegment& segment = m_tables[m_path][m_index];
        const PathCrossing* ahead = CrossingAhead(traced.head == nullptr);
        if (ahead) {
            TakeFromPool(*ahead);
            m_lastPassed = ahead;
            const bool onFirst = m_path == 0;
            const float t = onFirst ? ahead->firstParameter : ahead->secondParameter;
            const BezierSegment& other = onFirst ? ahead->secondSegment : ahead->firstSegment;
            const float otherT = onFirst ? ahead->secondParameter : ahead->firstParameter;
            const float otherT2 = onFirst ? ahead->otherSecondParameter : ahead->otherFirstParameter;
            if (!AppendPieceToCrossing(traced, segment, m_w, t, m_forward, other, otherT, otherT2))
                return false;
            if (onFirst)
                m_ranges.push_back(TracedRange{m_index, MinFloat(m_w, t), MaxFloat(m_w, t)});
            const int nowOn = 1 - m_path;
            const int32_t index = m_tables[nowOn].IndexOf(other);
            if (index < 0)
                return false;
            m_forward = ChooseDirection(m_operation, nowOn, other, otherT, *m_outlines[m_path]);
            m_path = nowOn;
            m_index = index;
            m_w = otherT;
        } else {
            if (!AppendRest(traced, segment, m_w, m_forward))
                return false;
            if (m_path == 0)
                m_ranges.push_back(TracedRange{m_index, m_forward ? m_w : 0.0f, m_forward ? 1.0f : m_w});
            const int32_t count = m_tables[m_path].Count();
            m_index = m_forward ? (m_index + 1) % count : (m_index + count - 1) % count;
            m_w = m_forward ? 0.0f : 1.0f;
        }
        if (m_path == 0 && m_index == m_startIndex && FloatsNearUlp(m_w, m_startParameter))
            return traced.head != nullptr;
    }
    return false;
}

bool CombineTracer::Run(const EditablePath& first, EditablePath*& results)
{
    if (m_pool.exhausted || !m_outlines[0] || !m_outlines[1] || m_tables[0].Count() == 0 || m_tables[1].Count() == 0)
        return false;
    const bool wantInside = m_operation == PathCombineIntersect;
    TraceStart start = FindTraceStart(m_tables[0], *m_outlines[1], m_crossings.head, m_ranges, wantInside);
    if (!start.found || start.segment < 0)
        return false;
    // The crossing the first trace starts on counts as passed.
    for (const PathCrossing* c = m_crossings.head; c; c = c->Next()) {
        if (c->firstSegment.Equals(m_tables[0][start.segment]) && c->firstParameter == start.parameter) {
            m_lastPassed = c;
            break;
        }
    }
    // Every trace walks a part of the paths no earlier one walked, so there are never more of them
    // than pieces; a start found again and again would otherwise go on for ever.
    const uint32_t traceLimit =
            4u * static_cast<uint32_t>(m_tables[0].Count() + m_tables[1].Count()) + 4u * m_crossings.count + 16u;
    for (uint32_t traces = 0;; ++traces) {
        if (traces >= traceLimit)
            return false;
        m_path = 0;
        m_index = m_startIndex = start.segment;
        m_w = m_startParameter = start.parameter;
        BezierPath traced;
        if (!TraceOutline(traced))
            return false;
        PushResult(results, OutlineFromTraced(traced, first.referenceWidth, first.referenceHeight), first);
        if (m_operation == PathCombineUnion || !m_pool.head)
            return true;
        start = FindTraceStart(m_tables[0], *m_outlines[1], m_crossings.head, m_ranges, wantInside);
        if (!start.found || start.segment < 0)
            return false;
    }
}

} // namespace

bool CombinePaths(const EditablePath& a, const EditablePath& b, EditablePath*& results, int operation)
{
    EditablePath first(a);
    EditablePath second(b);
    NudgeSharedEdges(first, second, operation);
    if (!first.First() || !second.First())
        return false;
    if (second.IsInside(first, true)) {
        CombineNested(first, second, a, results, operation);
        return true;
    }
    if (first.IsInside(second, true)) {
        CombineNested(second, first, a, results, operation);
        return true;
    }
    if (first.TouchesFromOutside(second)) {
        if (operation != PathCombineUnion)
            return false;
        auto* united = new EditablePath(first);
        EditablePath figure(second);
        figure.MovePointsTo(*united);
        PushResult(results, united, a);
        return true;
    }
    CrossingList found;
    if (!FindPathCrossings(first, found, second, nullptr, false))
        return false;
    CrossingList crossings;
    MergeCrossings(found, crossings);
    if (!crossings.head)
        return false;
    CombineTracer tracer(first, second, crossings, operation);
    return tracer.Run(a, results);
}
