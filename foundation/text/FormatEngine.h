// The in-house printf-style formatter, shared by every instance (wide or narrow format; growable,
// fixed or UTF-8 output). A sink receives the output:
//   Put(unit)              one unit of the instance's width
//   PutN(units, n)         n units of the instance's width
//   PutAscii(chars, n)     n ASCII characters (numbers, entities, escapes)
// Besides the C conversions the formatter has %H (HTML text), %J (JSON string content) and
// %U (percent-encoded UTF-8). Texts go straight into the sink; only numbers pass through a
// 260-unit buffer.
#pragma once

#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <cwchar>

#include "foundation/text/FormatNumber.h"
#include "foundation/text/IntegerDigits.h"
#include "foundation/text/ScanBytes.h"
#include "foundation/text/TextEscapes.h"
#include "foundation/text/Utf8Codec.h"

namespace formatengine {

// A conversion reads at most this many of the characters between "%" and its letter.
constexpr size_t kSpecKept = 257;

inline size_t TextLength(const char* text)
{
    return scanbytes::Length(text);
}
inline size_t TextLength(const wchar_t* text)
{
    return std::wcslen(text);
}

template <typename Sink>
inline void WriteUrlEncoded(Sink& out, const wchar_t* text)
{
    textescape::WriteUrlEncodedWide(out, text);
}
template <typename Sink>
inline void WriteUrlEncoded(Sink& out, const char* text)
{
    textescape::WriteUrlEncodedBytes(out, text);
}

template <typename Sink>
inline void PutRepeated(Sink& out, char c, size_t n)
{
    char blanks[16];
    std::memset(blanks, c, sizeof(blanks));
    while (n > 0) {
        size_t step = n < sizeof(blanks) ? n : sizeof(blanks);
        out.PutAscii(blanks, step);
        n -= step;
    }
}

// Reads a signed integer argument of the size the conversion asks for.
inline int64_t ReadSigned(va_list& ap, formatnum::ArgSize size)
{
    switch (size) {
    case formatnum::ArgSize::Int64:
        return va_arg(ap, long long);
    case formatnum::ArgSize::Pointer:
        return (int64_t)va_arg(ap, intptr_t);
    case formatnum::ArgSize::Short:
        return (short)va_arg(ap, int);
    case formatnum::ArgSize::Char:
        return (signed char)va_arg(ap, int);
    default:
        return va_arg(ap, int);
    }
}

inline uint64_t ReadUnsigned(va_list& ap, formatnum::ArgSize size)
{
    switch (size) {
    case formatnum::ArgSize::Int64:
        return va_arg(ap, unsigned long long);
    case formatnum::ArgSize::Pointer:
        return (uint64_t)va_arg(ap, uintptr_t);
    case formatnum::ArgSize::Short:
        return (unsigned short)va_arg(ap, unsigned);
    case formatnum::ArgSize::Char:
        return (unsigned char)va_arg(ap, unsigned);
    default:
        return va_arg(ap, unsigned);
    }
}

// An integer conversion that formatnum::IsQuickInteger accepts, built at the end of the number
// buffer and handed to the sink.
template <typename Sink>
inline void PutQuickInteger(Sink& out, char (&number)[formatnum::kNumberTextMax + 1],
                            const formatnum::Conversion& conversion, char letter, uint64_t magnitude, bool negative)
{
    char* end = number + sizeof(number);
    char* first = formatnum::PutQuickInteger(end, conversion, letter, magnitude, negative);
    out.PutAscii(first, (size_t)(end - first));
}

// Runs the format through the sink. The caller owns the terminator. UrlUnit is the width of the
// text %U takes (a narrow format may percent-encode a wide text).
template <typename Unit, typename Sink, typename UrlUnit = Unit>
void Run(Sink& out, const Unit* format, va_list& ap)
{
    char number[formatnum::kNumberTextMax + 1];
    const Unit* p = format;
    for (;;) {
        const Unit* start = p;
        if constexpr (sizeof(Unit) == 1) {
            p = scanbytes::FindStopOrEnd(p, '%');
        } else {
            while (*p != 0 && *p != '%')
                ++p;
        }
        if (p != start)
            out.PutN(start, (size_t)(p - start));
        if (*p == 0)
            return;
        ++p; // the "%"

        // The usual forms, "%d", "%5d" or "%02X", are read here; any other goes to ParseSpec.
        formatnum::Conversion conversion;
        const Unit* afterPercent = p;
        bool zero = *p == '0';
        p += zero ? 1 : 0;
        int width = 0;
        if (*p >= '1' && *p <= '9') {
            width = (int)(*p++ - '0');
            if (*p >= '0' && *p <= '9')
                width = width * 10 + (int)(*p++ - '0');
        }
        if (!formatnum::IsSpecChar((uint32_t)*p)) {
            conversion.zero = zero;
            conversion.width = width;
        } else {
            while (formatnum::IsSpecChar((uint32_t)*p))
                ++p;
            size_t kept = (size_t)(p - afterPercent);
            formatnum::ParseSpec(afterPercent, kept < kSpecKept ? kept : kSpecKept, conversion);
            // Width and precision given as "*" are taken from the arguments before the value,
            // also by the text conversions, which then ignore them.
            if (conversion.widthFromArg)
                formatnum::SetWidthFromArg(conversion, va_arg(ap, int));
            if (conversion.precisionFromArg)
                formatnum::SetPrecisionFromArg(conversion, va_arg(ap, int));
        }
        uint32_t letter = (uint32_t)*p;
        if (letter == 0)
            return;
        ++p;

        if (letter == '%') {
            out.PutAscii("%", 1);
            continue;
        }

        switch (letter) {
        case 's': {
            const Unit* text = va_arg(ap, const Unit*);
            if (text)
                out.PutN(text, TextLength(text));
            continue;
        }
        case 'H': {
            const Unit* text = va_arg(ap, const Unit*);
            if (text)
                textescape::WriteHtml(out, text);
            continue;
        }
        case 'J': {
            const Unit* text = va_arg(ap, const Unit*);
            if (text)
                textescape::WriteJson(out, text);
            continue;
        }
        case 'U': {
            const UrlUnit* text = va_arg(ap, const UrlUnit*);
            if (text)
                WriteUrlEncoded(out, text);
            continue;
        }
        default:
            break;
        }

        size_t length;
        switch (letter) {
        case 'd':
        case 'i': {
            int64_t value = ReadSigned(ap, conversion.size);
            uint64_t magnitude = value < 0 ? 0 - (uint64_t)value : (uint64_t)value;
            if (formatnum::IsQuickInteger(conversion)) {
                PutQuickInteger(out, number, conversion, (char)letter, magnitude, value < 0);
                continue;
            }
            length = formatnum::FormatInteger(number, conversion, (char)letter, magnitude, value < 0);
            break;
        }
        case 'u':
        case 'x':
        case 'X': {
            uint64_t value = ReadUnsigned(ap, conversion.size);
            if (formatnum::IsQuickInteger(conversion)) {
                PutQuickInteger(out, number, conversion, (char)letter, value, false);
                continue;
            }
            length = formatnum::FormatInteger(number, conversion, (char)letter, value, false);
            break;
        }
        case 'o':
            length = formatnum::FormatInteger(number, conversion, (char)letter, ReadUnsigned(ap, conversion.size),
                                              false);
            break;
        case 'p':
            length = formatnum::FormatPointer(number, conversion, (uintptr_t)va_arg(ap, void*));
            break;
        case 'e':
        case 'E':
        case 'f':
        case 'F':
        case 'g':
        case 'G':
        case 'a':
        case 'A':
            length = formatnum::FormatDouble(number, conversion, (char)letter, va_arg(ap, double));
            break;
        case 'c': {
            Unit unit = (Unit)va_arg(ap, int);
            size_t before, after;
            formatnum::CharPadding(conversion, before, after);
            PutRepeated(out, ' ', before);
            out.Put(unit);
            PutRepeated(out, ' ', after);
            continue;
        }
        case 'n':
            // Never writes through the pointer: the count of units written is not reported.
            (void)va_arg(ap, void*);
            continue;
        default: {
            // An unknown conversion takes one 32-bit argument and shows its letter.
            (void)va_arg(ap, int);
            Unit unit = (Unit)letter;
            out.PutN(&unit, 1);
            continue;
        }
        }
        out.PutAscii(number, length);
    }
}

// Output into a caller's buffer of `capacity` units; units beyond it are dropped.
template <typename Unit>
struct FixedSink {
    Unit* characters;
    uint32_t count;
    uint32_t capacity;

