// Each channel is (kL x Y + chroma term) >> 10, clamped to 0..255, with the chroma term
// kRE x E, kGD x D + kGE x E or kBD x D plus 512 - kL x kYBase (rounding and the luma offset). The
// sums reach about 20 bits: the SSE2 rows make them in 32-bit lanes (pmaddwd multiplies (D, E) pairs
// and (Y, 0) pairs, and the saturating packs clamp as the plain loops' table does), sixteen pixels a
// step; the AVX2 rows in 16-bit lanes with saturating sums, 32 pixels a step (see below). The chroma
// terms are computed once per chroma sample for both rows.
#include "imaging/convert/YuvToBgrRows.h"

#include <immintrin.h>

#include <cstring>
#include <type_traits>

#include "imaging/convert/YCbCrCoefficients.h"
#include "imaging/convert/YuvAvx2Rows.h"
#include "imaging/convert/YuvWideChannels.h"

namespace {

using namespace yuv_wide_channels;

// The pixels from x on through the plain loops; x is even.
template <class Range>
inline void PlainTail(const uint8_t* y0, const uint8_t* y1, const uint8_t* cb, const uint8_t* cr, int32_t x,
                      int32_t width, uint8_t* dst0, uint8_t* dst1)
{
    if (x >= width)
        return;
    static const Yuv420DecodeRows plain = GetPlainYuv420DecodeRows(1, std::is_same_v<Range, FullRange>);
    plain(y0 + x, y1 ? y1 + x : nullptr, cb + x / 2, cr + x / 2, width - x, dst0 + 3 * intptr_t(x),
          y1 ? dst1 + 3 * intptr_t(x) : nullptr);
}

#pragma GCC push_options
#pragma GCC target("sse2")
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wpsabi"

using yuv_avx2_rows::PrefetchSources;
using yuv_avx2_rows::Store32;
using yuv_avx2_rows::TouchNextPage;

// Chroma terms of sixteen pixels (eight samples, each repeated) per channel, pixels 0-3 to 12-15.
struct NarrowTerms {
    __m128i r[4], g[4], b[4];
};

template <class Range>
inline void MakeNarrowTerms(const uint8_t* cb, const uint8_t* cr, NarrowTerms& t)
{
    const __m128i zero = _mm_setzero_si128();
    const __m128i half = _mm_set1_epi16(128);
    __m128i d = _mm_sub_epi16(_mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(cb)), zero), half);
    __m128i e = _mm_sub_epi16(_mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(cr)), zero), half);
    const __m128i bias = _mm_set1_epi32(kBias<Range>);
    const __m128i kr = _mm_set1_epi32(Pair(0, Range::kRE));
    const __m128i kg = _mm_set1_epi32(Pair(Range::kGD, Range::kGE));
    const __m128i kb = _mm_set1_epi32(Pair(Range::kBD, 0));
    for (int h = 0; h < 2; ++h) {
        __m128i de = h == 0 ? _mm_unpacklo_epi16(d, e) : _mm_unpackhi_epi16(d, e); // samples 4h to 4h + 3
        __m128i r = _mm_add_epi32(_mm_madd_epi16(de, kr), bias);
        __m128i g = _mm_add_epi32(_mm_madd_epi16(de, kg), bias);
        __m128i b = _mm_add_epi32(_mm_madd_epi16(de, kb), bias);
        t.r[2 * h] = _mm_unpacklo_epi32(r, r);
        t.r[2 * h + 1] = _mm_unpackhi_epi32(r, r);
        t.g[2 * h] = _mm_unpacklo_epi32(g, g);
        t.g[2 * h + 1] = _mm_unpackhi_epi32(g, g);
        t.b[2 * h] = _mm_unpacklo_epi32(b, b);
        t.b[2 * h + 1] = _mm_unpackhi_epi32(b, b);
    }
}

