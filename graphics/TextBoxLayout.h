// Measures of a text element's box: whether a text overflows the box's width at the element's scale,
// and half the advance a dot adds. Texts are measured typographically in the context's font.
#pragma once

#include "foundation/geometry/LGeometry.h"
#include "graphics/LTextFormat.h"

class LGraphics;

struct TextLayout {
    LRectF box = {0, 0, 0, 0};
    float scale = 1.0f;
    LTextFormat format;

    // True when the text's width exceeds floor((right - left) / scale) by more than 0.01.
    bool ExceedsBoxWidth(LGraphics& graphics, const wchar_t* text) const;
    // ceil((width of ".." - width of ".") x 0.5).
    int GetHalfDotAdvance(LGraphics& graphics) const;
    // The typographic width of the text in a 32767 x 32767 box (0 without GDI+).
    float MeasureWidth(LGraphics& graphics, const wchar_t* text) const;
};
