// The escape routines behind the formatter's %H, %J and %U conversions and UrlEncode.
// Each writes into a sink with Put(unit), PutN(units, n) and PutAscii(chars, n), for wide or
// narrow texts alike; plain runs go out in one PutN.
#pragma once

#include <cstddef>
#include <cstdint>

#include "foundation/text/Utf8Codec.h"

namespace textescape {

// %H: the text as HTML. Entities for " & ' < >; a line break (CR, LF, CR LF or LF CR) gives
// "<br>", an empty line "<p>"; every other unit passes unchanged.
template <typename Unit, typename Sink>
void WriteHtml(Sink& out, const Unit* text)
{
    bool inBreak = false;
    bool paragraph = false;
    Unit firstBreak = 0;
    const Unit* p = text;
    for (;;) {
        Unit u = *p;
        if (u == 13 || u == 10) {
            if (!inBreak) {
                inBreak = true;
                firstBreak = u;
                paragraph = false;
            } else if (u == firstBreak) {
                if (!paragraph)
                    paragraph = true;
                else
                    out.PutAscii("<br>", 4);
            }
            ++p;
            continue;
        }
        if (paragraph) {
            out.PutAscii("<p>", 3);
            paragraph = false;
        } else if (inBreak) {
            out.PutAscii("<br>", 4);
        }
        inBreak = false;
        switch (u) {
        case 0:
            return;
        case '"':
            out.PutAscii("&quot;", 6);
            ++p;
            continue;
        case '&':
            out.PutAscii("&amp;", 5);
            ++p;
            continue;
        case '\'':
            out.PutAscii("&#39;", 5);
            ++p;
            continue;
        case '<':
            out.PutAscii("&lt;", 4);
            ++p;
            continue;
        case '>':
            out.PutAscii("&gt;", 4);
            ++p;
            continue;
        default:
            break;
        }
        const Unit* start = p;
        while (*p != 0 && *p != 13 && *p != 10 && *p != '"' && *p != '&' && *p != '\'' && *p != '<' && *p != '>')
            ++p;
        out.PutN(start, (size_t)(p - start));
    }
}

// %J: the content of a JSON string (without the quotes). Units 1..31 are escaped, the double
// quote and the backslash get a backslash; everything else, non-ASCII included, passes.
template <typename Unit, typename Sink>
void WriteJson(Sink& out, const Unit* text)
{
    static const char kHex[] = "0123456789ABCDEF";
    const Unit* p = text;
    for (;;) {
        const Unit* start = p;
        while (*p != 0 && !((uint32_t)*p < 32) && *p != '"' && *p != '\\')
            ++p;
        if (p != start)
            out.PutN(start, (size_t)(p - start));
        uint32_t u = (uint32_t)*p;
        if (u == 0)
            return;
        ++p;
        switch (u) {
        case 8:
            out.PutAscii("\\b", 2);
            break;
        case 9:
            out.PutAscii("\\t", 2);
            break;
        case 10:
            out.PutAscii("\\n", 2);
            break;
        case 12:
            out.PutAscii("\\f", 2);
            break;
        case 13:
            out.PutAscii("\\r", 2);
            break;
        case '"':
            out.PutAscii("\\\"", 2);
            break;
        case '\\':
            out.PutAscii("\\\\", 2);
            break;
        default: {
            char esc[6] = {'\\', 'u', '0', '0', kHex[u >> 4], kHex[u & 15]};
            out.PutAscii(esc, 6);
            break;
        }
        }
    }
}

// True for the bytes that percent-encoding keeps as they are.
inline bool IsUrlSafeByte(uint8_t b)
{
    return (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z') || (b >= '0' && b <= '9') || b == '!' || b == '-' ||
           b == '.' || b == '_' || b == '~';
}

template <typename Sink>
inline void PutPercentByte(Sink& out, uint8_t b)
{
    static const char kHex[] = "0123456789ABCDEF";
    if (IsUrlSafeByte(b)) {
        char c = (char)b;
        out.PutAscii(&c, 1);
    } else {
        char esc[3] = {'%', kHex[b >> 4], kHex[b & 15]};
        out.PutAscii(esc, 3);
    }
}

// %U of a wide text: UTF-8, then percent-encoding. A surrogate unit is converted together with
// the unit after it; when that is the terminator the encoding stops.
template <typename Sink>
void WriteUrlEncodedWide(Sink& out, const wchar_t* text)
{
    uint8_t bytes[8];
    const wchar_t* p = text;
    while (*p != 0) {
        uint32_t u = (uint16_t)*p++;
        int n;
        if (u < 0x80) {
            PutPercentByte(out, (uint8_t)u);
            continue;
        }
        if (!utf8::IsSurrogate(u)) {
            n = utf8::EncodeCodePoint(u, bytes);
        } else {
            uint32_t next = (uint16_t)*p;
            if (next == 0)
                return;
            ++p;
            if (utf8::IsHighSurrogate(u) && utf8::IsLowSurrogate(next)) {
                n = utf8::EncodeCodePoint(utf8::CombineSurrogates(u, next), bytes);
            } else {
                n = utf8::EncodeCodePoint(utf8::kReplacement, bytes);
                n += utf8::EncodeCodePoint(next, bytes + n);
            }
        }
        for (int i = 0; i < n; ++i)
            PutPercentByte(out, bytes[i]);
    }
}

// %U of a narrow text: every byte as it stands.
template <typename Sink>
void WriteUrlEncodedBytes(Sink& out, const char* text)
{
    for (const char* p = text; *p != 0; ++p)
        PutPercentByte(out, (uint8_t)*p);
}

} // namespace textescape
