#pragma once
// Parsers of SVG attribute values: colours, url(#id) references, transform lists, dash lists,
// preserveAspectRatio, xlink:href and opacities. Each leaves its target unchanged when the text is
// not recognised.
#include "foundation/geometry/LMatrix4.h"
#include "foundation/text/LString.h"
#include "graphics/LColor.h"

#include <cstdint>

class SvgStyle;

// The COLORREF of an SVG 1.1 colour keyword (any letter case, at most 43 characters).
bool FindSvgNamedColour(const wchar_t* name, uint32_t& colour);
// "#rgb", "#rrggbb", "rgb(r, g, b)" (integers, low byte of each, no percentages) or a keyword, alpha
// 255; "inherit" and anything else change nothing. False when target was left unchanged.
bool ParseColor(const wchar_t* text, LColor& target);
// The id of "url(#id)" with blanks trimmed; false (urlId unchanged) without "url", "(", "#" or ")".
bool ExtractUrlId(const wchar_t* text, LString& urlId);
// Applies "matrix", "translate", "rotate" and "scale" items to target, each in the frame built so far
// (the last item acts first on points); skewX and skewY are recognised and not applied.
void ApplyTransformList(const wchar_t* text, LMatrix4& target);
// An opacity (number or percentage, clamped to 0..1) as an alpha byte; false when none was read.
bool ParseOpacity(const wchar_t* text, float fontSize, uint8_t& alpha);
// "none" or a list of numbers into the style's dash style (0 solid, 5 custom) and dash list.
void ParseDashArray(const wchar_t* text, SvgStyle& style);
// "[defer] <align> [meet|slice]" into the style's alignment, defer and meet flags.
void ParseAspectRatio(const wchar_t* text, SvgStyle& style);
// A "data:image/...;base64," picture, a "#id" local reference or a file path into the reference.
void ParseHref(const wchar_t* text, SvgStyle& style);
