#pragma once
// The records of the freehand strokes the drawing target paints by stroke kind: brush, crayon,
// pencil, marker and spray. Each is the freehand base and a size with its colour (the pencil a
// paint), the brush a softness, the marker and spray a stroke kind.
#include "document/records/PaintValue.h"
#include "elements/freehand/FreehandProperties.h"

#include <cstdint>

class BrushProperties : public FreehandProperties {
public:
    float size = 10.0f;
    uint32_t softness = 0; // percent of the size the edge is blurred by
    uint32_t colour = 0xFFFFFF;
    uint8_t alpha = 255;
};

class CrayonProperties : public FreehandProperties {
public:
    float size = 20.0f;
    uint32_t colour = 0;
    uint8_t alpha = 255;

    // Scaling never makes a crayon narrower than 5.
    CrayonProperties() { spacingFactor = 5.0f; }
};

class PencilProperties : public FreehandProperties {
public:
    float size = 10.0f;
    PaintValue paint; // black, alpha 255; only its colour and alpha are stored
};

// Stroke kinds the drawing target renders for the marker and the spray.
enum : int32_t { kSprayStrokeKind = 3, kMarkerStrokeKind = 8 };

class MarkerProperties : public FreehandProperties {
public:
    int32_t kind = kMarkerStrokeKind; // the spray hands it to the target; the marker always draws 8
    float size = 20.0f;
    uint32_t colour = 0xFFFFFF;
    uint8_t alpha = 255;
};

// The marker's record with the spray's stroke kind.
class SprayProperties : public MarkerProperties {
public:
    SprayProperties() { kind = kSprayStrokeKind; }
};
