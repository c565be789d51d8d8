// RTF for the clipboard: WriteRtf turns a StyledText into a small RTF document (font table with character
// sets, colour table, font, size, colour, bold, italic and underline control words, paragraph marks and
// Unicode escapes); ReadRtf parses RTF from any program back into a StyledText, keeping those six
// attributes and ignoring everything else.
//
// ReadRtf reads outside data: it never reads past the terminating zero, ignores font numbers outside
// 0 to 32,767, stops at more than kMaxRtfGroupDepth nested groups, and frees its own state on every path.
#pragma once

#include <cstdint>

class LByteString;
class StyledText;

constexpr uint32_t kMaxRtfGroupDepth = 1000;

// Appends the RTF of source to out. False only when out could not grow (out then holds a prefix).
bool WriteRtf(const StyledText& source, LByteString& out);

// Parses zero-terminated RTF into target, appending text, font names, colours and runs at its current
// text length. True when the end of the input was reached; false when parsing stopped on an error (a
// backslash at the end, a control word of 30 or more letters, a "}" without an open group, a bad digit
// in a "\'" escape, or too deep nesting): what was read up to the error stays in target.
bool ReadRtf(const char* bytes, StyledText& target);

// The code page of an RTF character set number; 0 (the system ANSI code page) for any unknown one.
uint32_t CodePageOfCharset(int32_t charset);
