// Integer digits written backwards from the end of a buffer, two decimal digits per division, and
// the common integer conversions built the same way without the general formatter.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "foundation/text/FormatNumber.h"
#include "foundation/text/ShortCopy.h"

namespace formatnum {

// "00" to "99".
inline constexpr char kDigitPairs[] = "00010203040506070809"
                                      "10111213141516171819"
                                      "20212223242526272829"
                                      "30313233343536373839"
                                      "40414243444546474849"
                                      "50515253545556575859"
                                      "60616263646566676869"
                                      "70717273747576777879"
                                      "80818283848586878889"
                                      "90919293949596979899";

// Writes the decimal digits of v so that they end at `end`; returns their start. Zero has no digits.
template <typename Value>
inline char* PutDecimalDigits(char* end, Value v)
{
    while (v >= 100) {
        Value rest = v % 100;
        v /= 100;
        end -= 2;
        std::memcpy(end, kDigitPairs + 2 * rest, 2);
    }
    if (v >= 10) {
        end -= 2;
        std::memcpy(end, kDigitPairs + 2 * v, 2);
    } else if (v > 0) {
        *--end = (char)('0' + v);
    }
    return end;
}

// Decimal digits of any magnitude, 32-bit arithmetic when it fits (cheaper in the 32-bit build).
inline char* PutDecimalDigits64(char* end, uint64_t v)
{
    return v <= 0xFFFFFFFFu ? PutDecimalDigits(end, (uint32_t)v) : PutDecimalDigits(end, v);
}

// Hexadecimal digits of v ending at `end`, upper or lower case; zero has no digits.
inline char* PutHexDigits(char* end, uint64_t v, bool upper)
{
    const char* alphabet = upper ? "0123456789ABCDEF" : "0123456789abcdef";
    for (; v != 0; v >>= 4)
        *--end = alphabet[v & 15];
    return end;
}

// The longest width the quick integer conversion pads to.
constexpr int kQuickWidthMax = 24;

// True for an integer conversion with no flag but "0", no precision and a short width: the
// conversions of nearly every format, which PutQuickInteger writes.
inline bool IsQuickInteger(const Conversion& c)
{
    return !c.left && !c.plus && !c.space && !c.alt && c.precision < 0 && c.width <= kQuickWidthMax;
}

// A d, i, u, x or X conversion that IsQuickInteger accepts, written so that it ends at `end`
// (at least kQuickWidthMax + 21 bytes of room before it); returns the start. The same text as
// FormatInteger: at least one digit, the sign before zeros of "0" padding, after blanks.
inline char* PutQuickInteger(char* end, const Conversion& c, char letter, uint64_t magnitude, bool negative)
{
    char* first = letter == 'x' || letter == 'X' ? PutHexDigits(end, magnitude, letter == 'X')
                                                 : PutDecimalDigits64(end, magnitude);
    if (first == end)
        *--first = '0';
    char* edge = end - c.width; // the start of a text exactly as wide as the field
    if (negative && !c.zero)
        *--first = '-';
    char* padded = first;
    if (c.zero && negative)
        ++edge;
    if (edge < padded) {
        padded = edge;
        shortcopy::FillBytes(padded, c.zero ? '0' : ' ', (size_t)(first - padded));
    }
    if (negative && c.zero)
        *--padded = '-';
    return padded;
}

} // namespace formatnum
