#pragma once
// Tags of the values the element kinds write into their element chunk (beside the tags every kind
// shares, ElementChunk.h, the shared records of PropertyRecords.h and the erase strokes' chunk 19),
// and the limits of their stroke widths.
#include <cstdint>

enum : uint16_t {
    kTagFillGradient = 8, // container: a gradient record
    kTagStrokeWidth = 1008,
    kTagRotation = 1013,
    kTagCornerRadius = 1017,
    kTagStartCap = 2034,
    kTagEndCap = 2035,
    kTagDashStyle = 2036,
    kTagBackground = 2080,
    kTagBlendMode = 2096,
};

// Stroke widths after scaling, and as the shapes read them.
constexpr float kMinStrokeWidth = 1.0f;
constexpr float kMaxStrokeWidth = 500.0f;
