#include "foundation/streams/Sha1.h"

#include "foundation/streams/DigestPaths.h"
#include "foundation/streams/DigestWords.h"

#include <cstring>
#include <immintrin.h>

namespace {

using digest::RotateLeft;

// The four round groups of 20 rounds: f is Ch, Parity, Maj, Parity.
template <int Group>
inline uint32_t Sha1RoundFunction(uint32_t b, uint32_t c, uint32_t d)
{
    if constexpr (Group == 0)
        return d ^ (b & (c ^ d));
    else if constexpr (Group == 2)
        return (b & c) | (d & (b | c));
    else
        return b ^ c ^ d;
}

constexpr uint32_t kSha1RoundConstant[4] = {0x5A827999, 0x6ED9EBA1, 0x8F1BBCDC, 0xCA62C1D6};

// One round with the variables renamed instead of moved: b is rotated and e takes the new word.
template <int Group>
inline void Sha1Round(uint32_t a, uint32_t& b, uint32_t c, uint32_t d, uint32_t& e, uint32_t word)
{
    e += RotateLeft(a, 5) + Sha1RoundFunction<Group>(b, c, d) + kSha1RoundConstant[Group] + word;
    b = RotateLeft(b, 30);
}

// The portable compression of whole blocks; the schedule is a ring of 16 words.
void Sha1CompressPortable(uint32_t state[5], const uint8_t* data, size_t blocks)
{
    for (; blocks; --blocks, data += 64) {
        uint32_t w[16];
        uint32_t a = state[0], b = state[1], c = state[2], d = state[3], e = state[4];
        auto word = [&](int i) {
            if (i < 16)
                return w[i] = digest::LoadBe32(data + 4 * i);
            return w[i & 15] = RotateLeft(w[(i - 3) & 15] ^ w[(i - 8) & 15] ^ w[(i - 14) & 15] ^ w[i & 15], 1);
        };
        auto fiveRounds = [&]<int Group>(int i) {
            Sha1Round<Group>(a, b, c, d, e, word(i));
            Sha1Round<Group>(e, a, b, c, d, word(i + 1));
            Sha1Round<Group>(d, e, a, b, c, word(i + 2));
            Sha1Round<Group>(c, d, e, a, b, word(i + 3));
            Sha1Round<Group>(b, c, d, e, a, word(i + 4));
        };
#pragma GCC unroll 4
        for (int i = 0; i < 20; i += 5)
            fiveRounds.template operator()<0>(i);
#pragma GCC unroll 4
        for (int i = 20; i < 40; i += 5)
            fiveRounds.template operator()<1>(i);
#pragma GCC unroll 4
        for (int i = 40; i < 60; i += 5)
            fiveRounds.template operator()<2>(i);
#pragma GCC unroll 4
        for (int i = 60; i < 80; i += 5)
            fiveRounds.template operator()<3>(i);
        state[0] += a;
        state[1] += b;
        state[2] += c;
        state[3] += d;
        state[4] += e;
    }
}

// Four rounds of the SHA instructions; the round function is an immediate, hence the switch.
__attribute__((target("sha,ssse3,sse4.1"))) inline __m128i Sha1FourRounds(__m128i abcd, __m128i e, int group)
{
    switch (group) {
    case 0:
        return _mm_sha1rnds4_epu32(abcd, e, 0);
    case 1:
        return _mm_sha1rnds4_epu32(abcd, e, 1);
    case 2:
        return _mm_sha1rnds4_epu32(abcd, e, 2);
    default:
        return _mm_sha1rnds4_epu32(abcd, e, 3);
    }
}

// The compression with the SHA instructions: A..D in one register (A in the top lane), E in the top
// lane of another. Each sha1rnds4 runs four rounds; sha1nexte derives the next E from the A of four
// rounds before and adds it to the next four schedule words, which sha1msg1/msg2 extend as
// W[t..t+3] = msg2(msg1(W[t-16..], W[t-12..]) ^ W[t-8..], W[t-4..]).
__attribute__((target("sha,ssse3,sse4.1"))) void Sha1CompressShaInstructions(uint32_t state[5], const uint8_t* data,
                                                                             size_t blocks)
{
    const __m128i byteSwap = _mm_set_epi64x(0x0001020304050607LL, 0x08090a0b0c0d0e0fLL);
    __m128i abcd = _mm_shuffle_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(state)), 0x1B);
    __m128i e0 = _mm_set_epi32(static_cast<int>(state[4]), 0, 0, 0);

    for (; blocks; --blocks, data += 64) {
        const __m128i abcdSaved = abcd;
        const __m128i eSaved = e0;
        __m128i m[4];
        __m128i previousAbcd = abcd;
#pragma GCC unroll 20
        for (int group = 0; group < 20; ++group) {
            __m128i& current = m[group & 3];
            if (group < 4) {
                current = _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(data + 16 * group)),
                                           byteSwap);
            } else {
                current = _mm_sha1msg2_epu32(
                        _mm_xor_si128(_mm_sha1msg1_epu32(current, m[(group + 1) & 3]), m[(group + 2) & 3]),
                        m[(group + 3) & 3]);
            }
            const __m128i e = group == 0 ? _mm_add_epi32(e0, current) : _mm_sha1nexte_epu32(previousAbcd, current);
            previousAbcd = abcd;
            abcd = Sha1FourRounds(abcd, e, group / 5);
        }
        e0 = _mm_sha1nexte_epu32(previousAbcd, eSaved);
        abcd = _mm_add_epi32(abcd, abcdSaved);
    }

    _mm_storeu_si128(reinterpret_cast<__m128i*>(state), _mm_shuffle_epi32(abcd, 0x1B));
    state[4] = static_cast<uint32_t>(_mm_extract_epi32(e0, 3));
}

