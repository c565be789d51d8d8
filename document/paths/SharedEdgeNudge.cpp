#include "document/paths/SharedEdgeNudge.h"

#include "document/paths/EditablePath.h"
#include "document/paths/PathCompare.h"

#include <memory>

namespace {

// Both control points of the segment from a to b lie on their anchors.
bool IsStraight(const PathPoint& a, const PathPoint& b)
{
    return PointsNearUlp(a.outgoing, a.position) && PointsNearUlp(b.incoming, b.position);
}

bool StrictlyBetween(float value, float a, float b)
{
    return a < b ? (a < value && value < b) : (b < value && value < a);
}

// Both straight: vertical lines on one x that partly overlap (x only), or lines of one slope on one
// line whose x ranges overlap (x and y). 0 when they do not coincide.
enum class Move { None, X, XY };

Move CoincidingLines(const PathPoint& r, const PathPoint& q, const PathPoint& p, const PathPoint& n)
{
    const bool vertical1 = FloatsNearUlp(r.position.x, q.position.x);
    const bool vertical2 = FloatsNearUlp(p.position.x, n.position.x);
    if (vertical1 && vertical2) {
        if (FloatsNearUlp(r.position.x, p.position.x) && (StrictlyBetween(r.position.y, p.position.y, n.position.y) ||
                                                          StrictlyBetween(q.position.y, p.position.y, n.position.y)))
            return Move::X;
        return Move::None;
    }
    if (vertical1 || vertical2)
        return Move::None;
    const float slope1 = (q.position.y - r.position.y) / (q.position.x - r.position.x);
    const float slope2 = (n.position.y - p.position.y) / (n.position.x - p.position.x);
    if (!FloatsNearUlp(slope1, slope2))
        return Move::None;
    const bool sameLine = slope1 == 0.0f ? FloatsNearUlp(q.position.y, n.position.y)
                                         : FloatsNearUlp(q.position.y / (slope1 * q.position.x),
                                                         n.position.y / (slope2 * n.position.x));
    if (!sameLine)
        return Move::None;
    const float low1 = r.position.x < q.position.x ? r.position.x : q.position.x;
    const float high1 = r.position.x < q.position.x ? q.position.x : r.position.x;
    const float low2 = p.position.x < n.position.x ? p.position.x : n.position.x;
    const float high2 = p.position.x < n.position.x ? n.position.x : p.position.x;
    return (low1 <= high2 && low2 <= high1) ? Move::XY : Move::None;
}

// The same curve, run the same way or the other way.
bool SameCurve(const PathPoint& r, const PathPoint& q, const PathPoint& p, const PathPoint& n)
{
    const bool same = PointsNearUlp(r.position, p.position) && PointsNearUlp(r.outgoing, p.outgoing) &&
                      PointsNearUlp(q.incoming, n.incoming) && PointsNearUlp(q.position, n.position);
    const bool reversed = PointsNearUlp(r.position, n.position) && PointsNearUlp(r.outgoing, n.incoming) &&
                          PointsNearUlp(q.incoming, p.outgoing) && PointsNearUlp(q.position, p.position);
    return same || reversed;
}

} // namespace

void NudgeSharedEdges(const EditablePath& first, EditablePath& second, int mode)
{
    const float offset = mode == 1 ? -0.001f : 0.001f;
    std::unique_ptr<LGdipPath> outline;
    // +offset when the point one unit right of p lies inside the first path, else -offset.
    auto signedOffset = [&](const PathPoint& p) {
        if (!outline)
            outline.reset(first.MakeOutlinePath());
        const bool inside = outline && outline->ContainsPoint(p.position.x + 1.0f, p.position.y);
        return inside ? offset : -offset;
    };
    for (const PathPoint* r = first.First(); r && r->next; r = r->Next()) {
        const PathPoint& q = *r->Next();
        const bool straight1 = IsStraight(*r, q);
        for (PathPoint* p = second.First(); p && p->next; p = p->Next()) {
            PathPoint& n = *p->Next();
            if (straight1 && IsStraight(*p, n)) {
                const Move move = CoincidingLines(*r, q, *p, n);
                if (move == Move::None)
                    continue;
                const float d = signedOffset(*p);
                const float dy = move == Move::XY ? d : 0.0f;
                p->Offset(d, dy);
                n.Offset(d, dy);
            } else if (SameCurve(*r, q, *p, n)) {
                const float d = signedOffset(*p);
                p->position.x += d;
                p->position.y += d;
                p->outgoing.x += d;
                p->outgoing.y += d;
                n.position.x += d;
                n.position.y += d;
                n.incoming.x += d;
                n.incoming.y += d;
            }
        }
    }
}