// Sixteen channel values as bytes: (luma + term) >> 10, saturated.
inline __m128i NarrowChannel(const __m128i (&luma)[4], const __m128i (&term)[4])
{
    __m128i v0 = _mm_srai_epi32(_mm_add_epi32(luma[0], term[0]), 10);
    __m128i v1 = _mm_srai_epi32(_mm_add_epi32(luma[1], term[1]), 10);
    __m128i v2 = _mm_srai_epi32(_mm_add_epi32(luma[2], term[2]), 10);
    __m128i v3 = _mm_srai_epi32(_mm_add_epi32(luma[3], term[3]), 10);
    return _mm_packus_epi16(_mm_packs_epi32(v0, v1), _mm_packs_epi32(v2, v3));
}

template <class Range>
inline void StoreSixteenNarrow(const uint8_t* y, const NarrowTerms& t, uint8_t* dst)
{
    const __m128i zero = _mm_setzero_si128();
    const __m128i kl = _mm_set1_epi32(Pair(Range::kL, 0));
    __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(y));
    __m128i low = _mm_unpacklo_epi8(bytes, zero), high = _mm_unpackhi_epi8(bytes, zero);
    const __m128i luma[4] = {
            _mm_madd_epi16(_mm_unpacklo_epi16(low, zero), kl), _mm_madd_epi16(_mm_unpackhi_epi16(low, zero), kl),
            _mm_madd_epi16(_mm_unpacklo_epi16(high, zero), kl), _mm_madd_epi16(_mm_unpackhi_epi16(high, zero), kl)};
    __m128i b = NarrowChannel(luma, t.b);
    __m128i g = NarrowChannel(luma, t.g);
    __m128i r = NarrowChannel(luma, t.r);
    // Pixels as 0,R,G,B dwords, four to a register.
    __m128i bgLow = _mm_unpacklo_epi8(b, g), bgHigh = _mm_unpackhi_epi8(b, g);
    __m128i rLow = _mm_unpacklo_epi8(r, zero), rHigh = _mm_unpackhi_epi8(r, zero);
    const __m128i quads[4] = {_mm_unpacklo_epi16(bgLow, rLow), _mm_unpackhi_epi16(bgLow, rLow),
                              _mm_unpacklo_epi16(bgHigh, rHigh), _mm_unpackhi_epi16(bgHigh, rHigh)};
    // Each 64-bit half packed to six bytes (its second pixel moved down one byte), then stored
    // eight bytes at a time: the two zero bytes past each six are overwritten by the next store.
    const __m128i firstPixel = _mm_set1_epi64x(0x0000000000FFFFFFll);
    const __m128i secondPixel = _mm_set1_epi64x(0x0000FFFFFF000000ll);
    for (int q = 0; q < 4; ++q) {
        __m128i packed = _mm_or_si128(_mm_and_si128(quads[q], firstPixel),
                                      _mm_and_si128(_mm_srli_epi64(quads[q], 8), secondPixel));
        uint8_t* to = dst + 12 * q;
        _mm_storel_epi64(reinterpret_cast<__m128i*>(to), packed);
        __m128i upper = _mm_srli_si128(packed, 8);
        if (q < 3) {
            _mm_storel_epi64(reinterpret_cast<__m128i*>(to + 6), upper);
        } else {
            // The last six bytes exactly: nothing is written past the sixteen pixels.
            int32_t four = _mm_cvtsi128_si32(upper);
            uint16_t two = uint16_t(_mm_extract_epi16(upper, 2));
            std::memcpy(to + 6, &four, 4);
            std::memcpy(to + 10, &two, 2);
        }
    }
}

template <class Range>
void NarrowRows(const uint8_t* y0, const uint8_t* y1, const uint8_t* cb, const uint8_t* cr, int32_t width,
                uint8_t* dst0, uint8_t* dst1)
{
    if (!dst1)
        y1 = nullptr;
    int32_t x = 0;
    for (; x + 16 <= width; x += 16) {
        NarrowTerms t;
        MakeNarrowTerms<Range>(cb + x / 2, cr + x / 2, t);
        StoreSixteenNarrow<Range>(y0 + x, t, dst0 + 3 * intptr_t(x));
        if (y1)
            StoreSixteenNarrow<Range>(y1 + x, t, dst1 + 3 * intptr_t(x));
    }
    PlainTail<Range>(y0, y1, cb, cr, x, width, dst0, dst1);
}

