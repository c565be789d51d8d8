#pragma once
// Where a stamp brush's stamps go along a stroke: on the straight runs between the stroke's anchors,
// the first on the first anchor, then one every step along the runs, the distance left at a run's
// end carried into the next. The dab generator's line walk places them, so every target that stamps
// a custom brush (the raster target's strokes, the SVG export's stamp lists) puts them in the same
// places.
#include "foundation/geometry/LGeometry.h"

#include <cstdint>

class DabGenerator;
struct CustomBrushStyle;

struct StampAnchor {
    LPointF position;
    float weight = 1.0f;       // the pressure there as a fraction of the maximum; 1 without samples
    bool startsFigure = false; // the walk jumps here (a stamp, no run from the anchor before)
};

// Adds the places of the count anchors to out (cleared first) as dabs weighted by the anchors'
// weights, interpolated along each run. The step is side x spacingFactor; with a style whose
// spacing follows the pressure it shortens as the generator's line walk does. Nothing when side x
// spacingFactor is not above 0 or there are no anchors.
void PlaceStampsAlongRuns(const StampAnchor* anchors, uint32_t count, float side, float spacingFactor,
                          const CustomBrushStyle* style, DabGenerator& out);
