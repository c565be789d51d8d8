#include "foundation/streams/Sha256.h"

#include "foundation/streams/DigestPaths.h"
#include "foundation/streams/DigestWords.h"

#include <cstring>
#include <immintrin.h>

namespace {

using digest::RotateRight;

alignas(16) const uint32_t kRound[64] = {
        0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4, 0xab1c5ed5,
        0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe, 0x9bdc06a7, 0xc19bf174,
        0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc, 0x76f988da,
        0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7, 0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967,
        0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85,
        0xa2bfe8a1, 0xa81a664b, 0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070,
        0x19a4c116, 0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
        0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7, 0xc67178f2,
};

inline uint32_t SmallSigma0(uint32_t x)
{
    return RotateRight(x, 7) ^ RotateRight(x, 18) ^ (x >> 3);
}

inline uint32_t SmallSigma1(uint32_t x)
{
    return RotateRight(x, 17) ^ RotateRight(x, 19) ^ (x >> 10);
}

// One round with the working variables renamed instead of moved: d and h are the two that change.
inline void Round(uint32_t a, uint32_t b, uint32_t c, uint32_t& d, uint32_t e, uint32_t f, uint32_t g, uint32_t& h,
                  uint32_t roundWord)
{
    uint32_t t1 = h + (RotateRight(e, 6) ^ RotateRight(e, 11) ^ RotateRight(e, 25)) + (g ^ (e & (f ^ g))) + roundWord;
    uint32_t t2 = (RotateRight(a, 2) ^ RotateRight(a, 13) ^ RotateRight(a, 22)) + ((a & b) | (c & (a | b)));
    d += t1;
    h = t1 + t2;
}

// The portable compression of whole blocks. The message schedule is kept as a ring of 16 words and
// the loop is unrolled so that every index is a constant.
void CompressPortable(uint32_t state[8], const uint8_t* data, size_t blocks)
{
    for (; blocks; --blocks, data += 64) {
        uint32_t w[16];
        uint32_t a = state[0], b = state[1], c = state[2], d = state[3];
        uint32_t e = state[4], f = state[5], g = state[6], h = state[7];
        auto word = [&](int i) {
            if (i < 16)
                return w[i] = digest::LoadBe32(data + 4 * i);
            return w[i & 15] += SmallSigma1(w[(i - 2) & 15]) + w[(i - 7) & 15] + SmallSigma0(w[(i - 15) & 15]);
        };
#pragma GCC unroll 8
        for (int i = 0; i < 64; i += 8) {
            Round(a, b, c, d, e, f, g, h, kRound[i] + word(i));
            Round(h, a, b, c, d, e, f, g, kRound[i + 1] + word(i + 1));
            Round(g, h, a, b, c, d, e, f, kRound[i + 2] + word(i + 2));
            Round(f, g, h, a, b, c, d, e, kRound[i + 3] + word(i + 3));
            Round(e, f, g, h, a, b, c, d, kRound[i + 4] + word(i + 4));
            Round(d, e, f, g, h, a, b, c, kRound[i + 5] + word(i + 5));
            Round(c, d, e, f, g, h, a, b, kRound[i + 6] + word(i + 6));
            Round(b, c, d, e, f, g, h, a, kRound[i + 7] + word(i + 7));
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
}

// The compression with the SHA instructions. They keep the state as the pairs ABEF and CDGH; each
// sha256rnds2 runs two rounds, and sha256msg1/msg2 extend the schedule four words at a time:
// W[t..t+3] = msg2(msg1(W[t-16..], W[t-12..]) + W[t-7..t-4], W[t-4..t-1]).
__attribute__((target("sha,ssse3,sse4.1"))) void CompressShaInstructions(uint32_t state[8], const uint8_t* data,
                                                                         size_t blocks)
{
    const __m128i byteSwap = _mm_set_epi64x(0x0c0d0e0f08090a0bLL, 0x0405060700010203LL);
    __m128i dcba = _mm_shuffle_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(state)), 0xB1);
    __m128i efgh = _mm_shuffle_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(state + 4)), 0x1B);
    __m128i abef = _mm_alignr_epi8(dcba, efgh, 8);
    __m128i cdgh = _mm_blend_epi16(efgh, dcba, 0xF0);

    for (; blocks; --blocks, data += 64) {
        const __m128i abefSaved = abef;
        const __m128i cdghSaved = cdgh;
        __m128i m[4];
#pragma GCC unroll 16
        for (int group = 0; group < 16; ++group) {
            __m128i& current = m[group & 3];
            if (group < 4) {
                current = _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(data + 16 * group)),
                                           byteSwap);
            } else {
                const __m128i& back1 = m[(group + 3) & 3];
                const __m128i& back2 = m[(group + 2) & 3];
                const __m128i& back3 = m[(group + 1) & 3];
                __m128i sum = _mm_add_epi32(_mm_sha256msg1_epu32(current, back3), _mm_alignr_epi8(back1, back2, 4));
                current = _mm_sha256msg2_epu32(sum, back1);
            }
            __m128i roundWords =
                    _mm_add_epi32(current, _mm_load_si128(reinterpret_cast<const __m128i*>(kRound + 4 * group)));
            cdgh = _mm_sha256rnds2_epu32(cdgh, abef, roundWords);
            abef = _mm_sha256rnds2_epu32(abef, cdgh, _mm_shuffle_epi32(roundWords, 0x0E));
        }
        abef = _mm_add_epi32(abef, abefSaved);
        cdgh = _mm_add_epi32(cdgh, cdghSaved);
    }

    __m128i feba = _mm_shuffle_epi32(abef, 0x1B);
    __m128i dchg = _mm_shuffle_epi32(cdgh, 0xB1);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(state), _mm_blend_epi16(feba, dchg, 0xF0));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(state + 4), _mm_alignr_epi8(dchg, feba, 8));
}

