#pragma once
// Geometry of fitting a design to a new canvas: cutting an area into slots for several blocks, and
// moving an anchor box aside when the nine anchors are used a second or later time.
#include "foundation/geometry/LGeometry.h"

#include <cstdint>

// The rectangle cut into count equal parts along x (or along y) and the part of that index (0-based).
// A count below 1 leaves the rectangle whole.
LRectF SplitIntoSlots(const LRectF& rect, int32_t count, int32_t index, bool alongX);

// Moves the box for a later round of anchor placement by (fx x 0.1 x container width, fy x 0.1 x
// container height): anchors 0-2 by (round, 1), 6-8 by (-round, 1), 4 by (1, round), 5 by (1, -round);
// anchor 3 moves across the longer side of the container, forth and back as the round alternates.
// Other anchors leave the box where it is.
void OffsetBoxForRound(int32_t anchor, int32_t round, const LRectF& container, LRectF& box);
