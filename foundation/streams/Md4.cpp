#include "foundation/streams/Md4.h"

#include "foundation/streams/DigestWords.h"

#include <cstring>

namespace {

constexpr uint32_t kRoundConstant[3] = {0, 0x5A827999u, 0x6ED9EBA1u};
constexpr int kMd4Shift[3][4] = {{3, 7, 11, 19}, {3, 5, 9, 13}, {3, 9, 11, 15}};
constexpr int kOrder3[16] = {0, 8, 4, 12, 2, 10, 6, 14, 1, 9, 5, 13, 3, 11, 7, 15};

// The message word each step adds: in order, by columns of four, then in bit-reversed order.
constexpr int Md4MessageIndex(int i)
{
    return i < 16 ? i : i < 32 ? ((i & 3) * 4 + ((i >> 2) & 3)) : kOrder3[i & 15];
}

// One step: a takes the new value, the other three are read. Callers rotate the roles instead of
// moving the variables.
inline void Md4Step(int i, uint32_t& a, uint32_t b, uint32_t c, uint32_t d, const uint8_t* block)
{
    // The message word and the constant do not depend on the previous step: added first, they leave
    // only the round function on the chain from step to step.
    uint32_t sum = a + (digest::LoadLe32(block + 4 * Md4MessageIndex(i)) + kRoundConstant[i >> 4]);
    if (i < 16)
        sum += d ^ (b & (c ^ d));
    else if (i < 32)
        sum += (b & c) | (d & (b | c));
    else
        sum += b ^ c ^ d;
    a = digest::RotateLeft(sum, kMd4Shift[i >> 4][i & 3]);
}

// Runs whole 64-byte blocks straight from data.
void Compress(uint32_t state[4], const uint8_t* data, size_t blocks)
{
    uint32_t a = state[0], b = state[1], c = state[2], d = state[3];
    for (; blocks; --blocks, data += 64) {
        const uint32_t a0 = a, b0 = b, c0 = c, d0 = d;
        // Fully unrolled, so the round function, the word index and the shift are constants.
#pragma GCC unroll 12
        for (int i = 0; i < 48; i += 4) {
            Md4Step(i, a, b, c, d, data);
            Md4Step(i + 1, d, a, b, c, data);
            Md4Step(i + 2, c, d, a, b, data);
            Md4Step(i + 3, b, c, d, a, data);
        }
        a += a0;
        b += b0;
        c += c0;
        d += d0;
    }
    state[0] = a;
    state[1] = b;
    state[2] = c;
    state[3] = d;
}

} // namespace

void Md4Digest(const void* data, size_t length, uint8_t out[16])
{
    uint32_t state[4] = {0x67452301u, 0xEFCDAB89u, 0x98BADCFEu, 0x10325476u};
    const uint8_t* bytes = static_cast<const uint8_t*>(data);
    if (!bytes)
        length = 0;

    size_t whole = length / 64;
    Compress(state, bytes, whole);

    // Padding: 0x80, zeros up to 56 mod 64, then the bit count little-endian.
    uint8_t tail[128] = {};
    size_t rest = length - whole * 64;
    if (rest)
        std::memcpy(tail, bytes + whole * 64, rest);
    tail[rest] = 0x80;
    size_t tailSize = rest < 56 ? 64 : 128;
    uint64_t bits = uint64_t(length) << 3;
    digest::StoreLe32(tail + tailSize - 8, uint32_t(bits));
    digest::StoreLe32(tail + tailSize - 4, uint32_t(bits >> 32));
    Compress(state, tail, tailSize / 64);

    for (int i = 0; i < 4; ++i)
        digest::StoreLe32(out + 4 * i, state[i]);
}
