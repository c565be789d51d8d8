// CanvasBrushRecord: the brush a tool panel hands the canvas for the colourise brush: its size, its
// sharpness, its opacity and whether it paints from the alternate (erase) picture.
#pragma once

#include <cstdint>

struct CanvasBrushRecord {
    bool useAlternateImage = false;
    float size = 1.0f;       // canvas units: the brush cursor's diameter
    int32_t sharpness = 100; // 0 (soft) to 100 (hard)
    uint8_t opacity = 255;   // the stroke's opacity
};
