#pragma once
// Tags of the values the element kinds write into their element chunk (beside the shared records of
// PropertyRecords.h and the erase strokes' chunk 19), and the limits of their stroke widths.
#include <cstdint>

enum : uint16_t {
    kTagFillGradient = 8,    // container: a gradient record
    kTagStrokeGradient = 32, // container: a gradient record
    kTagStrokeWidth = 1008,
    kTagRotation = 1013,
    kTagCornerRadius = 1017,
    kTagStartCap = 2034,
    kTagEndCap = 2035,
    kTagDashStyle = 2036,
    kTagVisible = 2047,
    kTagGroupId = 2079,
    kTagBackground = 2080,
    kTagElementName = 2088,
    kTagBlendMode = 2096,
};

// Stroke widths after scaling, and as the shapes read them.
constexpr float kMinStrokeWidth = 1.0f;
constexpr float kMaxStrokeWidth = 500.0f;
