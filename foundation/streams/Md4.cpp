#include "foundation/streams/Md4.h"

#include <cstring>

namespace {

inline uint32_t RotateLeft(uint32_t x, int n)
{
    return (x << n) | (x >> (32 - n));
}
inline uint32_t F(uint32_t x, uint32_t y, uint32_t z)
{
    return (x & y) | (~x & z);
}
inline uint32_t G(uint32_t x, uint32_t y, uint32_t z)
{
    return (x & y) | (x & z) | (y & z);
}
inline uint32_t H(uint32_t x, uint32_t y, uint32_t z)
{
    return x ^ y ^ z;
}

inline uint32_t LoadLe32(const uint8_t* p)
{
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}

void Md4Block(uint32_t state[4], const uint8_t block[64])
{
    uint32_t x[16];
    for (int i = 0; i < 16; ++i)
        x[i] = LoadLe32(block + 4 * i);
    uint32_t a = state[0], b = state[1], c = state[2], d = state[3];

    static const int kShift1[4] = {3, 7, 11, 19};
    for (int i = 0; i < 16; ++i) {
        uint32_t t = a + F(b, c, d) + x[i];
        a = d;
        d = c;
        c = b;
        b = RotateLeft(t, kShift1[i & 3]);
    }
    static const int kShift2[4] = {3, 5, 9, 13};
    for (int i = 0; i < 16; ++i) {
        int k = (i & 3) * 4 + (i >> 2);
        uint32_t t = a + G(b, c, d) + x[k] + 0x5A827999u;
        a = d;
        d = c;
        c = b;
        b = RotateLeft(t, kShift2[i & 3]);
    }
    static const int kShift3[4] = {3, 9, 11, 15};
    static const int kOrder3[16] = {0, 8, 4, 12, 2, 10, 6, 14, 1, 9, 5, 13, 3, 11, 7, 15};
    for (int i = 0; i < 16; ++i) {
        uint32_t t = a + H(b, c, d) + x[kOrder3[i]] + 0x6ED9EBA1u;
        a = d;
        d = c;
        c = b;
        b = RotateLeft(t, kShift3[i & 3]);
    }
    state[0] += a;
    state[1] += b;
    state[2] += c;
    state[3] += d;
}

} // namespace

void Md4Digest(const void* data, size_t length, uint8_t out[16])
{
    uint32_t state[4] = {0x67452301u, 0xEFCDAB89u, 0x98BADCFEu, 0x10325476u};
    const uint8_t* bytes = static_cast<const uint8_t*>(data);
    if (!bytes)
        length = 0;

    size_t whole = length & ~size_t(63);
    for (size_t i = 0; i < whole; i += 64)
        Md4Block(state, bytes + i);

    // Padding: 0x80, zeros up to 56 mod 64, then the bit count little-endian.
    uint8_t tail[128] = {};
    size_t rest = length - whole;
    if (rest)
        std::memcpy(tail, bytes + whole, rest);
    tail[rest] = 0x80;
    size_t tailSize = rest < 56 ? 64 : 128;
    uint64_t bits = uint64_t(length) << 3;
    for (int i = 0; i < 8; ++i)
        tail[tailSize - 8 + i] = uint8_t(bits >> (8 * i));
    for (size_t i = 0; i < tailSize; i += 64)
        Md4Block(state, tail + i);

    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            out[4 * i + j] = uint8_t(state[i] >> (8 * j));
}
