// Each channel is (kL x Y + chroma term) >> 10, clamped to 0..255, with the chroma term
// kRE x E, kGD x D + kGE x E or kBD x D plus 512 - kL x kYBase (rounding and the luma offset). The
// sums reach about 20 bits, so they are made in 32-bit lanes: pmaddwd multiplies (D, E) pairs and
// (Y, 0) pairs, and the saturating packs clamp as the plain loops' table does. The chroma terms are
// computed once per chroma sample for both rows. A step takes sixteen pixels; the pixels after the
// last whole step go through the plain loops.
#include "imaging/convert/YuvToBgrRows.h"

#include <immintrin.h>

#include <cstring>
#include <type_traits>

#include "imaging/convert/YCbCrCoefficients.h"

namespace {

// (D, E) coefficients as the 16-bit pairs pmaddwd multiplies.
constexpr int32_t Pair(int32_t d, int32_t e)
{
    return int32_t((uint32_t(uint16_t(e)) << 16) | uint16_t(d));
}

template <class Range>
constexpr int32_t kBias = 512 - Range::kL* Range::kYBase;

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

// Chroma terms of sixteen pixels per channel: pixels 0-7 and 8-15.
struct WideTerms {
    __m256i r[2], g[2], b[2];
};

template <class Range>
inline void MakeWideTerms(const uint8_t* cb, const uint8_t* cr, WideTerms& t)
{
    __m256i cbWords = _mm256_cvtepu8_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(cb)));
    __m256i crWords = _mm256_cvtepu8_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(cr)));
    // (D, E) of samples 0-7 in sample order.
    __m256i de = _mm256_sub_epi16(_mm256_or_si256(cbWords, _mm256_slli_epi32(crWords, 16)), _mm256_set1_epi16(128));
    const __m256i bias = _mm256_set1_epi32(kBias<Range>);
    __m256i r = _mm256_add_epi32(_mm256_madd_epi16(de, _mm256_set1_epi32(Pair(0, Range::kRE))), bias);
    __m256i g = _mm256_add_epi32(_mm256_madd_epi16(de, _mm256_set1_epi32(Pair(Range::kGD, Range::kGE))), bias);
    __m256i b = _mm256_add_epi32(_mm256_madd_epi16(de, _mm256_set1_epi32(Pair(Range::kBD, 0))), bias);
    const __m256i first = _mm256_setr_epi32(0, 0, 1, 1, 2, 2, 3, 3);
    const __m256i second = _mm256_setr_epi32(4, 4, 5, 5, 6, 6, 7, 7);
    t.r[0] = _mm256_permutevar8x32_epi32(r, first);
    t.r[1] = _mm256_permutevar8x32_epi32(r, second);
    t.g[0] = _mm256_permutevar8x32_epi32(g, first);
    t.g[1] = _mm256_permutevar8x32_epi32(g, second);
    t.b[0] = _mm256_permutevar8x32_epi32(b, first);
    t.b[1] = _mm256_permutevar8x32_epi32(b, second);
}

// Sixteen channel values as 16-bit lanes in the order of the 128-bit halves' packs: pixels 0-3,
// 8-11 | 4-7, 12-15.
inline __m256i WideChannel(__m256i luma0, __m256i luma1, const __m256i (&term)[2])
{
    __m256i v0 = _mm256_srai_epi32(_mm256_add_epi32(luma0, term[0]), 10);
    __m256i v1 = _mm256_srai_epi32(_mm256_add_epi32(luma1, term[1]), 10);
    return _mm256_packs_epi32(v0, v1);
}

// Stream: non-temporal stores to a 16-byte aligned destination, which bypass the cache.
template <bool Stream>
inline void Store16(uint8_t* dst, __m128i v)
{
    if (Stream)
        _mm_stream_si128(reinterpret_cast<__m128i*>(dst), v);
    else
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst), v);
}

template <class Range, bool Stream>
inline void StoreSixteenWide(const uint8_t* y, const WideTerms& t, uint8_t* dst)
{
    const __m256i kl = _mm256_set1_epi32(Pair(Range::kL, 0));
    __m256i luma0 = _mm256_madd_epi16(_mm256_cvtepu8_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(y))), kl);
    __m256i luma1 =
            _mm256_madd_epi16(_mm256_cvtepu8_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(y + 8))), kl);
    __m256i b = WideChannel(luma0, luma1, t.b);
    __m256i g = WideChannel(luma0, luma1, t.g);
    __m256i r = WideChannel(luma0, luma1, t.r);
    // Per half, as dwords of four bytes: B 0-3, B 8-11, G 0-3, G 8-11 (second half: 4-7, 12-15).
    __m256i bg = _mm256_shuffle_epi32(_mm256_packus_epi16(b, g), _MM_SHUFFLE(3, 1, 2, 0));
    __m256i rr = _mm256_packus_epi16(r, r); // R 0-3, R 8-11, R 0-3, R 8-11
    // B, G and R of four pixels in one half: pixels 0-3 | 4-7, then 8-11 | 12-15.
    __m256i first = _mm256_unpacklo_epi64(bg, rr);
    __m256i second = _mm256_unpackhi_epi64(bg, _mm256_shuffle_epi32(rr, _MM_SHUFFLE(1, 1, 1, 1)));
    const __m256i order = _mm256_setr_epi8(0, 4, 8, 1, 5, 9, 2, 6, 10, 3, 7, 11, -1, -1, -1, -1, 0, 4, 8, 1, 5, 9, 2, 6,
                                           10, 3, 7, 11, -1, -1, -1, -1);
    first = _mm256_shuffle_epi8(first, order);
    second = _mm256_shuffle_epi8(second, order);
    // Twelve bytes per four pixels, the four bytes above each twelve zero: joined into three whole
    // sixteen-byte stores of the 48 bytes.
    __m128i p0 = _mm256_castsi256_si128(first), p1 = _mm256_extracti128_si256(first, 1);
    __m128i p2 = _mm256_castsi256_si128(second), p3 = _mm256_extracti128_si256(second, 1);
    Store16<Stream>(dst, _mm_or_si128(p0, _mm_slli_si128(p1, 12)));
    Store16<Stream>(dst + 16, _mm_or_si128(_mm_srli_si128(p1, 4), _mm_slli_si128(p2, 8)));
    Store16<Stream>(dst + 32, _mm_or_si128(_mm_srli_si128(p2, 8), _mm_slli_si128(p3, 4)));
}

template <class Range, bool Stream = false>
void WideRows(const uint8_t* y0, const uint8_t* y1, const uint8_t* cb, const uint8_t* cr, int32_t width, uint8_t* dst0,
              uint8_t* dst1)
{
    if (Stream && ((uintptr_t(dst0) | uintptr_t(dst1)) & 15))
        return WideRows<Range, false>(y0, y1, cb, cr, width, dst0, dst1);
    if (!dst1)
        y1 = nullptr;
    int32_t x = 0;
    for (; x + 16 <= width; x += 16) {
        WideTerms t;
        MakeWideTerms<Range>(cb + x / 2, cr + x / 2, t);
        StoreSixteenWide<Range, Stream>(y0 + x, t, dst0 + 3 * intptr_t(x));
        if (y1)
            StoreSixteenWide<Range, Stream>(y1 + x, t, dst1 + 3 * intptr_t(x));
    }

    PlainTail<Range>(y0, y1, cb, cr, x, width, dst0, dst1);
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
