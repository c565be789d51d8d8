#pragma once
// The stops of a gradient as the PDF writer lays them out: a stitching function over one colour ramp
// per pair of neighbouring stops, and linear gradients repeated or mirrored over a shape's box.
#include "foundation/geometry/LGeometry.h"
#include "foundation/memory/LArray.h"
#include "graphics/LColor.h"

#include <cstdint>

class LPaint;

struct GradientRamp {
    LArray<float> positions;
    LArray<LColor> colours;

    uint32_t Count() const { return positions.count; }
    // Appends one stop; false when memory runs out.
    bool Add(float position, LColor colour);
    // The paint's stops, made fit for a stitching function over 0..1: positions held to 0..1 and never
    // falling, and a flat stop added at 0 (or 1) where the first stop lies after 0 (the last before 1).
    // False when memory runs out or the paint has no usable stops.
    bool SetFrom(const LPaint& paint);
    bool HasTransparency() const;
};

// Most stops a stretched gradient may have; a longer one is written unstretched.
constexpr uint32_t kMostStretchedStops = 10240;

// Repeats a linear gradient's stops along its axis (x1, y1, x2, y2) until the axis covers the box:
// out gets the lengthened axis in newAxis and the repeated stops, each repetition mirrored against the
// last when mirror is set (so the paint's own period keeps its direction). False, with out untouched,
// for fewer than 2 stops, an empty box, an axis without length or more than kMostStretchedStops stops.
bool ExpandLinearGradient(const LRectF& box, const double* axis, bool mirror, const GradientRamp& in, double* newAxis,
                          GradientRamp& out);
