// Each pixel's channels are spread by one byte shuffle into 16-bit lanes as (B, R) and (G, 0)
// pairs, so that pmaddwd forms the luma sum kYb B + kYr R + kYg G + kYRound in a 32-bit lane (the
// rounding rides on a G pair made (G, 1)). The chroma sums are linear in the channels, so the two
// rows' pairs are added first, each pixel's share of the sum is formed, and adjacent pixels' shares
// are added: the sums over each 2 x 2 block, exact, before the encoders' rounding and shift.
#include "imaging/convert/RgbToYuv420Rows.h"

#include <immintrin.h>

#include <type_traits>

#include "imaging/convert/YCbCrCoefficients.h"

namespace {

constexpr int32_t Pair(int32_t low, int32_t high)
{
    return int32_t((uint32_t(uint16_t(high)) << 16) | uint16_t(low));
}

#pragma GCC push_options
#pragma GCC target("avx2")
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wpsabi"

// Byte offsets of blue, green and red inside a pixel of the source format.
template <int S>
struct Layout {
    static constexpr int kSize = S == 1 || S == 6 ? 3 : 4;
    static constexpr int kBlue = S == 5 || S == 6 ? 2 : 0;
    static constexpr int kRed = 2 - kBlue;
};

// Shuffles of four pixels per 128-bit half into (B, R) and (G, 0) word pairs.
template <int S>
struct PairMasks {
    alignas(32) int8_t blueRed[32];
    alignas(32) int8_t green[32];
};

template <int S>
constexpr PairMasks<S> MakePairMasks()
{
    using L = Layout<S>;
    PairMasks<S> m{};
    for (int i = 0; i < 32; ++i) {
        const int pixel = (i % 16) / 4, byte = i % 4;
        const int base = L::kSize * pixel;
        m.blueRed[i] = byte == 0 ? int8_t(base + L::kBlue) : byte == 2 ? int8_t(base + L::kRed) : int8_t(-128);
        m.green[i] = byte == 0 ? int8_t(base + 1) : int8_t(-128);
    }
    return m;
}

template <int S>
constexpr PairMasks<S> kMasks = MakePairMasks<S>();

struct Pixels8 {
    __m256i blueRed, green; // pixels 0-3 | 4-7
};

template <int S>
__attribute__((always_inline)) inline Pixels8 LoadPixels8(const uint8_t* p)
{
    constexpr int kSize = Layout<S>::kSize;
    const __m256i bytes =
            _mm256_inserti128_si256(_mm256_castsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p))),
                                    _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 4 * kSize)), 1);
    return {_mm256_shuffle_epi8(bytes, _mm256_load_si256(reinterpret_cast<const __m256i*>(kMasks<S>.blueRed))),
            _mm256_shuffle_epi8(bytes, _mm256_load_si256(reinterpret_cast<const __m256i*>(kMasks<S>.green)))};
}

// Luma of eight pixels in 32-bit lanes, pixels 0-3 | 4-7.
template <class Range>
__attribute__((always_inline)) inline __m256i Luma8(const Pixels8& p)
{
    const __m256i greenOne = _mm256_or_si256(p.green, _mm256_set1_epi32(0x10000));
    const __m256i sum =
            _mm256_add_epi32(_mm256_madd_epi16(p.blueRed, _mm256_set1_epi32(Pair(Range::kYb, Range::kYr))),
                             _mm256_madd_epi16(greenOne, _mm256_set1_epi32(Pair(Range::kYg, Range::kYRound))));
    return _mm256_srli_epi32(sum, 10);
}

// Sixteen luma bytes from the lanes of pixels 0-7 and 8-15.
__attribute__((always_inline)) inline void StoreLuma16(__m256i a, __m256i b, uint8_t* y)
{
    const __m256i words = _mm256_packs_epi32(a, b); // 0-3, 8-11 | 4-7, 12-15
    const __m128i low = _mm256_castsi256_si128(words), high = _mm256_extracti128_si256(words, 1);
    const __m128i bytes = _mm_packus_epi16(_mm_unpacklo_epi64(low, high), _mm_unpackhi_epi64(low, high));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(y), bytes);
}

