// The elements the code-built presets are made of: rectangles, text runs placed at a rectangle and the
// rich text element that holds them.
#pragma once

#include "document/bases/Element.h"
#include "document/records/PaintValue.h"
#include "foundation/geometry/LGeometry.h"
#include "graphics/LColor.h"

#include <cstdint>

struct TextRun;

// The COLORREF of a colour written #RRGGBB.
constexpr uint32_t PresetRgb(uint32_t hex)
{
    return ((hex >> 16) & 0xFF) | (hex & 0xFF00) | ((hex & 0xFF) << 16);
}

// A rectangle of the bounds with the fill (null: none), the stroke paint and width and the corner radius.
Element* NewPresetRectangle(const LRectF& bounds, const PaintValue* fill, const PaintValue& stroke, float strokeWidth,
                            float cornerRadius);
// A run of the text in the face, size (world units) and LFontDesc style bits and colour, laid out at
// the rectangle; null when memory runs out.
TextRun* NewPresetRun(const wchar_t* text, const wchar_t* face, float size, uint32_t style, LColor colour,
                      const LRectF& at);
// A rich text element of the box holding the runs (owned from here, linked through next).
Element* NewPresetText(const LRectF& box, TextRun* runs);
