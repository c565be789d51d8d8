#pragma once
// Where the stamps of a stroke go, as the SVG target writes them: the centre of every stamp along the
// stroke's segments. The placement is the brush dab generator's (imaging/brush/DabGenerator.h), the
// same walk that places the stamps of strokes drawn into pixels.
#include "foundation/geometry/LGeometry.h"

#include <cstdint>
#include <vector>

struct BezierSegment;
struct CustomBrushStyle;
struct PressureSamples;

struct StampPositions {
    std::vector<LPointF> list;
    const LPointF* points = nullptr;
    uint32_t count = 0;

    void Add(LPointF point) { list.push_back(point); }
    void Seal()
    {
        points = list.data();
        count = static_cast<uint32_t>(list.size());
    }
};

// Stamps of a built-in tip along the segments, one every width x spacing factor along the curve; a
// move segment starts a new figure at its end. A stroke too short for a second stamp has one, at its
// start.
void PlaceStrokeStamps(const BezierSegment* first, float width, float spacingFactor, StampPositions& out);

// Stamps of a custom brush: the places of PlaceStampsAlongRuns (imaging/brush/StampPlacement.h) on the
// segments' ends, one every spacing x twice the stamp size (shorter with spacing by pressure); at each place the style's count of stamps
// (falling by count / count fade a place), each moved by the position jitter on the axes the style
// scatters (falling by jitter / its fade a place), drawn from the C library's generator.
void PlaceCustomBrushStamps(const CustomBrushStyle& style, const BezierSegment* first, const PressureSamples* pressure,
                            StampPositions& out);
