#include "foundation/markup/PlainUtf8.h"

#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "foundation/files/LFile.h"
#include "foundation/memory/LBlockArena.h"
#include "foundation/text/LString.h"

namespace {

// Sharing retry when opening a file, as for any text file read whole.
constexpr uint32_t kOpenRetryMs = 5000;
// A file is read and decoded this many bytes at a time.
constexpr uint32_t kReadPiece = 128 * 1024;

// Decodes count bytes of plain UTF-8 to units at to (only counted when kWrite is false); returns the
// units, or -1 at the first zero byte or byte sequence that is not valid UTF-8. Every sequence is read
// whole before its units are written, and the units never outrun the bytes: the bytes may lie in the
// upper part of the block being written, count or more bytes after to.
template <bool kWrite>
int64_t DecodeUnits(const uint8_t* bytes, uint32_t count, wchar_t* to)
{
    size_t k = 0; // units decoded
    const uint8_t* p = bytes;
    const uint8_t* const end = bytes + count;
    while (p < end) {
#if defined(__SSE2__)
        // ASCII sixteen bytes at a time: a byte of 0 or with its top bit set ends the run. The bytes are
        // loaded before their units are stored, so units written in place never overtake them.
        const __m128i zero = _mm_setzero_si128();
        while (end - p >= 16) {
            __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
            if (_mm_movemask_epi8(_mm_or_si128(v, _mm_cmpeq_epi8(v, zero))))
                break;
            if constexpr (kWrite) {
                _mm_storeu_si128(reinterpret_cast<__m128i*>(to + k), _mm_unpacklo_epi8(v, zero));
                _mm_storeu_si128(reinterpret_cast<__m128i*>(to + k + 8), _mm_unpackhi_epi8(v, zero));
            }
            k += 16;
            p += 16;
        }
#endif
        // ASCII eight bytes at a time while there are that many.
        while (end - p >= 8) {
            uint64_t word;
            std::memcpy(&word, p, 8);
            if ((word & 0x8080808080808080ull) || ((word - 0x0101010101010101ull) & ~word & 0x8080808080808080ull))
                break;
            if constexpr (kWrite) {
                for (int i = 0; i < 8; ++i)
                    to[k + i] = wchar_t((word >> (8 * i)) & 0xFF);
            }
            k += 8;
            p += 8;
        }
        if (p == end)
            break;
        uint32_t lead = *p;
        if (lead - 1 < 0x7F) {
            if constexpr (kWrite)
                to[k] = wchar_t(lead);
            ++k;
            ++p;
            continue;
        }
        auto continuation = [&](ptrdiff_t i, uint32_t lower, uint32_t upper) {
            return end - p > i && p[i] >= lower && p[i] <= upper;
        };
        if (lead >= 0xC2 && lead <= 0xDF && continuation(1, 0x80, 0xBF)) {
            wchar_t unit = wchar_t(((lead & 0x1F) << 6) | (p[1] & 0x3F));
            p += 2;
            if constexpr (kWrite)
                to[k] = unit;
            ++k;
        } else if (lead >= 0xE0 && lead <= 0xEF &&
                   continuation(1, lead == 0xE0 ? 0xA0 : 0x80, lead == 0xED ? 0x9F : 0xBF) &&
                   continuation(2, 0x80, 0xBF)) {
            wchar_t unit = wchar_t(((lead & 0x0F) << 12) | ((p[1] & 0x3F) << 6) | (p[2] & 0x3F));
            p += 3;
            if constexpr (kWrite)
                to[k] = unit;
            ++k;
        } else if (lead >= 0xF0 && lead <= 0xF4 &&
                   continuation(1, lead == 0xF0 ? 0x90 : 0x80, lead == 0xF4 ? 0x8F : 0xBF) &&
                   continuation(2, 0x80, 0xBF) && continuation(3, 0x80, 0xBF)) {
            uint32_t cp = ((lead & 0x07) << 18) | ((p[1] & 0x3F) << 12) | ((p[2] & 0x3F) << 6) | (p[3] & 0x3F);
            cp -= 0x10000;
            p += 4;
            if constexpr (kWrite) {
                to[k] = wchar_t(0xD800 + (cp >> 10));
                to[k + 1] = wchar_t(0xDC00 + (cp & 0x3FF));
            }
            k += 2;
        } else {
            return -1; // a zero, or a byte sequence that is not plain UTF-8
        }
    }
    return int64_t(k);
}

} // namespace

bool IsPlainUtf8(const uint8_t* bytes, uint32_t count)
{
    return DecodeUnits<false>(bytes, count, nullptr) >= 0;
}

bool DecodePlainUtf8(const uint8_t* bytes, uint32_t count, LString& out)
{
    LString decoded;
    if (!decoded.Reserve(count + 1))
        return false;
    int64_t units = DecodeUnits<true>(bytes, count, decoded.characters);
    if (units < 0)
        return false;
    decoded.characters[units] = 0;
    decoded.length = uint32_t(units);
    decoded.MoveTo(out);
    return true;
}

const wchar_t* ReadPlainUtf8File(const wchar_t* path, LBlockArena& arena)
{
    LFile file;
    if (!file.OpenReadWithRetry(path, kOpenRetryMs))
        return nullptr;
    uint64_t size = file.GetSize();
    if (size >= 0x3FFFFFF0u)
        return nullptr;
    uint32_t count = uint32_t(size);
    auto* text = static_cast<wchar_t*>(arena.Allocate((size_t(count) + 1) * sizeof(wchar_t)));
    if (!text)
        return nullptr;
    // The file is read in pieces into a buffer that stays in the processor's cache and decoded from
    // there, rather than read whole into memory and read back. A sequence cut by a piece's end is
    // carried into the next piece, so the outcome is that of decoding the bytes in one run.
    size_t granted = 0;
    auto* chunk = static_cast<uint8_t*>(LBlockArena::TakeBlock(kReadPiece + 4, granted));
    if (!chunk)
        return nullptr;
    bool ok = true;
    size_t units = 0;
    uint32_t carry = 0;
    uint32_t remaining = count;
    bool markChecked = false;
    while (ok && (remaining || carry)) {
        uint32_t got = 0;
        if (remaining) {
            got = file.Read(chunk + carry, remaining < kReadPiece ? remaining : kReadPiece);
            if (got == 0 || got > remaining) {
                ok = false;
                break;
            }
            remaining -= got;
        }
        uint32_t have = carry + got;
        uint32_t skip = 0;
        if (!markChecked) {
            if (have < 3 && remaining) {
                carry = have; // too few bytes yet to tell whether the file starts with a mark
                continue;
            }
            markChecked = true;
            skip = have >= 3 && chunk[0] == 0xEF && chunk[1] == 0xBB && chunk[2] == 0xBF ? 3 : 0;
        }
        uint32_t usable = have;
        if (remaining) {
            // Keeps a last sequence that continues in the next piece.
            uint32_t lead = have - 1;
            while (lead > skip && have - lead < 4 && (chunk[lead] & 0xC0) == 0x80)
                --lead;
            uint32_t b = chunk[lead];
            uint32_t needed = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC0 ? 2 : 1;
            if (have - lead < needed)
                usable = lead;
        }
        int64_t decoded = DecodeUnits<true>(chunk + skip, usable - skip, text + units);
        if (decoded < 0) {
            ok = false;
            break;
        }
        units += size_t(decoded);
        carry = have - usable;
        if (carry)
            std::memmove(chunk, chunk + usable, carry);
    }
    LBlockArena::GiveBlock(chunk);
    if (!ok)
        return nullptr;
    text[units] = 0;
    return text;
}
