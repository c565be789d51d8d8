// Searches of terminated narrow texts eight bytes at a time, for the formatter's literal runs and
// texts. A word is read only where it cannot reach into the next page, so no read can fault.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace scanbytes {

// The first byte of p that is 0 or `stop`.
inline const char* FindStopOrEnd(const char* p, char stop)
{
    const uint64_t ones = 0x0101010101010101ull;
    const uint64_t highs = 0x8080808080808080ull;
    const uint64_t stops = ones * (unsigned char)stop;
    for (;;) {
        if (((uintptr_t)p & 4095) <= 4096 - 8) {
            uint64_t word;
            std::memcpy(&word, p, 8);
            uint64_t other = word ^ stops;
            // A byte's high bit is set for each 0 byte (and maybe above the first one): the lowest
            // set bit marks the first match exactly.
            uint64_t found = ((word - ones) & ~word & highs) | ((other - ones) & ~other & highs);
            if (found != 0)
                return p + (std::countr_zero(found) >> 3);
            p += 8;
        } else {
            if (*p == 0 || *p == stop)
                return p;
            ++p;
        }
    }
}

inline size_t Length(const char* text)
{
    return (size_t)(FindStopOrEnd(text, 0) - text);
}

} // namespace scanbytes