// Clears bytes in a way the compiler cannot drop as a dead store.
void WipeSha1Bytes(void* bytes, size_t count)
{
    volatile uint8_t* at = static_cast<volatile uint8_t*>(bytes);
    while (count--)
        *at++ = 0;
}

void Sha1Compress(uint32_t state[5], const uint8_t* data, size_t blocks)
{
    if (Sha1UsesShaInstructions())
        Sha1CompressShaInstructions(state, data, blocks);
    else
        Sha1CompressPortable(state, data, blocks);
}

} // namespace

void Sha1Reset(Sha1Context& context)
{
    static const uint32_t kInitial[5] = {0x67452301, 0xEFCDAB89, 0x98BADCFE, 0x10325476, 0xC3D2E1F0};
    std::memcpy(context.state, kInitial, sizeof(context.state));
    context.lengthLow = 0;
    context.lengthHigh = 0;
    std::memset(context.block, 0, sizeof(context.block));
    context.blockIndex = 0;
    context.computed = false;
    context.corrupted = false;
}

bool Sha1Input(Sha1Context& context, const void* data, size_t count)
{
    if (context.computed)
        context.corrupted = true;
    if (context.corrupted)
        return false;
    if (!count)
        return true;
    if (!data)
        return false;
    // The bit length must stay below 2^64.
    const uint64_t bits = uint64_t(context.lengthHigh) << 32 | context.lengthLow;
    const uint64_t added = uint64_t(count) << 3;
    if ((uint64_t(count) >> 61) != 0 || bits + added < bits) {
        context.corrupted = true;
        return false;
    }
    context.lengthLow = uint32_t(bits + added);
    context.lengthHigh = uint32_t((bits + added) >> 32);

    const uint8_t* bytes = static_cast<const uint8_t*>(data);
    if (context.blockIndex) {
        const size_t room = 64 - context.blockIndex;
        if (count < room) {
            std::memcpy(context.block + context.blockIndex, bytes, count);
            context.blockIndex += uint32_t(count);
            return true;
        }
        std::memcpy(context.block + context.blockIndex, bytes, room);
        Sha1Compress(context.state, context.block, 1);
        bytes += room;
        count -= room;
        context.blockIndex = 0;
    }
    if (count >= 64) {
        const size_t whole = count / 64;
        Sha1Compress(context.state, bytes, whole);
        bytes += whole * 64;
        count -= whole * 64;
    }
    if (count) {
        std::memcpy(context.block, bytes, count);
        context.blockIndex = uint32_t(count);
    }
    return true;
}

bool Sha1Result(Sha1Context& context, uint8_t digest[20])
{
    if (context.corrupted)
        return false;
    if (!context.computed) {
        uint32_t fill = context.blockIndex;
        context.block[fill++] = 0x80;
        if (fill > 56) {
            std::memset(context.block + fill, 0, 64 - fill);
            Sha1Compress(context.state, context.block, 1);
            fill = 0;
        }
        std::memset(context.block + fill, 0, 56 - fill);
        digest::StoreBe32(context.block + 56, context.lengthHigh);
        digest::StoreBe32(context.block + 60, context.lengthLow);
        Sha1Compress(context.state, context.block, 1);
        // The message is no longer needed.
        std::memset(context.block, 0, sizeof(context.block));
        context.blockIndex = 0;
        context.computed = true;
    }
    for (int i = 0; i < 5; ++i)
        digest::StoreBe32(digest + 4 * i, context.state[i]);
    return true;
}

void Sha1Digest(const void* data, size_t count, uint8_t digest[20])
{
    Sha1Context context;
    Sha1Reset(context);
    Sha1Input(context, data, count);
    Sha1Result(context, digest);
}

void HmacSha1(const void* key, size_t keyLength, const void* message, size_t messageLength, uint8_t digest[20])
{
    uint8_t keyBlock[64] = {};
    if (keyLength > 64)
        Sha1Digest(key, keyLength, keyBlock);
    else if (keyLength)
        std::memcpy(keyBlock, key, keyLength);
    uint8_t pad[64];
    for (int i = 0; i < 64; ++i)
        pad[i] = keyBlock[i] ^ 0x36;
    Sha1Context context;
    Sha1Reset(context);
    Sha1Input(context, pad, sizeof(pad));
    Sha1Input(context, message, messageLength);
    uint8_t inner[20];
    Sha1Result(context, inner);
    for (int i = 0; i < 64; ++i)
        pad[i] = keyBlock[i] ^ 0x5C;
    Sha1Reset(context);
    Sha1Input(context, pad, sizeof(pad));
    Sha1Input(context, inner, sizeof(inner));
    Sha1Result(context, digest);
    // The key never stays behind on the stack.
    WipeSha1Bytes(keyBlock, sizeof(keyBlock));
    WipeSha1Bytes(pad, sizeof(pad));
}
