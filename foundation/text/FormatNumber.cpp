#include "foundation/text/FormatNumber.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "foundation/text/IntegerDigits.h"
#include "foundation/text/ShortCopy.h"

namespace formatnum {

namespace {

constexpr int kMaxField = (int)kNumberTextMax;

// Appends to a buffer that holds at most kNumberTextMax characters.
struct BoundedText {
    char* out;
    size_t length = 0;

    void Put(char c)
    {
        if (length < kNumberTextMax)
            out[length++] = c;
    }
    void Repeat(char c, size_t n)
    {
        size_t room = kNumberTextMax - length;
        n = n < room ? n : room;
        shortcopy::FillBytes(out + length, (unsigned char)c, n);
        length += n;
    }
    void Append(const char* chars, size_t n)
    {
        size_t room = kNumberTextMax - length;
        n = n < room ? n : room;
        shortcopy::MoveBytes(out + length, chars, n);
        length += n;
    }
};

} // namespace

void SetWidthFromArg(Conversion& conversion, int width)
{
    if (width < 0) {
        conversion.left = true;
        width = width == INT32_MIN ? kMaxField : -width;
    }
    conversion.width = width > kMaxField ? kMaxField : width;
}

void SetPrecisionFromArg(Conversion& conversion, int precision)
{
    conversion.precision = precision < 0 ? -1 : (precision > kMaxField ? kMaxField : precision);
}

size_t FormatInteger(char* out, const Conversion& conversion, char letter, uint64_t magnitude, bool negative)
{
    char digits[24];
    char* end = digits + sizeof(digits);
    char* first = end;
    unsigned base = 10;
    if (letter == 'o') {
        base = 8;
        for (uint64_t v = magnitude; v != 0; v >>= 3)
            *--first = (char)('0' + (v & 7));
    } else if (letter == 'x' || letter == 'X') {
        base = 16;
        first = PutHexDigits(end, magnitude, letter == 'X');
    } else {
        first = PutDecimalDigits64(end, magnitude);
    }
    size_t count = (size_t)(end - first);

    bool isSigned = letter == 'd' || letter == 'i';
    char prefix[2];
    size_t prefixLength = 0;
    if (isSigned) {
        if (negative)
            prefix[prefixLength++] = '-';
        else if (conversion.plus)
            prefix[prefixLength++] = '+';
        else if (conversion.space)
            prefix[prefixLength++] = ' ';
    } else if (conversion.alt && base == 16 && magnitude != 0) {
        prefix[prefixLength++] = '0';
        prefix[prefixLength++] = letter;
    }

    // Leading zeros from the precision (a zero value with precision 0 has no digits at all).
    size_t precision = conversion.precision < 0 ? 1 : (size_t)conversion.precision;
    size_t zeros = precision > count ? precision - count : 0;
    if (conversion.alt && base == 8 && zeros == 0 && (count == 0 || *first != '0'))
        zeros = 1;
    size_t body = prefixLength + zeros + count;
    size_t width = (size_t)conversion.width;
    size_t padding = width > body ? width - body : 0;
    if (conversion.zero && !conversion.left && conversion.precision < 0) {
        zeros += padding;
        padding = 0;
    }

    BoundedText text{out};
    if (!conversion.left)
        text.Repeat(' ', padding);
    text.Append(prefix, prefixLength);
    text.Repeat('0', zeros);
    text.Append(first, count);
    if (conversion.left)
        text.Repeat(' ', padding);
    return text.length;
}

size_t FormatPointer(char* out, const Conversion& conversion, uintptr_t value)
{
    Conversion hex;
    hex.left = conversion.left;
    hex.width = conversion.width;
    hex.precision = (int)(2 * sizeof(void*));
    return FormatInteger(out, hex, 'X', value, false);
}

namespace {

const double kPowersOfTen[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
const uint64_t kIntegerPowersOfTen[] = {1ull,
                                        10ull,
                                        100ull,
                                        1000ull,
                                        10000ull,
                                        100000ull,
                                        1000000ull,
                                        10000000ull,
                                        100000000ull,
                                        1000000000ull,
                                        10000000000ull,
                                        100000000000ull,
                                        1000000000000ull,
                                        10000000000000ull,
                                        100000000000000ull,
                                        1000000000000000ull};

// "%f" without the C runtime when the result is certain: the value scaled by 10^precision stays
// below 2^52 and lies clearly away from a rounding tie. False leaves the work to the C runtime.
bool FormatFixedQuickly(char* out, const Conversion& conversion, double value, size_t& length)
{
    int precision = conversion.precision < 0 ? 6 : conversion.precision;
    if (precision > 15 || !std::isfinite(value))
        return false;
    double scaled = std::fabs(value) * kPowersOfTen[precision];
    if (scaled >= 4503599627370496.0) // 2^52
        return false;
    double whole = std::floor(scaled);
    double fraction = scaled - whole;
    // The product carries an error of at most half a unit in its last place.
    double error = scaled * 2.3e-16 + 1e-300;
    if (std::fabs(fraction - 0.5) <= error)
        return false;
    uint64_t units = (uint64_t)whole + (fraction > 0.5 ? 1 : 0);

    char digits[40];
    size_t count = 0;
    uint64_t integerPart = units / kIntegerPowersOfTen[precision];
    uint64_t decimals = units % kIntegerPowersOfTen[precision];
    for (int i = 0; i < precision; ++i, decimals /= 10)
        digits[count++] = (char)('0' + decimals % 10);
    if (precision > 0 || conversion.alt)
        digits[count++] = '.';
    do {
        digits[count++] = (char)('0' + integerPart % 10);
        integerPart /= 10;
    } while (integerPart != 0);

    char sign = std::signbit(value) ? '-' : (conversion.plus ? '+' : (conversion.space ? ' ' : 0));
    size_t body = count + (sign ? 1 : 0);
    size_t width = (size_t)conversion.width;
    size_t padding = width > body ? width - body : 0;
    BoundedText text{out};
    if (!conversion.left && !conversion.zero)
        text.Repeat(' ', padding);
    if (sign)
        text.Put(sign);
    if (!conversion.left && conversion.zero)
        text.Repeat('0', padding);
    while (count > 0)
        text.Put(digits[--count]);
    if (conversion.left)
        text.Repeat(' ', padding);
    length = text.length;
    return true;
}

} // namespace

size_t FormatDouble(char* out, const Conversion& conversion, char letter, double value)
{
    size_t quick;
    if ((letter == 'f' || letter == 'F') && FormatFixedQuickly(out, conversion, value, quick))
        return quick;

    // The conversion is rebuilt without size characters, which mean nothing for a double here.
    char format[16];
    size_t n = 0;
    format[n++] = '%';
    if (conversion.left)
        format[n++] = '-';
    if (conversion.plus)
        format[n++] = '+';
    if (conversion.space)
        format[n++] = ' ';
    if (conversion.alt)
        format[n++] = '#';
    if (conversion.zero)
        format[n++] = '0';
    format[n++] = '*';
    format[n++] = '.';
    format[n++] = '*';
    format[n++] = letter;
    format[n] = 0;
    int precision = conversion.precision < 0 ? (letter == 'a' || letter == 'A' ? -1 : 6) : conversion.precision;
    int written = std::snprintf(out, kNumberTextMax + 1, format, conversion.width, precision, value);
    if (written < 0) {
        out[0] = 0;
        return 0;
    }
    return (size_t)written > kNumberTextMax ? kNumberTextMax : (size_t)written;
}

void CharPadding(const Conversion& conversion, size_t& before, size_t& after)
{
    size_t padding = conversion.width > 1 ? (size_t)conversion.width - 1 : 0;
    before = conversion.left ? 0 : padding;
    after = conversion.left ? padding : 0;
}

} // namespace formatnum