// The byte count's high word at 2^61 bytes: the bit count would no longer fit in 64 bits.
constexpr uint32_t kHighWordLimit = 0x20000000u;

} // namespace

void Sha256Context::Init()
{
    static const uint32_t kInitial[8] = {0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a,
                                         0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19};
    std::memcpy(m_state, kInitial, sizeof(m_state));
    m_byteCount[0] = m_byteCount[1] = 0;
    std::memset(m_block, 0, sizeof(m_block));
    m_fill = 0;
    m_finished = false;
    m_failed = false;
}

void Sha256Context::Compress(const uint8_t* data, size_t blocks)
{
    if (Sha256UsesShaInstructions())
        CompressShaInstructions(m_state, data, blocks);
    else
        CompressPortable(m_state, data, blocks);
}

bool Sha256Context::Update(const void* data, size_t length)
{
    if (m_failed)
        return false;
    if (m_finished || !data || !length)
        return true;
    uint64_t total = (uint64_t(m_byteCount[1]) << 32 | m_byteCount[0]) + uint64_t(length);
    if ((total >> 32) >= kHighWordLimit) {
        m_failed = true;
        return false;
    }
    m_byteCount[0] = uint32_t(total);
    m_byteCount[1] = uint32_t(total >> 32);

    const uint8_t* bytes = static_cast<const uint8_t*>(data);
    if (m_fill) {
        size_t room = 64 - m_fill;
        if (length < room) {
            std::memcpy(m_block + m_fill, bytes, length);
            m_fill += uint32_t(length);
            return true;
        }
        std::memcpy(m_block + m_fill, bytes, room);
        Compress(m_block, 1);
        bytes += room;
        length -= room;
        m_fill = 0;
    }
    if (length >= 64) {
        size_t whole = length / 64;
        Compress(bytes, whole);
        bytes += whole * 64;
        length -= whole * 64;
    }
    if (length) {
        std::memcpy(m_block, bytes, length);
        m_fill = uint32_t(length);
    }
    return true;
}

bool Sha256Context::Final(uint32_t out[8])
{
    if (m_failed)
        return false;
    if (!m_finished) {
        uint64_t bits = (uint64_t(m_byteCount[1]) << 32 | m_byteCount[0]) << 3;
        m_block[m_fill++] = 0x80;
        if (m_fill > 56) {
            std::memset(m_block + m_fill, 0, 64 - m_fill);
            Compress(m_block, 1);
            m_fill = 0;
        }
        std::memset(m_block + m_fill, 0, 56 - m_fill);
        for (int i = 0; i < 8; ++i)
            m_block[56 + i] = uint8_t(bits >> (56 - 8 * i));
        Compress(m_block, 1);
        m_fill = 0;
        m_finished = true;
    }
    std::memcpy(out, m_state, sizeof(m_state));
    return true;
}
