#include "foundation/streams/Crc32.h"

#include "foundation/streams/DigestPaths.h"
#include "foundation/streams/DigestWords.h"

#include <array>
#include <emmintrin.h>
#include <wmmintrin.h>

namespace {

using CrcTables = std::array<std::array<uint32_t, 256>, 8>;

// Table k, entry n: the register after shifting byte n and then k zero bytes through the polynomial,
// so that eight bytes can be folded into the register with eight independent look-ups.
constexpr CrcTables MakeCrcTables()
{
    CrcTables tables{};
    for (uint32_t n = 0; n < 256; ++n) {
        uint32_t c = n;
        for (int k = 0; k < 8; ++k)
            c = (c & 1) ? (0xEDB88320u ^ (c >> 1)) : (c >> 1);
        tables[0][n] = c;
    }
    for (int k = 1; k < 8; ++k)
        for (uint32_t n = 0; n < 256; ++n)
            tables[k][n] = (tables[k - 1][n] >> 8) ^ tables[0][tables[k - 1][n] & 0xFF];
    return tables;
}

constexpr CrcTables kCrcTables = MakeCrcTables();

// The register (not complemented) after the bytes, eight at a time.
uint32_t UpdatePortable(uint32_t crc, const uint8_t* bytes, size_t length)
{
    const auto& t = kCrcTables;
    for (; length >= 8; bytes += 8, length -= 8) {
        uint32_t one = digest::LoadLe32(bytes) ^ crc;
        uint32_t two = digest::LoadLe32(bytes + 4);
        crc = t[7][one & 0xFF] ^ t[6][(one >> 8) & 0xFF] ^ t[5][(one >> 16) & 0xFF] ^ t[4][one >> 24] ^
              t[3][two & 0xFF] ^ t[2][(two >> 8) & 0xFF] ^ t[1][(two >> 16) & 0xFF] ^ t[0][two >> 24];
    }
    for (; length; ++bytes, --length)
        crc = t[0][(crc ^ *bytes) & 0xFF] ^ (crc >> 8);
    return crc;
}

// x times the constant pair (low quadword by the low one, high by the high one), plus the next data.
// In the bit-reflected domain that moves x forward by the distance the constants were made for.
__attribute__((target("pclmul,sse2"), always_inline)) inline __m128i Fold(__m128i x, __m128i constants, __m128i data)
{
    __m128i low = _mm_clmulepi64_si128(x, constants, 0x00);
    __m128i high = _mm_clmulepi64_si128(x, constants, 0x11);
    return _mm_xor_si128(_mm_xor_si128(low, high), data);
}

__attribute__((target("sse2"), always_inline)) inline __m128i Load(const uint8_t* p)
{
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
}

// Folds whole 16-byte pieces of at least 64 bytes with carry-less multiplication: four lanes 64 bytes
// apart while data lasts, then into one lane. The lane left over has the same remainder as the data it
// stands for, so the register is its CRC from zero; the caller goes on with the bytes after *consumed.
// Constants: bit-reflected x^(512+32), x^(512-32) mod P (fold by 64 bytes) and x^(128+32), x^(128-32)
// mod P (fold by 16 bytes), each shifted left by one for the reflected product.
__attribute__((target("pclmul,sse2"))) uint32_t UpdateCarrylessMultiply(uint32_t crc, const uint8_t* bytes,
                                                                        size_t length, size_t* consumed)
{
    const __m128i by64 = _mm_set_epi32(0x00000001, 0xc6e41596, 0x00000001, 0x54442bd4);
    const __m128i by16 = _mm_set_epi32(0x00000000, 0xccaa009e, 0x00000001, 0x751997d0);
    const uint8_t* start = bytes;
    __m128i x0 = _mm_xor_si128(Load(bytes), _mm_cvtsi32_si128(int(crc)));
    __m128i x1 = Load(bytes + 16);
    __m128i x2 = Load(bytes + 32);
    __m128i x3 = Load(bytes + 48);
    bytes += 64;
    length -= 64;
    for (; length >= 64; bytes += 64, length -= 64) {
        x0 = Fold(x0, by64, Load(bytes));
        x1 = Fold(x1, by64, Load(bytes + 16));
        x2 = Fold(x2, by64, Load(bytes + 32));
        x3 = Fold(x3, by64, Load(bytes + 48));
    }
    x0 = Fold(x0, by16, x1);
    x0 = Fold(x0, by16, x2);
    x0 = Fold(x0, by16, x3);
    for (; length >= 16; bytes += 16, length -= 16)
        x0 = Fold(x0, by16, Load(bytes));
    alignas(16) uint8_t lane[16];
    _mm_store_si128(reinterpret_cast<__m128i*>(lane), x0);
    *consumed = size_t(bytes - start);
    return UpdatePortable(0, lane, 16);
}

} // namespace

uint32_t Crc32(const void* data, size_t length)
{
    const uint8_t* bytes = static_cast<const uint8_t*>(data);
    uint32_t crc = 0xFFFFFFFFu;
    if (!bytes)
        return 0;
    if (length >= 64 && Crc32UsesCarrylessMultiply()) {
        size_t consumed = 0;
        crc = UpdateCarrylessMultiply(crc, bytes, length, &consumed);
        bytes += consumed;
        length -= consumed;
    }
    return UpdatePortable(crc, bytes, length) ^ 0xFFFFFFFFu;
}
