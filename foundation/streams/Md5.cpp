#include "foundation/streams/Md5.h"

#include "foundation/streams/DigestWords.h"

#include <cstring>

namespace {

// Sine-derived additive constants of the 64 steps.
const uint32_t kSine[64] = {
        0xd76aa478, 0xe8c7b756, 0x242070db, 0xc1bdceee, 0xf57c0faf, 0x4787c62a, 0xa8304613, 0xfd469501,
        0x698098d8, 0x8b44f7af, 0xffff5bb1, 0x895cd7be, 0x6b901122, 0xfd987193, 0xa679438e, 0x49b40821,
        0xf61e2562, 0xc040b340, 0x265e5a51, 0xe9b6c7aa, 0xd62f105d, 0x02441453, 0xd8a1e681, 0xe7d3fbc8,
        0x21e1cde6, 0xc33707d6, 0xf4d50d87, 0x455a14ed, 0xa9e3e905, 0xfcefa3f8, 0x676f02d9, 0x8d2a4c8a,
        0xfffa3942, 0x8771f681, 0x6d9d6122, 0xfde5380c, 0xa4beea44, 0x4bdecfa9, 0xf6bb4b60, 0xbebfbc70,
        0x289b7ec6, 0xeaa127fa, 0xd4ef3085, 0x04881d05, 0xd9d4d039, 0xe6db99e5, 0x1fa27cf8, 0xc4ac5665,
        0xf4292244, 0x432aff97, 0xab9423a7, 0xfc93a039, 0x655b59c3, 0x8f0ccc92, 0xffeff47d, 0x85845dd1,
        0x6fa87e4f, 0xfe2ce6e0, 0xa3014314, 0x4e0811a1, 0xf7537e82, 0xbd3af235, 0x2ad7d2bb, 0xeb86d391,
};

const int kMd5Shift[4][4] = {{7, 12, 17, 22}, {5, 9, 14, 20}, {4, 11, 16, 23}, {6, 10, 15, 21}};

// The message word each step adds: i, 5i + 1, 3i + 5 and 7i (mod 16) in the four rounds.
constexpr int Md5MessageIndex(int i)
{
    return i < 16 ? i : i < 32 ? (5 * i + 1) & 15 : i < 48 ? (3 * i + 5) & 15 : (7 * i) & 15;
}

// One step: a takes the new value, the other three are read. Callers rotate the roles instead of
// moving the variables.
inline void Md5Step(int i, uint32_t& a, uint32_t b, uint32_t c, uint32_t d, const uint8_t* block)
{
    // The constant and the message word do not depend on the previous step: added first, they leave
    // only the round function on the chain from step to step. In the second round the two halves of
    // the function have no bit in common, so they are added separately, each as soon as it is ready.
    uint32_t sum = a + (kSine[i] + digest::LoadLe32(block + 4 * Md5MessageIndex(i)));
    if (i < 16)
        sum += d ^ (b & (c ^ d));
    else if (i < 32)
        sum = sum + (c & ~d) + (b & d);
    else if (i < 48)
        sum += b ^ c ^ d;
    else
        sum += c ^ (b | ~d);
    a = b + digest::RotateLeft(sum, kMd5Shift[i >> 4][i & 3]);
}

} // namespace

void Md5Context::Init()
{
    m_bitCount[0] = m_bitCount[1] = 0;
    m_state[0] = 0x67452301u;
    m_state[1] = 0xEFCDAB89u;
    m_state[2] = 0x98BADCFEu;
    m_state[3] = 0x10325476u;
    std::memset(m_buffer, 0, sizeof(m_buffer));
}

void Md5Context::Compress(const uint8_t* data, size_t blocks)
{
    uint32_t a = m_state[0], b = m_state[1], c = m_state[2], d = m_state[3];
    for (; blocks; --blocks, data += 64) {
        const uint32_t a0 = a, b0 = b, c0 = c, d0 = d;
        // Fully unrolled, so the round function, the word index and the shift are constants.
#pragma GCC unroll 16
        for (int i = 0; i < 64; i += 4) {
            Md5Step(i, a, b, c, d, data);
            Md5Step(i + 1, d, a, b, c, data);
            Md5Step(i + 2, c, d, a, b, data);
            Md5Step(i + 3, b, c, d, a, data);
        }
        a += a0;
        b += b0;
        c += c0;
        d += d0;
    }
    m_state[0] = a;
    m_state[1] = b;
    m_state[2] = c;
    m_state[3] = d;
}

void Md5Context::Update(const void* data, size_t length)
{
    const uint8_t* bytes = static_cast<const uint8_t*>(data);
    if (!bytes || !length)
        return;
    uint32_t used = (m_bitCount[0] >> 3) & 63;
    uint64_t bits = (uint64_t(m_bitCount[1]) << 32 | m_bitCount[0]) + (uint64_t(length) << 3);
    m_bitCount[0] = uint32_t(bits);
    m_bitCount[1] = uint32_t(bits >> 32);

    if (used) {
        size_t room = 64 - used;
        if (length < room) {
            std::memcpy(m_buffer + used, bytes, length);
            return;
        }
        std::memcpy(m_buffer + used, bytes, room);
        Compress(m_buffer, 1);
        bytes += room;
        length -= room;
    }
    if (length >= 64) {
        size_t whole = length / 64;
        Compress(bytes, whole);
        bytes += whole * 64;
        length -= whole * 64;
    }
    if (length)
        std::memcpy(m_buffer, bytes, length);
}

void Md5Context::Final(uint8_t digest[16])
{
    uint8_t lengthBytes[8];
    for (int i = 0; i < 4; ++i) {
        lengthBytes[i] = uint8_t(m_bitCount[0] >> (8 * i));
        lengthBytes[4 + i] = uint8_t(m_bitCount[1] >> (8 * i));
    }
    static const uint8_t kPadding[64] = {0x80};
    uint32_t used = (m_bitCount[0] >> 3) & 63;
    Update(kPadding, used < 56 ? 56 - used : 120 - used);
    Update(lengthBytes, 8);
    for (int i = 0; i < 4; ++i)
        digest::StoreLe32(digest + 4 * i, m_state[i]);
}

void Md5Context::FinalHex(wchar_t* out)
{
    static const wchar_t kHex[] = L"0123456789abcdef";
    uint8_t digest[16];
    Final(digest);
    for (int i = 0; i < 16; ++i) {
        out[2 * i] = kHex[digest[i] >> 4];
        out[2 * i + 1] = kHex[digest[i] & 15];
    }
    out[32] = 0;
}

void Md5Hex(wchar_t* out, const void* data, size_t length)
{
    if (!data) {
        out[0] = 0;
        return;
    }
    Md5Context context;
    context.Update(data, length);
    context.FinalHex(out);
}
