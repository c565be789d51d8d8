// A layer of rectangles at pseudo-random places, sizes and fill colours, for the benchmarks that need a
// project of many plain elements. The state carries the sequence from one layer to the next.
#pragma once

#include "document/project/Layer.h"
#include "elements/RectangleElement.h"

#include <cstdint>

namespace bench {

inline Layer* MakeRectangleLayer(int count, uint32_t& state)
{
    Layer* layer = new Layer(L"Shapes");
    for (int i = 0; i < count; ++i) {
        state = state * 1664525u + 1013904223u;
        const float x = static_cast<float>((state >> 8) % 1800);
        const float y = static_cast<float>((state >> 12) % 1000);
        RectangleProperties record;
        record.bounds = {x, y, x + 40 + (state & 63), y + 30 + ((state >> 6) & 63)};
        record.strokeWidth = 2;
        PaintValue fill;
        fill.colour = state & 0xFFFFFFu;
        fill.alpha = 255;
        record.SetFillPaint(&fill);
        layer->AppendElement(new RectangleElement(record));
    }
    return layer;
}

} // namespace bench
