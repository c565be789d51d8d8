// The current path of a content stream: subpaths of lines, rectangles and cubic Beziers in user space,
// built by m, l, c, v, y, re and h and handed to the output device to paint or to clip with.
#pragma once

#include <cstdint>
#include <vector>

enum PdfSegmentKind : int32_t {
    kPdfSegmentMove = 1,  // p0, p1: the new subpath's first point
    kPdfSegmentLine = 2,  // p0..p3: from, to
    kPdfSegmentRect = 3,  // p0..p3: x, y, width, height
    kPdfSegmentCurve = 4, // p0..p7: from, first control, second control, to
    kPdfSegmentClose = 6,
};

struct PdfPathSegment {
    int32_t kind;
    double p[8];
};

class PdfPath {
public:
    // A path whose implicit first subpath starts at the point.
    PdfPath(double x, double y);

    // On a path without segments only the start point moves.
    void MoveTo(double x, double y);
    void LineTo(double x, double y);
    void CurveTo(double x1, double y1, double x2, double y2, double x3, double y3);
    // Moves to (x, y), then adds the rectangle.
    void Rectangle(double x, double y, double width, double height);
    // Adds a close segment unless the path is closed already.
    void Close();

    bool HasSegments() const { return !m_segments.empty(); }
    const std::vector<PdfPathSegment>& Segments() const { return m_segments; }
    // The box of every point, control points included; false for a path without drawing segments.
    bool Bounds(double& left, double& bottom, double& right, double& top) const;

    double startX, startY;
    double currentX, currentY;
    double subpathX, subpathY;
    bool closed = false;

private:
    std::vector<PdfPathSegment> m_segments;
};
