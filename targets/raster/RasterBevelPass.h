#pragma once
// The raster target's bevel pass: a silhouette of the shape, its bevel highlight (ApplyBevelEmboss)
// drawn over the shape. Shared by the shape, freehand and path operations.
#include "foundation/geometry/LGeometry.h"

#include <functional>

class LGraphics;
class LTaskContext;

// Draws the silhouette with draw (on a transparent image of the box grown by pad on every side, the
// graphics moved by pad - the box's top-left), reports progress 0.05 when report05, runs the bevel of
// bevelSize with a white light on the task's sub-range (offset, length) and draws the highlight
// onto the target at the box's top-left - pad. A draw status: 0, 1 stopped, 2 failed.
int RunBevelPass(LGraphics& onto, LTaskContext* task, const LRectF& box, float pad, float bevelSize,
                 const std::function<bool(LGraphics&)>& draw, bool report05, double offset, double length);
