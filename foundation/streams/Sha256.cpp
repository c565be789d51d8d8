#include "foundation/streams/Sha256.h"

#include <cstring>

namespace {

inline uint32_t RotateRight(uint32_t x, int n)
{
    return (x >> n) | (x << (32 - n));
}

inline uint32_t LoadBe32(const uint8_t* p)
{
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
}

const uint32_t kRound[64] = {
        0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4, 0xab1c5ed5,
        0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe, 0x9bdc06a7, 0xc19bf174,
        0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc, 0x76f988da,
        0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7, 0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967,
        0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85,
        0xa2bfe8a1, 0xa81a664b, 0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070,
        0x19a4c116, 0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
        0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7, 0xc67178f2,
};

// The byte count's high word at 2^61 bytes: the bit count would no longer fit in 64 bits.
constexpr uint32_t kHighWordLimit = 0x20000000u;

} // namespace

void Sha256Context::Init()
{
    static const uint32_t kInitial[8] = {0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a,
                                         0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19};
    std::memcpy(state, kInitial, sizeof(state));
    byteCount[0] = byteCount[1] = 0;
    std::memset(block, 0, sizeof(block));
    fill = 0;
    finished = false;
    failed = false;
}

void Sha256Context::Transform(const uint8_t data[64])
{
    uint32_t w[64];
    for (int i = 0; i < 16; ++i)
        w[i] = LoadBe32(data + 4 * i);
    for (int i = 16; i < 64; ++i) {
        uint32_t s0 = RotateRight(w[i - 15], 7) ^ RotateRight(w[i - 15], 18) ^ (w[i - 15] >> 3);
        uint32_t s1 = RotateRight(w[i - 2], 17) ^ RotateRight(w[i - 2], 19) ^ (w[i - 2] >> 10);
        w[i] = w[i - 16] + s0 + w[i - 7] + s1;
    }
    uint32_t a = state[0], b = state[1], c = state[2], d = state[3];
    uint32_t e = state[4], f = state[5], g = state[6], h = state[7];
    for (int i = 0; i < 64; ++i) {
        uint32_t s1 = RotateRight(e, 6) ^ RotateRight(e, 11) ^ RotateRight(e, 25);
        uint32_t choose = (e & f) ^ (~e & g);
        uint32_t t1 = h + s1 + choose + kRound[i] + w[i];
        uint32_t s0 = RotateRight(a, 2) ^ RotateRight(a, 13) ^ RotateRight(a, 22);
        uint32_t majority = (a & b) ^ (a & c) ^ (b & c);
        uint32_t t2 = s0 + majority;
        h = g;
        g = f;
        f = e;
        e = d + t1;
        d = c;
        c = b;
        b = a;
        a = t1 + t2;
    }
    state[0] += a;
    state[1] += b;
    state[2] += c;
    state[3] += d;
    state[4] += e;
    state[5] += f;
    state[6] += g;
    state[7] += h;
}

bool Sha256Context::Update(const void* data, size_t length)
{
    if (failed)
        return false;
    if (finished || !data || !length)
        return true;
    uint64_t total = (uint64_t(byteCount[1]) << 32 | byteCount[0]) + uint64_t(length);
    if ((total >> 32) >= kHighWordLimit) {
        failed = true;
        return false;
    }
    byteCount[0] = uint32_t(total);
    byteCount[1] = uint32_t(total >> 32);

    const uint8_t* bytes = static_cast<const uint8_t*>(data);
    if (fill) {
        size_t room = 64 - fill;
        if (length < room) {
            std::memcpy(block + fill, bytes, length);
            fill += uint32_t(length);
            return true;
        }
        std::memcpy(block + fill, bytes, room);
        Transform(block);
        bytes += room;
        length -= room;
        fill = 0;
    }
    for (; length >= 64; bytes += 64, length -= 64)
        Transform(bytes);
    if (length) {
        std::memcpy(block, bytes, length);
        fill = uint32_t(length);
    }
    return true;
}

bool Sha256Context::Final(uint32_t out[8])
{
    if (failed)
        return false;
    if (!finished) {
        uint64_t bits = (uint64_t(byteCount[1]) << 32 | byteCount[0]) << 3;
        block[fill++] = 0x80;
        if (fill > 56) {
            std::memset(block + fill, 0, 64 - fill);
            Transform(block);
            fill = 0;
        }
        std::memset(block + fill, 0, 56 - fill);
        for (int i = 0; i < 8; ++i)
            block[56 + i] = uint8_t(bits >> (56 - 8 * i));
        Transform(block);
        fill = 0;
        finished = true;
    }
    std::memcpy(out, state, sizeof(state));
    return true;
}
