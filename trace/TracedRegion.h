// TracedRegion: one area of equal colour of a traced picture, its outline a chain of anchors (kind 0,
// both handles on the position) from the corner where its contour began, and the sums of the colours
// of its pixels. Simplify reduces a dense outline to the points that carry its shape (the knife uses
// it on the path it cuts along); Smooth turns the reduced outline into Bezier curves.
#pragma once

#include "document/paths/PathPoint.h"
#include "foundation/geometry/LGeometry.h"
#include "foundation/memory/LArray.h"
#include "foundation/memory/LList.h"

#include <cstdint>

class TracedRegion {
public:
    TracedRegion* next = nullptr;
    LList points; // of PathPoint, owned
    int32_t startX = 0;
    int32_t startY = 0;
    uint8_t resetColours = 0; // the next colour sample clears the sums first
    // Sums of byte 2 (red), 1 (green), 0 (blue) and 3 (alpha) of the samples: doubles, so that a region
    // of millions of pixels still averages exactly.
    double sumRed = 0.0;
    double sumGreen = 0.0;
    double sumBlue = 0.0;
    double sumAlpha = 0.0;
    uint32_t sampleCount = 0;
    uint32_t tracedColour = 0; // the pixel value its contour followed (every pixel of it has it)

    TracedRegion(int32_t x, int32_t y) : startX(x), startY(y) {}
    TracedRegion(const TracedRegion&) = delete;
    TracedRegion& operator=(const TracedRegion&) = delete;
    ~TracedRegion();

    // Appends an anchor at (x, y); false when memory runs out (the chain unchanged).
    bool AddPoint(float x, float y);
    uint32_t GetPointCount() const { return points.GetCount(); }
    // Null past the end.
    PathPoint* PointAt(uint32_t index) const;
    // Unlinks and frees the anchor at index; nothing past the end.
    void RemovePointAt(uint32_t index);
    // Frees the last anchor and appends the given one (owned from here; null is ignored).
    void ReplaceLastPoint(PathPoint* anchor);

    // Fills destination (empty, same start corner) with this outline reduced: Douglas-Peucker at 1.25,
    // the end snapped onto the start when it lies within 3, then points dropped that sit within half
    // the tolerance of a neighbour, where the outline bends by at most straightAngle degrees, or within
    // the tolerance of a neighbour while the outline keeps its quadrant. False when memory runs out
    // (destination then holds what was made so far).
    bool Simplify(TracedRegion& destination, float tolerance, double straightAngle) const;
    // Gives the points of an outline made by Simplify their handles (tangents where the outline runs
    // on at more than 140 degrees, 0.3 of the way to the neighbours at corners), then drops points where
    // it runs almost straight or bends gently over a short stretch, lengthening the neighbours' handles.
    void Smooth();

    // Adds the four bytes of a 32-bit pixel (B, G, R, A in memory) to the sums and counts it; when the
    // reset flag is set the sums start afresh and the flag clears.
    void AddColourSample(uint32_t pixel);
    // The mean of the samples, each byte rounded and at most 255, in the pixel's byte order; opaque
    // black without samples.
    uint32_t GetAverageColour() const;
    // The bounds of the outline's Bezier segments (one from each point to the next, none closing);
    // all zero without points.
    LRectF GetBounds() const;
    // Whether this outline lies inside the other's filled outline (even-odd, figures starting at
    // points of kind 1): its bounds inside the other's bounds and every point of its flattened curves
    // inside the other's filled area. False when either has no points.
    bool IsInside(const TracedRegion& other) const;
    // The same against the other's outline prepared once (OutlineHitTest::Build), for many tests.
    bool IsInside(const TracedRegion& other, const class OutlineHitTest& otherOutline) const;
    // Moves every point, in order, to the end of the other's chain as a new figure (the first moved
    // point gets kind 1); this region ends without points.
    void AppendAsSubpath(TracedRegion& other);
    // Moves every point by (dx, dy).
    void Offset(float dx, float dy);
};

// A region's filled outline (every figure, even-odd) flattened once, its edges indexed by the pixel row
// they span, so that a point's inside test reads only the edges of its row. Answers as the inside test
// of TracedRegion::IsInside does. A further figure (a hole) can join it without building it again.
class OutlineHitTest {
public:
    // The rows are those of this region's outline. False when it has no points or memory runs out.
    bool Build(const TracedRegion& region);
    // Adds the region's figures (a hole joining the outline); the parts outside the rows of Build are
    // never asked for. False when memory runs out (the test is then incomplete: build it again).
    bool Add(const TracedRegion& region);
    bool Contains(const LPointF& point) const;

private:
    struct Edge {
        LPointF a, b;
    };
    struct RowNode {
        uint32_t edge;
        uint32_t next;
    };
    LArray<Edge> m_edges;
    LArray<uint32_t> m_rowHeads; // per row the first of its edges in m_nodes, ~0 for none
    LArray<RowNode> m_nodes;
    float m_top = 0.0f;
    uint32_t m_rows = 0;
};

// Frees a list of regions linked through next.
void DeleteRegionList(TracedRegion* head);
