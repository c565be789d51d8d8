#pragma once
// Readers of the attribute values in the program's own SVG files: texts, whole numbers, decimals and
// their lists, function arguments ("translate(5,6)"), rgb colours, url references and transforms.
// "Present" means that the attribute exists with a non-empty value; a reader that finds it absent or
// empty answers false and leaves its output as it was. Attribute names match exactly.
#include "foundation/geometry/LGeometry.h"
#include "foundation/memory/LArray.h"
#include "foundation/text/LString.h"
#include "graphics/LColor.h"

#include <cstdint>

class LXmlNode;

constexpr int kSvgImportTextSize = 260; // 259 characters and the terminator

// The value cut at 259 characters into buffer (kSvgImportTextSize units).
bool GetAttrText(const LXmlNode& element, const wchar_t* name, wchar_t* buffer);
bool GetAttrString(const LXmlNode& element, const wchar_t* name, LString& value);
// The value read as an integer (blanks, a sign, digits; stops at the first other character; no digits
// give 0). With a delimiter the value is first cut before its first character that occurs in the
// delimiter, and an empty remainder counts as absent.
bool GetAttrInt(const LXmlNode& element, const wchar_t* name, int32_t& result, const wchar_t* delimiter = nullptr);
// The pieces between any of the delimiter characters read as integers; true when one was read.
bool GetAttrIntList(const LXmlNode& element, const wchar_t* name, LArray<int32_t>& list, const wchar_t* delimiters);
// The value read as a leading decimal number (fraction and exponent allowed).
bool GetAttrFloat(const LXmlNode& element, const wchar_t* name, float& result);
// As GetAttrIntList for decimals; unless the delimiter is a single space, characters at or below
// U+0020 are taken out of the value first.
bool GetAttrFloatList(const LXmlNode& element, const wchar_t* name, LArray<float>& list, const wchar_t* delimiters);
// "qib:stamp" present and equal to kind.
bool IsStampKind(const LXmlNode& element, const wchar_t* kind);
// For name(argument): the text before the first "(" into function, that between it and the next ")"
// into reference (both kSvgImportTextSize units). True whenever the attribute is present.
bool GetUrlReference(const LXmlNode& element, const wchar_t* name, wchar_t* function, wchar_t* reference);
// The comma-separated decimals after the first occurrence of the function name in text, from index 0
// of the list (overwriting, growing as needed); true when the list then holds a value. Blanks after the
// name are taken out before the arguments are split: "translate(10 20)" reads 1020.
bool ParseFunctionArgs(const wchar_t* text, const wchar_t* function, LArray<float>& list);
// An "rgb(r,g,b)" or "rgba(r,g,b,a)" value (blanks ignored, any case): the colour bytes, and the
// alpha (0..255) only when a fourth component is written. Hexadecimal colours and names fail. The
// colour keeps what the caller put in it on failure.
bool ParseRgbColourText(const wchar_t* value, LColor& colour);
bool ParseRgbColour(const LXmlNode& element, const wchar_t* name, LColor& colour);
// An opacity times 255, rounded half away from zero, clamped to a byte.
uint8_t AlphaFromOpacity(float opacity);
// The opacity attribute as an alpha; the default opacity when absent.
uint8_t GetAttrAlpha(const LXmlNode& element, const wchar_t* name, float defaultOpacity);
// "transform": the rotation of "rotate", the translation of "translate" and the scale of "scale",
// each taken only when written; false when the attribute is absent.
bool ReadTransform(const LXmlNode& element, LPointF& translation, LPointF& scale, float& rotation);
