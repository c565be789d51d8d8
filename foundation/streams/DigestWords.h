// Word access shared by the digests: 32-bit loads and stores in a fixed byte order from any address,
// and the rotates. Each compiles to a single move (plus a byte swap for big-endian) on x86.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>

namespace digest {

inline uint32_t LoadLe32(const uint8_t* p)
{
    uint32_t value;
    std::memcpy(&value, p, 4);
    if constexpr (std::endian::native == std::endian::big)
        value = __builtin_bswap32(value);
    return value;
}

inline void StoreLe32(uint8_t* p, uint32_t value)
{
    if constexpr (std::endian::native == std::endian::big)
        value = __builtin_bswap32(value);
    std::memcpy(p, &value, 4);
}

inline uint32_t LoadBe32(const uint8_t* p)
{
    return __builtin_bswap32(LoadLe32(p));
}

inline void StoreBe32(uint8_t* p, uint32_t value)
{
    StoreLe32(p, __builtin_bswap32(value));
}

inline uint32_t RotateLeft(uint32_t x, int n)
{
    return std::rotl(x, n);
}

inline uint32_t RotateRight(uint32_t x, int n)
{
    return std::rotr(x, n);
}

} // namespace digest