    void Put(Unit u)
    {
        if (count < capacity)
            characters[count++] = u;
    }
    void PutN(const Unit* units, size_t n)
    {
        size_t room = capacity > count ? capacity - count : 0;
        if (n > room)
            n = room;
        std::memcpy(characters + count, units, n * sizeof(Unit));
        count += (uint32_t)n;
    }
    void PutAscii(const char* chars, size_t n)
    {
        size_t room = capacity > count ? capacity - count : 0;
        if (n > room)
            n = room;
        for (size_t i = 0; i < n; ++i)
            characters[count + i] = (Unit)(unsigned char)chars[i];
        count += (uint32_t)n;
    }
};

// Wide output converted to UTF-8 and handed to a byte sink (PutByte, PutBytes). A surrogate
// pair, also one split between two writes, becomes one 4-byte character; Finish() ends it.
template <typename ByteSink>
class Utf8Sink {
public:
    explicit Utf8Sink(ByteSink& bytes) : m_bytes(bytes), m_stream(Emitter{&bytes}) {}

    void Put(wchar_t u) { m_stream.Put((uint16_t)u); }
    void PutN(const wchar_t* units, size_t n)
    {
        for (size_t i = 0; i < n; ++i)
            m_stream.Put((uint16_t)units[i]);
    }
    void PutAscii(const char* chars, size_t n)
    {
        m_stream.Flush();
        m_bytes.PutBytes(chars, n);
    }
    void Finish() { m_stream.Flush(); }

private:
    struct Emitter {
        ByteSink* bytes;
        void operator()(uint8_t b) const { bytes->PutByte((char)b); }
    };
    ByteSink& m_bytes;
    utf8::Utf16ToUtf8Stream<Emitter> m_stream;
};

} // namespace formatengine
