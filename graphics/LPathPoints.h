#pragma once
// LPathPoints: the points and point types of a GDI+ path built in memory, by the rules GDI+ follows
// when figures are added one call at a time, so that a path of many segments costs one GDI+ call
// (SetGdipPathPoints) instead of one per segment:
// - a point added while a new figure is pending gets the start type, else the line type;
// - a line or curve added to an open figure drops its first point when it equals the last point;
// - a path appended as connected keeps all its points, its first one joined to the open figure.
#include "foundation/geometry/LGeometry.h"
#include "foundation/memory/LArray.h"

#include <cstdint>

class LGdipPath;

class LPathPoints {
public:
    enum : uint8_t { TypeStart = 0, TypeLine = 1, TypeBezier = 3, CloseBit = 0x80 };

    LArray<LPointF> points;
    LArray<uint8_t> types;
    bool failed = false; // a growth failed: the arrays hold what was added before it

    // Empty, a new figure pending.
    void Clear();
    int Count() const { return static_cast<int>(points.count); }
    // False on a path without points.
    bool GetLastPoint(LPointF& point) const;

    void StartFigure() { m_newFigure = true; }
    // Marks the last point as closing its figure; nothing on a path without points.
    void CloseFigure();
    void AddLine(LPointF start, LPointF end);
    // From the last point; nothing on a path without points.
    void LineTo(LPointF end);
    void AddBezier(LPointF p0, LPointF p1, LPointF p2, LPointF p3);
    void BezierTo(LPointF control1, LPointF control2, LPointF end);
    // The quadratic as one cubic (QuadraticAsCubic).
    void AddQuadratic(LPointF start, LPointF control, LPointF end);
    void QuadTo(LPointF control, LPointF end);
    // A figure of one start point and Bezier points (EllipticArcPoints' output) appended as another
    // path connected to this one: every point kept, the first joined to an open figure. Even with no
    // points the pending new figure is taken, as GDI+ does.
    void AppendConnectedBeziers(const LPointF* source, int count);

private:
    // Appends count points of the type, the first as described above.
    void Extend(const LPointF* source, int count, uint8_t type);
    // Appends count (at least 1) points of the type, the first of firstType.
    void Append(const LPointF* source, int count, uint8_t type, uint8_t firstType);
    // Room for count more points; false (and failed set) when it cannot be had.
    bool Grow(int count);

    bool m_newFigure = true;
};

// The cubic controls of a quadratic: (P0 + 2C) / 3 and (P2 + 2C) / 3.
void QuadraticAsCubic(LPointF start, LPointF control, LPointF end, LPointF& control1, LPointF& control2);

// The most points EllipticArcPoints writes: a start and 3 per 45-degree piece of a whole turn.
constexpr int kEllipticArcMaxPoints = 25;

// The arc of the ellipse in the box (x, y, width, height) rotated by rotation degrees about its
// centre, from startAngle over sweepAngle degrees (each clamped to one turn), as cubic pieces of at
// most 45 degrees: writes the start point then three points per piece into out; the count written
// (0 for no sweep).
int EllipticArcPoints(float x, float y, float width, float height, float startAngle, float sweepAngle, float rotation,
                      LPointF (&out)[kEllipticArcMaxPoints]);

// Replaces the path's points by the built ones in one call, keeping its fill mode. False, with the path
// as it was, when the points cannot be had (their growth failed, or GDI+ refused them or its memory).
// GDI+ takes the points as they are but for the first, always a figure start; a figure added to the
// path afterwards starts a new one.
bool SetGdipPathPoints(LGdipPath& path, const LPathPoints& source);
