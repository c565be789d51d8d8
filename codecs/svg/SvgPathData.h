#pragma once
// SVG path data ("d"): commands with absolute and relative coordinates, read either into the absolute
// segments of an SvgPathItem (draw mode) or as GDI+ figures added to a geometry accumulator (collect
// mode). Also the endpoint-to-centre conversion of elliptical arcs.
#include "foundation/geometry/LGeometry.h"

class LGdipPath;
class SvgPathItem;

// Receives the points that widen a document's content extent.
class SvgExtentSink {
public:
    virtual void ExtendExtent(float x, float y) = 0;

protected:
    ~SvgExtentSink() = default;
};

// The next command letter, moving past it and the separators after it; at a character that is no
// command letter the implicit command (previous, with M as L and m as l) without moving; 0 at the end.
wchar_t ReadPathCommand(wchar_t previous, const wchar_t*& cursor);

// Signed angle from u to v in radians (negative when u.y v.x - u.x v.y is below 0).
double VectorAngle(double ux, double uy, double vx, double vy);

// Centre, start angle and sweep (degrees) of the arc from start to end; the radii come back corrected
// (absolute, scaled up when they cannot span the two points).
void ArcEndpointToCenter(float& radiusX, float& radiusY, bool largeArc, bool sweep, float rotationDegrees,
                         LPointF start, LPointF end, LPointF& centre, float& startAngle, float& sweepAngle);

// Interprets a whole path data text from the current point (currentX, currentY), which follows the
// path. With item, segments are appended to it and those read before a fault are kept; otherwise
// the figures are appended to accumulator only when the whole text was read. extent may be null.
void ReadSvgPathData(const wchar_t* text, float& currentX, float& currentY, SvgPathItem* item, LGdipPath* accumulator,
                     SvgExtentSink* extent);
