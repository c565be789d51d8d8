// TracedRegion: one area of a traced picture, its outline a chain of anchors (kind 0, both handles on
// the position) from the corner where its contour began. Simplify reduces a dense outline to the
// points that carry its shape; the knife uses it on the path it cuts along.
#pragma once

#include "document/paths/PathPoint.h"
#include "foundation/memory/LList.h"

#include <cstdint>

class TracedRegion {
public:
    TracedRegion* next = nullptr;
    LList points; // of PathPoint, owned
    int32_t startX = 0;
    int32_t startY = 0;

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
};
