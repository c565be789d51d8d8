#include "foundation/markup/PlainUtf8.h"

#include <cstring>

#include "foundation/text/LString.h"

bool DecodePlainUtf8(const uint8_t* bytes, uint32_t count, LString& out)
{
    LString decoded;
    if (!decoded.Reserve(count + 1))
        return false;
    wchar_t* to = decoded.characters;
    const uint8_t* p = bytes;
    const uint8_t* const end = bytes + count;
    while (p < end) {
        // ASCII eight bytes at a time while there are that many.
        while (end - p >= 8) {
            uint64_t word;
            std::memcpy(&word, p, 8);
            if ((word & 0x8080808080808080ull) || ((word - 0x0101010101010101ull) & ~word & 0x8080808080808080ull))
                break;
            for (int i = 0; i < 8; ++i)
                to[i] = wchar_t(p[i]);
            to += 8;
            p += 8;
        }
        if (p == end)
            break;
        uint32_t lead = *p;
        if (lead - 1 < 0x7F) {
            *to++ = wchar_t(lead);
            ++p;
            continue;
        }
        auto continuation = [&](ptrdiff_t i, uint32_t lower, uint32_t upper) {
            return end - p > i && p[i] >= lower && p[i] <= upper;
        };
        if (lead >= 0xC2 && lead <= 0xDF && continuation(1, 0x80, 0xBF)) {
            *to++ = wchar_t(((lead & 0x1F) << 6) | (p[1] & 0x3F));
            p += 2;
        } else if (lead >= 0xE0 && lead <= 0xEF &&
                   continuation(1, lead == 0xE0 ? 0xA0 : 0x80, lead == 0xED ? 0x9F : 0xBF) &&
                   continuation(2, 0x80, 0xBF)) {
            *to++ = wchar_t(((lead & 0x0F) << 12) | ((p[1] & 0x3F) << 6) | (p[2] & 0x3F));
            p += 3;
        } else if (lead >= 0xF0 && lead <= 0xF4 &&
                   continuation(1, lead == 0xF0 ? 0x90 : 0x80, lead == 0xF4 ? 0x8F : 0xBF) &&
                   continuation(2, 0x80, 0xBF) && continuation(3, 0x80, 0xBF)) {
            uint32_t cp = ((lead & 0x07) << 18) | ((p[1] & 0x3F) << 12) | ((p[2] & 0x3F) << 6) | (p[3] & 0x3F);
            cp -= 0x10000;
            *to++ = wchar_t(0xD800 + (cp >> 10));
            *to++ = wchar_t(0xDC00 + (cp & 0x3FF));
            p += 4;
        } else {
            return false; // a zero, or a byte sequence that is not plain UTF-8
        }
    }
    *to = 0;
    decoded.length = uint32_t(to - decoded.characters);
    decoded.MoveTo(out);
    return true;
}
