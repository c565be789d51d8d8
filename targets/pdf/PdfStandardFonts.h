#pragma once
// The 14 standard PDF fonts: their names, the faces that map onto them, their widths and vertical metrics,
// and the WinAnsi (Windows-1252) encoding they are shown with.
#include "foundation/text/LByteString.h"

#include <cstddef>
#include <cstdint>

// 0 "Helvetica" .. 13 "ZapfDingbats" (Helvetica, Times, Courier in four styles each, then Symbol and
// ZapfDingbats); -1 for any other name.
int StandardFontIndex(const char* name);
// The name of an index 0..13; null for any other.
const char* StandardFontName(int index);
// The standard font of a face in a style: Arial and Helvetica, Times New Roman and Courier in all four
// styles, Symbol and ZapfDingbats only unstyled. Names must match exactly. False, out empty, for any other.
bool MapToStandardFont(const char* face, bool bold, bool italic, char* out, size_t outSize);
// The width per 1000 units of a byte code in a standard font (0 for codes without a glyph or bad indices).
int StandardCharWidth(int index, uint8_t code);
// The sum of the widths of the bytes in the named font (600 a byte for a name that is not standard), per
// 1000 units.
double StandardTextWidth(const char* name, const char* bytes, size_t count);
// Ascent, descent and line gap per 1000 units of a standard font; false for other indices.
bool StandardFontVerticalMetrics(int index, double& ascent, double& descent, double& lineGap);

// The WinAnsi byte of a character; 0 when it has none.
uint8_t WinAnsiByte(wchar_t character);
// True for 0-127, 160-255 and the characters Windows-1252 places in 128-159.
bool IsWinAnsiCharacter(wchar_t character);
// The text in WinAnsi bytes, ending before the first character without one.
void ToWinAnsi(const wchar_t* text, size_t length, LByteString& out);
// A backslash before every "(", ")" and "\".
void EscapePdfString(const char* bytes, size_t count, LByteString& out);

namespace pdf_standard_widths {
extern const uint16_t kHelvetica[256];
extern const uint16_t kHelveticaBold[256];
extern const uint16_t kHelveticaOblique[256];
extern const uint16_t kHelveticaBoldOblique[256];
extern const uint16_t kTimesRoman[256];
extern const uint16_t kTimesBold[256];
extern const uint16_t kTimesItalic[256];
extern const uint16_t kTimesBoldItalic[256];
extern const uint16_t kSymbol[256];
extern const uint16_t kZapfDingbats[256];
} // namespace pdf_standard_widths
