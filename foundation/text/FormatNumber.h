// The C part of the formatter: reading a conversion's flags, width, precision and size, and
// turning one number into text (at most kNumberTextMax characters, like the C runtime into a
// 260-unit buffer cut at 259).
#pragma once

#include <cstddef>
#include <cstdint>

namespace formatnum {

constexpr size_t kNumberTextMax = 259;

// The size of an integer argument as the conversion asks for it.
enum class ArgSize : uint8_t {
    Int32,   // no size, "l", "I32"
    Short,   // "h": the 32-bit argument cut to 16 bits
    Char,    // "hh": cut to 8 bits
    Int64,   // "ll", "L", "I64"
    Pointer, // "I": the size of a pointer in this build
};

struct Conversion {
    bool left = false;  // "-"
    bool plus = false;  // "+"
    bool space = false; // " "
    bool alt = false;   // "#"
    bool zero = false;  // "0"
    bool widthFromArg = false;
    bool precisionFromArg = false;
    int width = 0;
    int precision = -1; // -1: none given
    ArgSize size = ArgSize::Int32;
};

// True for the characters a conversion collects between "%" and its letter.
inline bool IsSpecChar(uint32_t c)
{
    return (c >= '0' && c <= '9') || c == '.' || c == 'l' || c == 'L' || c == 'I' || c == '-' || c == '+' || c == ' ' ||
           c == '#' || c == '*' || c == 'h';
}

// A width or precision in digits, capped at the longest number text.
template <typename Unit>
inline int ReadSpecNumber(const Unit* s, size_t n, size_t& i)
{
    int value = 0;
    while (i < n && s[i] >= '0' && s[i] <= '9') {
        if (value <= (int)kNumberTextMax)
            value = value * 10 + (int)(s[i] - '0');
        ++i;
    }
    return value > (int)kNumberTextMax ? (int)kNumberTextMax : value;
}

// Reads flags, width, precision and size into a default conversion from the characters between
// "%" and the letter, in place in a narrow or wide format. Characters out of the C order are
// ignored. The conversion is filled where it lies: a returned copy would be read back in wider
// loads than the stores that wrote it, which stalls the processor.
template <typename Unit>
inline void ParseSpec(const Unit* s, size_t n, Conversion& conversion)
{
    size_t i = 0;
    for (; i < n; ++i) {
        uint32_t c = (uint32_t)s[i];
        if (c == '-')
            conversion.left = true;
        else if (c == '+')
            conversion.plus = true;
        else if (c == ' ')
            conversion.space = true;
        else if (c == '#')
            conversion.alt = true;
        else if (c == '0')
            conversion.zero = true;
        else
            break;
    }
    if (i < n && s[i] == '*') {
        conversion.widthFromArg = true;
        ++i;
    } else {
        conversion.width = ReadSpecNumber(s, n, i);
    }
    if (i < n && s[i] == '.') {
        ++i;
        if (i < n && s[i] == '*') {
            conversion.precisionFromArg = true;
            ++i;
        } else {
            conversion.precision = ReadSpecNumber(s, n, i);
        }
    }
    if (i < n) {
        if (s[i] == 'l' || s[i] == 'L') {
            conversion.size = (s[i] == 'L' || (i + 1 < n && s[i + 1] == 'l')) ? ArgSize::Int64 : ArgSize::Int32;
        } else if (s[i] == 'h') {
            conversion.size = (i + 1 < n && s[i + 1] == 'h') ? ArgSize::Char : ArgSize::Short;
        } else if (s[i] == 'I') {
            if (i + 2 < n && s[i + 1] == '6' && s[i + 2] == '4')
                conversion.size = ArgSize::Int64;
            else if (i + 2 < n && s[i + 1] == '3' && s[i + 2] == '2')
                conversion.size = ArgSize::Int32;
            else
                conversion.size = ArgSize::Pointer;
        }
    }
}

// Applies a width or precision taken from the argument list ("*"), with C's rules for negatives.
void SetWidthFromArg(Conversion& conversion, int width);
void SetPrecisionFromArg(Conversion& conversion, int precision);

// An integer conversion (d i u o x X) of a magnitude and sign into `out`; returns the length.
size_t FormatInteger(char* out, const Conversion& conversion, char letter, uint64_t magnitude, bool negative);

// A pointer as upper-case hexadecimal with two digits per byte of a pointer.
size_t FormatPointer(char* out, const Conversion& conversion, uintptr_t value);

// A floating-point conversion (e E f F g G a A) through the C runtime.
size_t FormatDouble(char* out, const Conversion& conversion, char letter, double value);

// Padding of a one-unit conversion (%c): the number of blanks before and after it.
void CharPadding(const Conversion& conversion, size_t& before, size_t& after);

} // namespace formatnum
