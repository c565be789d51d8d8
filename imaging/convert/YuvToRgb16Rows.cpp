// The SSE2 rows convert pieces of a row into 24-bit pixels in a buffer on the stack and pack those
// with the RGB row routine of the pair. The AVX2 rows pack the clamped channels of 32 pixels
// straight from their 16-bit lanes into words.
#include "imaging/convert/YuvToRgb16Rows.h"

#include <immintrin.h>

#include <algorithm>
#include <type_traits>

#include "imaging/convert/ConvertKernels.h"
#include "imaging/convert/YuvToBgrRows.h"
#include "imaging/convert/YuvWideChannels.h"

namespace {

using namespace yuv_wide_channels;

constexpr int32_t kPiecePixels = 256; // even, so every piece starts on a chroma sample

template <int D, bool Full>
void RowsThrough24(const uint8_t* y0, const uint8_t* y1, const uint8_t* cb, const uint8_t* cr, int32_t width,
                   uint8_t* dst0, uint8_t* dst1)
{
    if (!dst1)
        y1 = nullptr;
    const Yuv420DecodeRows rows = GetYuvToBgrRows(Full, YuvRowPath::Sse2);
    const RowConverter pack = GetRowConverter(1, D);
    uint8_t bgr0[3 * kPiecePixels], bgr1[3 * kPiecePixels];
    for (int32_t x = 0; x < width; x += kPiecePixels) {
        const int32_t n = std::min(kPiecePixels, width - x);
        rows(y0 + x, y1 ? y1 + x : nullptr, cb + x / 2, cr + x / 2, n, bgr0, y1 ? bgr1 : nullptr);
        pack(bgr0, n, dst0 + 2 * intptr_t(x));
        if (y1)
            pack(bgr1, n, dst1 + 2 * intptr_t(x));
    }
}

#pragma GCC push_options
#pragma GCC target("avx2")
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wpsabi"

// The words of one half (even or odd pixels) from its clamped B, G and R lanes.
template <int D>
__attribute__((always_inline)) inline __m256i PackHalf(__m256i b, __m256i g, __m256i r)
{
    const __m256i five = _mm256_set1_epi16(0xF8);
    __m256i w;
    if (D == 2) {
        w = _mm256_or_si256(_mm256_slli_epi16(_mm256_and_si256(r, five), 8),
                            _mm256_slli_epi16(_mm256_and_si256(g, _mm256_set1_epi16(0xFC)), 3));
    } else {
        w = _mm256_or_si256(_mm256_slli_epi16(_mm256_and_si256(r, five), 7),
                            _mm256_slli_epi16(_mm256_and_si256(g, five), 2));
    }
    w = _mm256_or_si256(w, _mm256_srli_epi16(b, 3));
    if (D == 3)
        w = _mm256_or_si256(w, _mm256_set1_epi16(int16_t(0x8000)));
    return w;
}

template <int D>
__attribute__((always_inline)) inline void StoreWords(uint8_t* dst, __m256i v)
{
    __m256i* to = reinterpret_cast<__m256i*>(dst);
    if (D == 4) {
        // Bit 15 belongs to the destination.
        const __m256i kept = _mm256_and_si256(_mm256_loadu_si256(to), _mm256_set1_epi16(int16_t(0x8000)));
        v = _mm256_or_si256(v, kept);
    }
    _mm256_storeu_si256(to, v);
}

template <int D, class Range>
__attribute__((always_inline)) inline void WideRow16(const uint8_t* y, const WideTerms& t, uint8_t* dst)
{
    __m256i luma[2], b[2], g[2], r[2];
    LoadWideLuma<Range>(y, luma);
    WideChannelWords(luma, t, 0, b);
    WideChannelWords(luma, t, 1, g);
    WideChannelWords(luma, t, 2, r);
    const __m256i even = PackHalf<D>(b[0], g[0], r[0]);
    const __m256i odd = PackHalf<D>(b[1], g[1], r[1]);
    // Pixels 0-7 | 16-23 and 8-15 | 24-31.
    const __m256i low = _mm256_unpacklo_epi16(even, odd), high = _mm256_unpackhi_epi16(even, odd);
    StoreWords<D>(dst, _mm256_permute2x128_si256(low, high, 0x20));
    StoreWords<D>(dst + 32, _mm256_permute2x128_si256(low, high, 0x31));
}

template <int D, class Range>
__attribute__((always_inline)) inline void WideStep16(const uint8_t* y0, const uint8_t* y1, const uint8_t* cb,
                                                      const uint8_t* cr, int32_t x, uint8_t* dst0, uint8_t* dst1)
{
    // The destination lines are fetched some steps ahead (format 4 reads its words for bit 15).
    constexpr intptr_t kAhead = 1024; // bytes
    _mm_prefetch(reinterpret_cast<const char*>(dst0 + 2 * intptr_t(x) + kAhead), _MM_HINT_T0);
    if (y1)
        _mm_prefetch(reinterpret_cast<const char*>(dst1 + 2 * intptr_t(x) + kAhead), _MM_HINT_T0);
    WideTerms t;
    MakeWideTerms<Range>(cb + x / 2, cr + x / 2, t);
    WideRow16<D, Range>(y0 + x, t, dst0 + 2 * intptr_t(x));
    if (y1)
        WideRow16<D, Range>(y1 + x, t, dst1 + 2 * intptr_t(x));
}

// Whole steps, then the last 32 pixels again as one step ending at the row's end (or one pixel
// before it, for an odd width), which rewrites some words with their own values (format 4 keeps
// the bit 15 it read before); any last pixel through the plain loops. Rows narrower than a step
// go through the SSE2 rows.
template <int D, bool Full>
void WideRows16(const uint8_t* y0, const uint8_t* y1, const uint8_t* cb, const uint8_t* cr, int32_t width,
                uint8_t* dst0, uint8_t* dst1)
{
    using Range = std::conditional_t<Full, FullRange, VideoRange>;
    if (!dst1)
        y1 = nullptr;
    if (width < 32)
        return RowsThrough24<D, Full>(y0, y1, cb, cr, width, dst0, dst1);
    int32_t x = 0;
    for (; x + 32 <= width; x += 32)
        WideStep16<D, Range>(y0, y1, cb, cr, x, dst0, dst1);
    if (x == width)
        return;
    x = (width - 32) & ~1;
    WideStep16<D, Range>(y0, y1, cb, cr, x, dst0, dst1);
    x += 32;
    if (x < width) {
        static const Yuv420DecodeRows plain = GetPlainYuv420DecodeRows(D, Full);
        plain(y0 + x, y1 ? y1 + x : nullptr, cb + x / 2, cr + x / 2, width - x, dst0 + 2 * intptr_t(x),
              y1 ? dst1 + 2 * intptr_t(x) : nullptr);
    }
}

#pragma GCC diagnostic pop
#pragma GCC pop_options

template <int D>
Yuv420DecodeRows RowsOf(bool fullRange, YuvRowPath path)
{
    switch (path) {
    case YuvRowPath::Avx2:
        return fullRange ? WideRows16<D, true> : WideRows16<D, false>;
    case YuvRowPath::Sse2:
        return fullRange ? RowsThrough24<D, true> : RowsThrough24<D, false>;
    default:
        return GetPlainYuv420DecodeRows(D, fullRange);
    }
}

} // namespace

Yuv420DecodeRows GetYuvToRgb16Rows(int32_t dstFormat, bool fullRange, YuvRowPath path)
{
    switch (dstFormat) {
    case 2:
        return RowsOf<2>(fullRange, path);
    case 3:
        return RowsOf<3>(fullRange, path);
    case 4:
        return RowsOf<4>(fullRange, path);
    default:
        return nullptr;
    }
}
