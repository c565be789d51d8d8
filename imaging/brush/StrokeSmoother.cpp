#include "imaging/brush/StrokeSmoother.h"

#include <cmath>

namespace {

// A Hermite segment from p1 to p2 with tangents t1 and t2 as a cubic Bézier.
void EmitHermite(const LPointF& p1, const LPointF& t1, const LPointF& p2, const LPointF& t2, float weight,
                 StrokeSmoother::PieceSink& sink)
{
    const LPointF c1 = {p1.x + t1.x / 3.0f, p1.y + t1.y / 3.0f};
    const LPointF c2 = {p2.x - t2.x / 3.0f, p2.y - t2.y / 3.0f};
    sink.AddPiece(p1, c1, c2, p2, weight);
}

LPointF HalfDifference(const LPointF& a, const LPointF& b)
{
    return {(a.x - b.x) / 2.0f, (a.y - b.y) / 2.0f};
}

} // namespace

float SmoothingDirection(const LPointF& from, const LPointF& to)
{
    const float dx = to.x - from.x;
    const float dy = to.y - from.y;
    const float slope = dx == 0.0f ? 10000.0f * dy : dy / dx;
    return std::atan(slope);
}

void StrokeSmoother::Begin(float x, float y, float pressure)
{
    hasOldest = false;
    hasOlder = false;
    hasCandidate = false;
    hasLastAccepted = true;
    lastAccepted = {x, y};
    started = pressure != 1.0f;
}

void StrokeSmoother::AddPoint(float x, float y, float weight, PieceSink& sink)
{
    const LPointF point = {x, y};
    if (!hasCandidate || !hasLastAccepted) {
        if (!hasLastAccepted) {
            hasLastAccepted = true;
            lastAccepted = point;
            return;
        }
        candidate = point;
        hasCandidate = true;
        return;
    }
    const float distance = PointDistance(lastAccepted, candidate);
    bool accept = false;
    if (distance >= 3.0f * scale * factor) {
        if (distance >= 50.0f * scale * factor) {
            accept = true;
        } else {
            const float turn =
                    std::fabs(SmoothingDirection(candidate, point) - SmoothingDirection(lastAccepted, candidate));
            accept = turn >= 1.0471976f * factor;
        }
    }
    if (accept) {
        Emit(weight, sink);
        lastAccepted = candidate;
    }
    candidate = point;
}

void StrokeSmoother::End(float pressure, PieceSink& sink)
{
    if (!hasCandidate)
        return;
    Emit(pressure, sink);
    lastAccepted = candidate;
    Emit(pressure, sink);
    hasCandidate = false;
}

void StrokeSmoother::Emit(float weight, PieceSink& sink)
{
    if (!hasOldest) {
        oldest = lastAccepted;
        hasOldest = true;
        return;
    }
    if (!hasOlder) {
        older = lastAccepted;
        hasOlder = true;
    }
    if (!started) {
        EmitHermite(oldest, {0.0f, 0.0f}, older, HalfDifference(candidate, oldest), 1.0f, sink);
        started = true;
        return;
    }
    EmitHermite(older, HalfDifference(lastAccepted, oldest), lastAccepted, HalfDifference(candidate, older), weight,
                sink);
    oldest = older;
    older = lastAccepted;
}
