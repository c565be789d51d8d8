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
    m_hasOldest = false;
    m_hasOlder = false;
    m_hasCandidate = false;
    m_hasLastAccepted = true;
    m_lastAccepted = {x, y};
    started = pressure != 1.0f;
}

void StrokeSmoother::AddPoint(float x, float y, float weight, PieceSink& sink)
{
    const LPointF point = {x, y};
    if (!m_hasCandidate || !m_hasLastAccepted) {
        if (!m_hasLastAccepted) {
            m_hasLastAccepted = true;
            m_lastAccepted = point;
            return;
        }
        m_candidate = point;
        m_hasCandidate = true;
        return;
    }
    const float distance = PointDistance(m_lastAccepted, m_candidate);
    bool accept = false;
    if (distance >= 3.0f * scale * factor) {
        if (distance >= 50.0f * scale * factor) {
            accept = true;
        } else {
            const float turn =
                    std::fabs(SmoothingDirection(m_candidate, point) - SmoothingDirection(m_lastAccepted, m_candidate));
            accept = turn >= 1.0471976f * factor;
        }
    }
    if (accept) {
        Emit(weight, sink);
        m_lastAccepted = m_candidate;
    }
    m_candidate = point;
}

void StrokeSmoother::End(float pressure, PieceSink& sink)
{
    if (!m_hasCandidate)
        return;
    Emit(pressure, sink);
    m_lastAccepted = m_candidate;
    Emit(pressure, sink);
    m_hasCandidate = false;
}

void StrokeSmoother::Emit(float weight, PieceSink& sink)
{
    if (!m_hasOldest) {
        m_oldest = m_lastAccepted;
        m_hasOldest = true;
        return;
    }
    if (!m_hasOlder) {
        m_older = m_lastAccepted;
        m_hasOlder = true;
    }
    if (!started) {
        EmitHermite(m_oldest, {0.0f, 0.0f}, m_older, HalfDifference(m_candidate, m_oldest), 1.0f, sink);
        started = true;
        return;
    }
    EmitHermite(m_older, HalfDifference(m_lastAccepted, m_oldest), m_lastAccepted, HalfDifference(m_candidate, m_older),
                weight, sink);
    m_oldest = m_older;
    m_older = m_lastAccepted;
}
