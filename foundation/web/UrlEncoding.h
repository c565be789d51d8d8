// Percent-encoding of texts as UTF-8 for URLs and form bodies, and its decoding.
// Kept as they are: A..Z, a..z, 0..9, "!", "-", ".", "_", "~"; every other byte becomes "%XY".
#pragma once

#include <cstdint>

class LString;
struct LFixedTextW;

// Percent-encodes a wide text as UTF-8 into a 260-unit buffer (at most 259 units), terminates it and
// returns the count.
uint32_t UrlEncode(wchar_t* buffer, const wchar_t* text);

// Empties the string (room for at least 260 units), writes the percent-encoding of the text into
// it and terminates it.
void UrlEncodeToString(LString& out, const wchar_t* text);

// Decodes a percent-encoded wide text into a fixed text (by the rules below, cut at its capacity;
// not terminated). Returns the units consumed: the whole text, or up to an escape cut off by the end.
uint32_t UrlDecodeToBuffer(LFixedTextW& out, const wchar_t* text);

// Decodes a percent-encoded narrow text (UTF-8 bytes, as referral data carries) by the rules below
// and appends it to the string, terminated. An escape cut off by the end is dropped. Returns the
// text's length in bytes (0 for a null text, which appends nothing).
uint32_t UrlDecode(LString& out, const char* text);

// Decodes a percent-encoded wide text into a 260-unit buffer (at most 259 units), terminated:
// "+" is a blank, "%XY" a byte, runs of bytes of 128 and above are read as UTF-8, a decoded 0 is
// dropped, and an escape cut off by the end stops the decoding. Returns the buffer.
wchar_t* UrlDecodeToPath(wchar_t* buffer, const wchar_t* text);

// Value of a hexadecimal digit of either case, or -1.
inline int HexDigitValue(uint32_t unit)
{
    if (unit >= '0' && unit <= '9')
        return (int)(unit - '0');
    if (unit >= 'a' && unit <= 'f')
        return (int)(unit - 'a' + 10);
    if (unit >= 'A' && unit <= 'F')
        return (int)(unit - 'A' + 10);
    return -1;
}