#pragma GCC diagnostic pop
#pragma GCC pop_options

#pragma GCC push_options
#pragma GCC target("avx2")
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wpsabi"

// Byte tables of the 24-bit packing, per 128-bit half of 16 pixels (48 bytes, three blocks of 16).
// Byte 3k + c of the half is channel c of pixel k; 3k + c falls at offset (3k + c) mod 16 of its
// block, and k -> 3k mod 16 is one-to-one, so one shuffle per channel places its sixteen bytes at
// their offsets in all three blocks at once: offset p takes pixel 11 (p - c) mod 16 (11 x 3 = 1 mod 16),
// found at byte k / 2 of the channel's half for an even pixel k and at 8 + k / 2 for an odd one.
// Each block then selects, byte by byte, the channel (16 block + p) mod 3.
struct PackTables {
    alignas(32) int8_t place[3][32];
    alignas(32) int8_t select[3][2][32]; // per block: take G, take R (high bit set)
};

constexpr PackTables MakePackTables()
{
    PackTables t{};
    for (int i = 0; i < 32; ++i) {
        const int p = i % 16;
        for (int c = 0; c < 3; ++c) {
            const int pixel = (11 * (p - c + 16)) % 16;
            t.place[c][i] = int8_t(pixel / 2 + (pixel % 2) * 8);
        }
        for (int block = 0; block < 3; ++block) {
            const int channel = (16 * block + p) % 3;
            t.select[block][0][i] = channel == 1 ? int8_t(-128) : 0;
            t.select[block][1][i] = channel == 2 ? int8_t(-128) : 0;
        }
    }
    return t;
}

constexpr PackTables kPack = MakePackTables();

__attribute__((always_inline)) inline __m256i Table(const int8_t (&bytes)[32])
{
    return _mm256_load_si256(reinterpret_cast<const __m256i*>(bytes));
}

// B, G and R of 32 pixels (pixels 0-15 | 16-31) as 96 bytes.
template <int Streaming>
__attribute__((always_inline)) inline void StoreWide24(__m256i b, __m256i g, __m256i r, uint8_t* dst)
{
    const __m256i sb = _mm256_shuffle_epi8(b, Table(kPack.place[0]));
    const __m256i sg = _mm256_shuffle_epi8(g, Table(kPack.place[1]));
    const __m256i sr = _mm256_shuffle_epi8(r, Table(kPack.place[2]));
    const __m256i block0 =
            _mm256_blendv_epi8(_mm256_blendv_epi8(sb, sg, Table(kPack.select[0][0])), sr, Table(kPack.select[0][1]));
    const __m256i block1 =
            _mm256_blendv_epi8(_mm256_blendv_epi8(sb, sg, Table(kPack.select[1][0])), sr, Table(kPack.select[1][1]));
    const __m256i block2 =
            _mm256_blendv_epi8(_mm256_blendv_epi8(sb, sg, Table(kPack.select[2][0])), sr, Table(kPack.select[2][1]));
    // Block k of each half: the first half's three blocks, then the second's.
    Store32<Streaming>(dst, _mm256_permute2x128_si256(block0, block1, 0x20));
    Store32<Streaming>(dst + 32, _mm256_blend_epi32(block2, block0, 0xF0));
    Store32<Streaming>(dst + 64, _mm256_permute2x128_si256(block1, block2, 0x31));
}