// One chroma channel of eight blocks from the two rows' summed pairs of pixels 0-7 (a) and 8-15
// (b): each pixel's share, adjacent shares added, then rounded, shifted and offset as the encoders
// do. Blocks 0, 1, 4, 5 | 2, 3, 6, 7.
// Shift: 2 for sums over 2 x 2 blocks, 1 for sums over pairs of pixels side by side.
template <int32_t kB, int32_t kG, int32_t kR, int Shift = 2>
__attribute__((always_inline)) inline __m256i Chroma8(const Pixels8& a, const Pixels8& b)
{
    const __m256i kBlueRed = _mm256_set1_epi32(Pair(kB, kR)), kGreen = _mm256_set1_epi32(Pair(kG, 0));
    const __m256i shareA = _mm256_add_epi32(_mm256_madd_epi16(a.blueRed, kBlueRed), _mm256_madd_epi16(a.green, kGreen));
    const __m256i shareB = _mm256_add_epi32(_mm256_madd_epi16(b.blueRed, kBlueRed), _mm256_madd_epi16(b.green, kGreen));
    const __m256i sums = _mm256_hadd_epi32(shareA, shareB);
    const __m256i shifted =
            _mm256_srai_epi32(_mm256_add_epi32(sums, _mm256_set1_epi32((1 << (9 + Shift)) - 1)), 10 + Shift);
    return _mm256_add_epi32(shifted, _mm256_set1_epi32(128));
}

__attribute__((always_inline)) inline Pixels8 AddRows(const Pixels8& p, const Pixels8& q)
{
    return {_mm256_add_epi16(p.blueRed, q.blueRed), _mm256_add_epi16(p.green, q.green)};
}

template <int S, class Range>
__attribute__((always_inline)) inline void Step16(const uint8_t* src0, const uint8_t* src1, uint8_t* y0, uint8_t* y1,
                                                  uint8_t* cb, uint8_t* cr)
{
    constexpr int kSize = Layout<S>::kSize;
    const Pixels8 a0 = LoadPixels8<S>(src0), b0 = LoadPixels8<S>(src0 + 8 * kSize);
    const Pixels8 a1 = LoadPixels8<S>(src1), b1 = LoadPixels8<S>(src1 + 8 * kSize);
    StoreLuma16(Luma8<Range>(a0), Luma8<Range>(b0), y0);
    StoreLuma16(Luma8<Range>(a1), Luma8<Range>(b1), y1);
    const Pixels8 a = AddRows(a0, a1), b = AddRows(b0, b1);
    const __m256i blue = Chroma8<Range::kCbB, Range::kCbG, Range::kCbR>(a, b);
    const __m256i red = Chroma8<Range::kCrB, Range::kCrG, Range::kCrR>(a, b);
    const __m256i words = _mm256_packs_epi32(blue, red); // Cb 0 1 4 5, Cr 0 1 4 5 | Cb 2 3 6 7, Cr 2 3 6 7
    const __m128i low = _mm256_castsi256_si128(words), high = _mm256_extracti128_si256(words, 1);
    const __m128i bytes = _mm_packus_epi16(_mm_unpacklo_epi32(low, high), _mm_unpackhi_epi32(low, high));
    _mm_storel_epi64(reinterpret_cast<__m128i*>(cb), bytes);
    _mm_storel_epi64(reinterpret_cast<__m128i*>(cr), _mm_srli_si128(bytes, 8));
}

