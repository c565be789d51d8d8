// Smooths freehand input: points closer than a threshold to the last accepted point only replace the
// candidate, and the accepted points are joined by a Catmull-Rom curve that lags two points behind,
// handed on as cubic Bézier pieces.
#pragma once

#include "foundation/geometry/LGeometry.h"

class StrokeSmoother {
public:
    // Receives each piece: the Bézier points and the weight at both ends.
    class PieceSink {
    public:
        virtual void AddPiece(const LPointF& p0, const LPointF& p1, const LPointF& p2, const LPointF& p3,
                              float weight) = 0;

    protected:
        ~PieceSink() = default;
    };

    // factor: the smoothing (0 turns it off); scale multiplies the distances.
    void Begin(float x, float y, float pressure);
    void AddPoint(float x, float y, float weight, PieceSink& sink);
    void End(float pressure, PieceSink& sink);

    float factor = 0.0f;
    float scale = 1.0f;
    bool started = false;

    bool HasCandidate() const { return m_hasCandidate; }
    LPointF GetLastAccepted() const { return m_lastAccepted; }
    LPointF GetCandidate() const { return m_candidate; }

private:
    void Emit(float weight, PieceSink& sink);

    bool m_hasOldest = false;
    bool m_hasOlder = false;
    bool m_hasLastAccepted = false;
    bool m_hasCandidate = false;
    LPointF m_oldest = {0.0f, 0.0f};
    LPointF m_older = {0.0f, 0.0f};
    LPointF m_lastAccepted = {0.0f, 0.0f};
    LPointF m_candidate = {0.0f, 0.0f};
};

// Directions compared as arctangents of slopes; a vertical step counts as a slope of 10000 times its rise.
float SmoothingDirection(const LPointF& from, const LPointF& to);