// 32 pixels from x of one row or two (Two), sharing the chroma terms.
template <class Range, bool Two, int Streaming>
__attribute__((always_inline)) inline void WideStep(const uint8_t* y0, const uint8_t* y1, const uint8_t* cb,
                                                    const uint8_t* cr, int32_t x, uint8_t* dst0, uint8_t* dst1)
{
    PrefetchSources<Two>(y0, y1, cb, cr, x);
    if (Streaming) {
        TouchNextPage<96>(dst0 + 3 * intptr_t(x));
        if (Two)
            TouchNextPage<96>(dst1 + 3 * intptr_t(x));
    }
    WideTerms t;
    MakeWideTerms<Range>(cb + x / 2, cr + x / 2, t);
    __m256i luma[2];
    LoadWideLuma<Range>(y0 + x, luma);
    StoreWide24<Streaming>(WideChannel(luma, t, 0), WideChannel(luma, t, 1), WideChannel(luma, t, 2),
                           dst0 + 3 * intptr_t(x));
    if (Two) {
        LoadWideLuma<Range>(y1 + x, luma);
        StoreWide24<Streaming>(WideChannel(luma, t, 0), WideChannel(luma, t, 1), WideChannel(luma, t, 2),
                               dst1 + 3 * intptr_t(x));
    }
}

// Whole steps, then the last 32 pixels again as one step ending at the row's end (or one pixel
// before it, for an odd width), which rewrites some bytes with their own values; any last pixel
// through the plain loops. Rows narrower than a step go through the SSE2 rows.
template <class Range, bool Two, int Streaming>
void WideRowsOf(const uint8_t* y0, const uint8_t* y1, const uint8_t* cb, const uint8_t* cr, int32_t width,
                uint8_t* dst0, uint8_t* dst1)
{
    int32_t x = 0;
    for (; x + 32 <= width; x += 32)
        WideStep<Range, Two, Streaming>(y0, y1, cb, cr, x, dst0, dst1);
    if (x == width)
        return;
    x = (width - 32) & ~1;
    WideStep<Range, Two, 0>(y0, y1, cb, cr, x, dst0, dst1);
    PlainTail<Range>(y0, y1, cb, cr, x + 32, width, dst0, dst1);
}

// One row or two.
template <class Range, int Streaming>
void WideRowsStoring(const uint8_t* y0, const uint8_t* y1, const uint8_t* cb, const uint8_t* cr, int32_t width,
                     uint8_t* dst0, uint8_t* dst1)
{
    if (y1)
        WideRowsOf<Range, true, Streaming>(y0, y1, cb, cr, width, dst0, dst1);
    else
        WideRowsOf<Range, false, Streaming>(y0, y1, cb, cr, width, dst0, dst1);
}

template <class Range, bool Stream = false>
void WideRows(const uint8_t* y0, const uint8_t* y1, const uint8_t* cb, const uint8_t* cr, int32_t width, uint8_t* dst0,
              uint8_t* dst1)
{
    if (!dst1)
        y1 = nullptr;
    if (width < 32)
        return NarrowRows<Range>(y0, y1, cb, cr, width, dst0, dst1);
    const uintptr_t alignment = uintptr_t(dst0) | (y1 ? uintptr_t(dst1) : 0);
    if (Stream && (alignment & 31) == 0)
        return WideRowsStoring<Range, 32>(y0, y1, cb, cr, width, dst0, dst1);
    if (Stream && (alignment & 15) == 0)
        return WideRowsStoring<Range, 16>(y0, y1, cb, cr, width, dst0, dst1);
    WideRowsStoring<Range, 0>(y0, y1, cb, cr, width, dst0, dst1);
}

#pragma GCC diagnostic pop
#pragma GCC pop_options

} // namespace

Yuv420DecodeRows GetYuvToBgrRows(bool fullRange, YuvRowPath path, bool streaming)
{
    switch (path) {
    case YuvRowPath::Avx2:
        if (streaming)
            return fullRange ? WideRows<FullRange, true> : WideRows<VideoRange, true>;
        return fullRange ? WideRows<FullRange> : WideRows<VideoRange>;
    case YuvRowPath::Sse2:
        return fullRange ? NarrowRows<FullRange> : NarrowRows<VideoRange>;
    default:
        return GetPlainYuv420DecodeRows(1, fullRange);
    }
}