// Row pairs in steps of 16 pixels while the loads (16 bytes from the fourth and twelfth pixel
// of a step) stay inside the rows; the rest, a last single row included, through the plain loops.
template <int S, bool Full>
void WideRows(const uint8_t* src0, const uint8_t* src1, int32_t width, uint8_t* y0, uint8_t* y1, uint8_t* cb,
              uint8_t* cr)
{
    using Range = std::conditional_t<Full, FullRange, VideoRange>;
    constexpr int kSize = Layout<S>::kSize;
    // 24-bit steps read four bytes past their 16 pixels.
    constexpr int32_t kReach = kSize == 3 ? 18 : 16;
    int32_t x = 0;
    if (src1) {
        for (; x + kReach <= width; x += 16)
            Step16<S, Range>(src0 + kSize * intptr_t(x), src1 + kSize * intptr_t(x), y0 + x, y1 + x, cb + x / 2,
                             cr + x / 2);
    }
    if (x < width) {
        static const Yuv420EncodeRows plain = GetPlainYuv420EncodeRows(S, Full);
        plain(src0 + kSize * intptr_t(x), src1 ? src1 + kSize * intptr_t(x) : nullptr, width - x, y0 + x,
              src1 ? y1 + x : nullptr, cb + x / 2, cr + x / 2);
    }
}

// Sixteen pixels of one row into eight packed groups (video range). The luma pairs and the chroma
// samples come out in the same order, groups 0, 1, 4, 5 | 2, 3, 6, 7, and each group's four bytes
// are put together in a 32-bit lane before the quarters are put back in order.
template <int S>
__attribute__((always_inline)) inline void Step16Packed(const uint8_t* src, uint8_t* dst)
{
    using Range = VideoRange;
    constexpr int kSize = Layout<S>::kSize;
    const Pixels8 a = LoadPixels8<S>(src), b = LoadPixels8<S>(src + 8 * kSize);
    const __m256i lumaPairs = _mm256_packs_epi32(Luma8<Range>(a), Luma8<Range>(b));
    const __m256i blue = Chroma8<Range::kCbB, Range::kCbG, Range::kCbR, 1>(a, b);
    const __m256i red = Chroma8<Range::kCrB, Range::kCrG, Range::kCrR, 1>(a, b);
    const __m256i groups =
            _mm256_or_si256(lumaPairs, _mm256_or_si256(_mm256_slli_epi32(blue, 8), _mm256_slli_epi32(red, 24)));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst), _mm256_permute4x64_epi64(groups, 0xD8));
}

// Steps of 16 pixels while the loads stay inside the row (see WideRows); the rest through the
// plain loop.
template <int S>
void WidePackedRow(const uint8_t* src, int32_t width, uint8_t* dst)
{
    constexpr int kSize = Layout<S>::kSize;
    constexpr int32_t kReach = kSize == 3 ? 18 : 16;
    int32_t x = 0;
    for (; x + kReach <= width; x += 16)
        Step16Packed<S>(src + kSize * intptr_t(x), dst + 2 * intptr_t(x));
    if (x < width) {
        static const Yuv422EncodeRow plain = GetPlainYuv422EncodeRow(S);
        plain(src + kSize * intptr_t(x), width - x, dst + 2 * intptr_t(x));
    }
}

#pragma GCC diagnostic pop
#pragma GCC pop_options

template <int S>
Yuv420EncodeRows WideRowsOf(bool fullRange)
{
    return fullRange ? WideRows<S, true> : WideRows<S, false>;
}

} // namespace

Yuv420EncodeRows GetRgbToYuv420Rows(int32_t srcFormat, bool fullRange, YuvRowPath path)
{
    if (path == YuvRowPath::Avx2) {
        switch (srcFormat) {
        case 0:
            return WideRowsOf<0>(fullRange);
        case 1:
            return WideRowsOf<1>(fullRange);
        case 5:
            return WideRowsOf<5>(fullRange);
        case 6:
            return WideRowsOf<6>(fullRange);
        default:
            break;
        }
    }
    return GetPlainYuv420EncodeRows(srcFormat, fullRange);
}

Yuv422EncodeRow GetRgbToYuv422Row(int32_t srcFormat, YuvRowPath path)
{
    if (path == YuvRowPath::Avx2) {
        switch (srcFormat) {
        case 0:
            return WidePackedRow<0>;
        case 1:
            return WidePackedRow<1>;
        case 5:
            return WidePackedRow<5>;
        case 6:
            return WidePackedRow<6>;
        default:
            break;
        }
    }
    return GetPlainYuv422EncodeRow(srcFormat);
}
