#pragma once
// Small writers of the SVG dialect's values: whole numbers rounded half away from zero, colours and
// opacities, text with the characters XML 1.0 forbids left out, and the "qib:path" segment list.
#include "foundation/text/LString.h"
#include "graphics/LColor.h"

#include <cstdint>

class LXmlNode;
struct BezierSegment;

// Rounded half away from zero, kept inside the 32-bit range (NaN gives 0).
int32_t SvgRound(float value);

// "rgb(%d,%d,%d)" of a COLORREF.
void SetSvgRgb(LXmlNode* node, const wchar_t* name, uint32_t colorref);
// "%.3f" of alpha / 255.
void SetSvgOpacity(LXmlNode* node, const wchar_t* name, uint8_t alpha);

// "stroke-dasharray" of dash styles 1 to 4 in multiples of the width; false, with nothing set, for
// every other style.
bool SetSvgDashArray(LXmlNode* node, int style, float width);

// True when XML 1.0 allows the character at text[i] (a surrogate only as part of a pair).
bool IsXmlCharacterAt(const wchar_t* text, uint32_t i);
// The attribute with the characters XML 1.0 forbids left out of the value.
bool SetCleanAttribute(LXmlNode* node, const wchar_t* name, const wchar_t* value);
// The same as a text child.
bool SetCleanText(LXmlNode* node, const wchar_t* text);

// A decimal number as the dialect writes them ("0.502", "-3"); fallback when the text is not one.
double ReadSvgDecimal(const wchar_t* text, double fallback);

// The segment list ("qib:path") of a chain of segments; an empty chain gives "0.0,0.0,".
void AppendSvgSegmentList(LString& out, const BezierSegment* first);
