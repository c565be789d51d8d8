// A copy or fill of a few bytes without a call into the C runtime, for the short runs of text the formatter
// and the writers append (literal runs of a format, numbers, names).
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace shortcopy {

// Copies n bytes with memmove's result (the ranges may overlap): up to 32 bytes are read into
// registers before any is written; longer copies go to memmove.
inline void MoveBytes(void* to, const void* from, size_t n)
{
    auto* d = static_cast<unsigned char*>(to);
    auto* s = static_cast<const unsigned char*>(from);
    if (n > 32) {
        std::memmove(d, s, n);
    } else if (n > 16) {
        uint64_t a, b, c, e;
        std::memcpy(&a, s, 8);
        std::memcpy(&b, s + 8, 8);
        std::memcpy(&c, s + n - 16, 8);
        std::memcpy(&e, s + n - 8, 8);
        std::memcpy(d, &a, 8);
        std::memcpy(d + 8, &b, 8);
        std::memcpy(d + n - 16, &c, 8);
        std::memcpy(d + n - 8, &e, 8);
    } else if (n >= 8) {
        uint64_t a, b;
        std::memcpy(&a, s, 8);
        std::memcpy(&b, s + n - 8, 8);
        std::memcpy(d, &a, 8);
        std::memcpy(d + n - 8, &b, 8);
    } else if (n >= 4) {
        uint32_t a, b;
        std::memcpy(&a, s, 4);
        std::memcpy(&b, s + n - 4, 4);
        std::memcpy(d, &a, 4);
        std::memcpy(d + n - 4, &b, 4);
    } else if (n > 0) {
        unsigned char a = s[0], b = s[n / 2], c = s[n - 1];
        d[0] = a;
        d[n / 2] = b;
        d[n - 1] = c;
    }
}

// Sets n bytes to c: short runs by overlapping 8-, 4- or 1-byte stores, longer ones by memset.
inline void FillBytes(void* to, unsigned char c, size_t n)
{
    auto* d = static_cast<unsigned char*>(to);
    uint64_t pattern = 0x0101010101010101ull * c;
    if (n > 32) {
        std::memset(d, c, n);
    } else if (n >= 8) {
        for (size_t i = 0; i + 8 < n; i += 8)
            std::memcpy(d + i, &pattern, 8);
        std::memcpy(d + n - 8, &pattern, 8);
    } else if (n >= 4) {
        uint32_t half = (uint32_t)pattern;
        std::memcpy(d, &half, 4);
        std::memcpy(d + n - 4, &half, 4);
    } else if (n > 0) {
        d[0] = c;
        d[n / 2] = c;
        d[n - 1] = c;
    }
}

} // namespace shortcopy
