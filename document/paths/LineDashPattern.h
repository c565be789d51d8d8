#pragma once
// Dash styles of lines. Styles 0 to 4 are the drawing library's own (solid, dash, dot, dash-dot,
// dash-dot-dot), 5 asks for a custom pattern without naming one, and 6 to 10 are custom patterns of
// four entries (dash, gap, dash, gap) in multiples of the pen width.
#include <cstdint>

class LPenStyle;

constexpr uint32_t kLineDashPatternLength = 4;

// Writes the four entries of a patterned style (6 to 10); false for every other style, with nothing
// written.
bool GetLineDashPattern(int dashStyle, float pattern[kLineDashPatternLength]);

// The pen of a drawing target for a line's dash style: styles 0 to 4 as the library's style, 5 and
// above as the custom style with their pattern. False when the style is custom without a pattern (the
// target then reports the line as not supported); the style is then left as it was.
bool ApplyLineDashToPen(int dashStyle, LPenStyle& style);

// The pen of a line's styled path: the patterned styles as the custom style with their pattern, a
// style above 5 without a pattern as a plain pen, styles 0 to 5 (5 the custom style without a pattern)
// as they are.
void SetStyledLineDash(int dashStyle, LPenStyle& style);
