// The records of vector outlines: anchors with their two control points, cubic segments built from
// them, tablet pressure samples, cubics in power form, and the light contour record of tracing.
// Coordinates are floats in canvas pixels.
#pragma once

#include "foundation/geometry/LGeometry.h"
#include "foundation/memory/LList.h"

#include <cstdint>

class LGdipPath;

// One anchor of a path, a node of an LList. A non-zero kind begins a new figure at this anchor: the
// segment that leads into it is a move that is not drawn.
struct PathPoint : LListNode {
    uint8_t kind;
    LPointF position;
    LPointF incoming; // control point of the segment that ends here
    LPointF outgoing; // control point of the segment that starts here
    float spare[2];   // copied and compared, never written to a project

    // All fields 0.
    void Init();
    // Unlinked corner anchor of kind 0: both control points on the position.
    void InitAtPoint(LPointF point);
    void InitAtXY(float x, float y) { InitAtPoint(LPointF{x, y}); }
    void InitWithHandles(LPointF at, LPointF in, LPointF out);
    // Copies kind, points and spare; keeps the link.
    void CopyFrom(const PathPoint& other);
    // Points exactly equal, spare values within the float epsilon, kinds equal.
    bool Equals(const PathPoint& other) const;
    void Offset(float dx, float dy);
    void Scale(float sx, float sy);

    PathPoint* Next() const { return static_cast<PathPoint*>(next); }

    // Heap anchors for the lists (null when memory runs out); freed with LFree or LList::FreeAll.
    static PathPoint* NewAt(LPointF point);
    static PathPoint* NewWithHandles(LPointF at, LPointF in, LPointF out);
    // An unlinked copy.
    static PathPoint* NewCopy(const PathPoint& other);
};

// One cubic segment. Kind 1 is drawn; kind 0 is the move between two figures.
struct BezierSegment : LListNode {
    uint8_t kind;
    LPointF start;
    LPointF control1;
    LPointF control2;
    LPointF end;

    // Kind 1, unlinked, all points (0, 0).
    void Init();
    // Kind 1, unlinked, the four points in order.
    void InitFromPoints(const LPointF points[4]);
    // Copies the four points and the kind; keeps the link.
    void CopyFrom(const BezierSegment& other);
    bool Equals(const BezierSegment& other) const;
    // The eight coordinates within the float epsilon, kinds equal.
    bool EqualsTolerant(const BezierSegment& other) const;

    // B(t), computed in floats.
    LPointF PointAt(float t) const;
    // De Casteljau: out[0..3] the left half, out[4..7] the right half.
    void SplitAt(float t, LPointF out[8]) const;
    // Box of the curve over [t0, t1]. Without the monotone flag the extrema inside the interval are
    // added; when they add nothing to the chord box the flag is set so that sub-intervals skip them.
    LRectF GetIntervalBounds(float t0, float t1, bool& monotone) const;

    BezierSegment* Next() const { return static_cast<BezierSegment*>(next); }
    static BezierSegment* NewCopy(const BezierSegment& other);
};

// A list of segments owned by whoever built it; freed when it goes out of scope.
class BezierPath : public LList {
public:
    BezierPath() = default;
    BezierPath(const BezierPath&) = delete;
    BezierPath& operator=(const BezierPath&) = delete;
    ~BezierPath() { FreeAll(); }

    BezierSegment* First() const { return static_cast<BezierSegment*>(head); }

    // Resets the GDI+ path and adds the segments from first on: a move starts a new figure, every
    // other segment is one cubic. True when the GDI+ path has points afterwards.
    static bool FillGdipPath(LGdipPath& path, const BezierSegment* first);
};

// Tablet pressure of a path: one value per anchor and the device's maximum.
struct PressureSamples {
public:
    int32_t* values = nullptr; // owned; none when the count is 0
    uint32_t count = 0;
    int32_t maximum = 0;

    PressureSamples() = default;
    // Copies count values; when they cannot be had the record holds none.
    PressureSamples(int32_t deviceMaximum, uint32_t sampleCount, const int32_t* sampleValues);
    PressureSamples(const PressureSamples&) = delete;
    PressureSamples& operator=(const PressureSamples&) = delete;
    ~PressureSamples();

    // A new copy of other, or null when memory runs out.
    static PressureSamples* NewCopy(const PressureSamples& other);
};

// A cubic in power form, x(t) = xa + xb t + xc t^2 + xd t^3 and y(t) likewise, t in [0, 1].
struct PowerSegment : LListNode {
    double xa, xb, xc, xd;
    double ya, yb, yc, yd;

    // Unlinked; pairs are the constant, linear, square and cubic terms as (x, y).
    void InitFromPairs(const double pairs[4][2]);
    PowerSegment* Next() const { return static_cast<PowerSegment*>(next); }
};

// The outline record of tracing and the knife: anchors, a reference size and the sums of the colours
// of the pixels it covers.
struct TracedContour : LListNode {
    LList anchors; // of PathPoint, owned
    int32_t referenceWidth;
    int32_t referenceHeight;
    uint8_t resetColors; // the next AddColor starts the sums afresh
    uint32_t sumRed;
    uint32_t sumGreen;
    uint32_t sumBlue;
    float sumAlpha;
    uint32_t pixelCount;

    void Init(int32_t width, int32_t height);
    // Appends a corner anchor at (x, y); false when memory runs out.
    bool AddPoint(int32_t x, int32_t y);
    // color: alpha in the top byte, then red, green, blue.
    void AddColor(uint32_t color);
    void FreeAnchors() { anchors.FreeAll(); }
};
