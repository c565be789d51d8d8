// Planar 4:2:0 to B,G,R,A with five fractional bits:
//   video range: R = (37(Y - 16) + 51 E + 16) >> 5, G = (37(Y - 16) - 13 D - 26 E + 16) >> 5,
//                B = (37(Y - 16) + 65 D + 16) >> 5
//   full range:  R = (32 Y + 45 E) >> 5, G = (32 Y - 11 D - 23 E) >> 5, B = (32 Y + 57 D) >> 5
// with D = Cb - 128, E = Cr - 128, each result clamped to 0..255. Every intermediate fits in a
// signed 16-bit lane, so the vector kernels compute the same values with saturating packs.
#include "imaging/convert/YuvToBgraRows.h"

#include <immintrin.h>

#include <cstring>

#include "imaging/convert/YuvClampTable.h"
#include "imaging/convert/YuvAvx2Rows.h"

namespace {

struct RowChromaTerms {
    int32_t r, g, b;
};

template <bool Full>
inline RowChromaTerms TermsOf(int32_t cb, int32_t cr)
{
    int32_t d = cb - 128, e = cr - 128;
    if (Full)
        return {45 * e, -11 * d - 23 * e, 57 * d};
    return {51 * e + 16, -13 * d - 26 * e + 16, 65 * d + 16};
}

template <bool Full>
inline void WritePixel(uint8_t y, const RowChromaTerms& t, uint8_t* dst)
{
    const uint8_t* clamp = YuvClampTable + kYuvClampTableOffset;
    int32_t luma = Full ? 32 * int32_t(y) : 37 * (int32_t(y) - 16);
    dst[0] = clamp[(luma + t.b) >> 5];
    dst[1] = clamp[(luma + t.g) >> 5];
    dst[2] = clamp[(luma + t.r) >> 5];
    dst[3] = 255;
}

// Pixels x to width - 1 of one row; x is even, so each chroma sample serves a pair.
template <bool Full>
inline void PlainPixels(const uint8_t* y, const uint8_t* cb, const uint8_t* cr, int32_t x, int32_t width, uint8_t* dst)
{
    for (; x < width; x += 2) {
        RowChromaTerms t = TermsOf<Full>(cb[x / 2], cr[x / 2]);
        WritePixel<Full>(y[x], t, dst + 4 * intptr_t(x));
        if (x + 1 < width)
            WritePixel<Full>(y[x + 1], t, dst + 4 * intptr_t(x + 1));
    }
}

template <bool Full>
void PlainRows(const uint8_t* y0, const uint8_t* y1, const uint8_t* cb, const uint8_t* cr, int32_t width, uint8_t* dst0,
               uint8_t* dst1)
{
    PlainPixels<Full>(y0, cb, cr, 0, width, dst0);
    if (y1 && dst1)
        PlainPixels<Full>(y1, cb, cr, 0, width, dst1);
}

#pragma GCC push_options
#pragma GCC target("sse2")
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wpsabi"

using yuv_avx2_rows::PrefetchSources;
using yuv_avx2_rows::Store32;
using yuv_avx2_rows::TouchNextPage;

// Four chroma bytes, each repeated for the two pixels it serves, as eight signed lanes minus 128.
inline __m128i LoadChromaPairs(const uint8_t* p)
{
    int32_t four;
    std::memcpy(&four, p, 4);
    __m128i bytes = _mm_cvtsi32_si128(four);
    __m128i doubled = _mm_unpacklo_epi8(bytes, bytes);
    return _mm_sub_epi16(_mm_unpacklo_epi8(doubled, _mm_setzero_si128()), _mm_set1_epi16(128));
}

struct VectorTerms {
    __m128i r, g, b;
};

// Stream: non-temporal stores to a 16-byte aligned destination, which bypass the cache.
template <bool Stream>
inline void Store16(uint8_t* dst, __m128i v)
{
    if (Stream)
        _mm_stream_si128(reinterpret_cast<__m128i*>(dst), v);
    else
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst), v);
}

template <bool Full, bool Stream>
inline void StoreEight(const uint8_t* y, const VectorTerms& t, uint8_t* dst)
{
    __m128i luma = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(y)), _mm_setzero_si128());
    if (Full)
        luma = _mm_slli_epi16(luma, 5);
    else
        luma = _mm_mullo_epi16(_mm_sub_epi16(luma, _mm_set1_epi16(16)), _mm_set1_epi16(37));
    __m128i b = _mm_srai_epi16(_mm_add_epi16(luma, t.b), 5);
    __m128i g = _mm_srai_epi16(_mm_add_epi16(luma, t.g), 5);
    __m128i r = _mm_srai_epi16(_mm_add_epi16(luma, t.r), 5);
    b = _mm_packus_epi16(b, b);
    g = _mm_packus_epi16(g, g);
    r = _mm_packus_epi16(r, r);
    __m128i bg = _mm_unpacklo_epi8(b, g);
    __m128i ra = _mm_unpacklo_epi8(r, _mm_set1_epi8(char(0xFF)));
    Store16<Stream>(dst, _mm_unpacklo_epi16(bg, ra));
    Store16<Stream>(dst + 16, _mm_unpackhi_epi16(bg, ra));
}

template <bool Full, bool Stream = false>
void VectorRows(const uint8_t* y0, const uint8_t* y1, const uint8_t* cb, const uint8_t* cr, int32_t width,
                uint8_t* dst0, uint8_t* dst1)
{
    if (Stream && ((uintptr_t(dst0) | uintptr_t(dst1)) & 15))
        return VectorRows<Full, false>(y0, y1, cb, cr, width, dst0, dst1);
    EnsureYuvClampTable();
    const bool pair = y1 && dst1;
    int32_t x = 0;
    for (; x + 8 <= width; x += 8) {
        __m128i d = LoadChromaPairs(cb + x / 2);
        __m128i e = LoadChromaPairs(cr + x / 2);
        VectorTerms t;
        if (Full) {
            t.r = _mm_mullo_epi16(e, _mm_set1_epi16(45));
            t.g = _mm_add_epi16(_mm_mullo_epi16(d, _mm_set1_epi16(-11)), _mm_mullo_epi16(e, _mm_set1_epi16(-23)));
            t.b = _mm_mullo_epi16(d, _mm_set1_epi16(57));
        } else {
            const __m128i rounding = _mm_set1_epi16(16);
            t.r = _mm_add_epi16(_mm_mullo_epi16(e, _mm_set1_epi16(51)), rounding);
            t.g = _mm_add_epi16(
                    _mm_add_epi16(_mm_mullo_epi16(d, _mm_set1_epi16(-13)), _mm_mullo_epi16(e, _mm_set1_epi16(-26))),
                    rounding);
            t.b = _mm_add_epi16(_mm_mullo_epi16(d, _mm_set1_epi16(65)), rounding);
        }
        StoreEight<Full, Stream>(y0 + x, t, dst0 + 4 * intptr_t(x));
        if (pair)
            StoreEight<Full, Stream>(y1 + x, t, dst1 + 4 * intptr_t(x));
    }
    PlainPixels<Full>(y0, cb, cr, x, width, dst0);
    if (pair)
        PlainPixels<Full>(y1, cb, cr, x, width, dst1);
}

#pragma GCC diagnostic pop
#pragma GCC pop_options

#pragma GCC push_options
#pragma GCC target("avx2")
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wpsabi"

// The AVX2 rows take 32 pixels a step. The luma vectors hold pixels 0-7 | 16-23 and 8-15 | 24-31
// (the bytes of a 32-byte load unpacked within their halves), so that each channel's byte pack gives
// pixels 0-15 | 16-31. The video-range rounding 16 goes into the luma term: 37 (Y - 16) + 16 =
// 37 Y - 576.

// The compiler turns multiplications by small constants into shifts and adds, several instructions
// where one multiply does; a factor it cannot see keeps the multiply.
__attribute__((always_inline)) inline __m256i Factor(int16_t k)
{
    __m256i v = _mm256_set1_epi16(k);
    __asm__("" : "+x"(v));
    return v;
}

// Per channel (B, G, R) and luma vector: the chroma term of each pixel.
struct WideTerms {
    __m256i b[2], g[2], r[2];
};

template <bool Full>
__attribute__((always_inline)) inline void MakeWideTerms(const uint8_t* cb, const uint8_t* cr, WideTerms& t)
{
    // D and E of samples 0-7 | 8-15.
    const __m256i half = _mm256_set1_epi16(128);
    __m256i d = _mm256_sub_epi16(_mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(cb))), half);
    __m256i e = _mm256_sub_epi16(_mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(cr))), half);
    __m256i r = _mm256_mullo_epi16(e, Factor(Full ? 45 : 51));
    __m256i g = _mm256_add_epi16(_mm256_mullo_epi16(d, Factor(Full ? -11 : -13)),
                                 _mm256_mullo_epi16(e, Factor(Full ? -23 : -26)));
    __m256i b = _mm256_mullo_epi16(d, Factor(Full ? 57 : 65));
    // Each sample repeated for its two pixels: samples 0-3 | 8-11, then 4-7 | 12-15.
    t.b[0] = _mm256_unpacklo_epi16(b, b);
    t.b[1] = _mm256_unpackhi_epi16(b, b);
    t.g[0] = _mm256_unpacklo_epi16(g, g);
    t.g[1] = _mm256_unpackhi_epi16(g, g);
    t.r[0] = _mm256_unpacklo_epi16(r, r);
    t.r[1] = _mm256_unpackhi_epi16(r, r);
}

template <bool Full>
__attribute__((always_inline)) inline void LoadWideLuma(const uint8_t* y, __m256i (&luma)[2])
{
    const __m256i bytes = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(y));
    const __m256i zero = _mm256_setzero_si256();
    luma[0] = _mm256_unpacklo_epi8(bytes, zero);
    luma[1] = _mm256_unpackhi_epi8(bytes, zero);
    for (__m256i& l : luma) {
        if (Full)
            l = _mm256_slli_epi16(l, 5);
        else
            l = _mm256_add_epi16(_mm256_mullo_epi16(l, Factor(37)), _mm256_set1_epi16(-576));
    }
}

// One channel of 32 pixels as bytes, pixels 0-15 | 16-31.
__attribute__((always_inline)) inline __m256i WideChannel(const __m256i (&luma)[2], const __m256i (&term)[2])
{
    __m256i v0 = _mm256_srai_epi16(_mm256_add_epi16(luma[0], term[0]), 5);
    __m256i v1 = _mm256_srai_epi16(_mm256_add_epi16(luma[1], term[1]), 5);
    return _mm256_packus_epi16(v0, v1);
}

template <bool Full, int Streaming>
__attribute__((always_inline)) inline void StoreWide(const uint8_t* y, const WideTerms& t, uint8_t* dst)
{
    __m256i luma[2];
    LoadWideLuma<Full>(y, luma);
    const __m256i b = WideChannel(luma, t.b), g = WideChannel(luma, t.g), r = WideChannel(luma, t.r);
    const __m256i alpha = _mm256_set1_epi8(char(0xFF));
    // B,G and R,A pairs of pixels 0-7 | 16-23 and 8-15 | 24-31, then whole pixels, four per half.
    const __m256i bg0 = _mm256_unpacklo_epi8(b, g), bg1 = _mm256_unpackhi_epi8(b, g);
    const __m256i ra0 = _mm256_unpacklo_epi8(r, alpha), ra1 = _mm256_unpackhi_epi8(r, alpha);
    const __m256i p0 = _mm256_unpacklo_epi16(bg0, ra0); // pixels 0-3 | 16-19
    const __m256i p1 = _mm256_unpackhi_epi16(bg0, ra0); // 4-7 | 20-23
    const __m256i p2 = _mm256_unpacklo_epi16(bg1, ra1); // 8-11 | 24-27
    const __m256i p3 = _mm256_unpackhi_epi16(bg1, ra1); // 12-15 | 28-31
    Store32<Streaming>(dst, _mm256_permute2x128_si256(p0, p1, 0x20));
    Store32<Streaming>(dst + 32, _mm256_permute2x128_si256(p2, p3, 0x20));
    Store32<Streaming>(dst + 64, _mm256_permute2x128_si256(p0, p1, 0x31));
    Store32<Streaming>(dst + 96, _mm256_permute2x128_si256(p2, p3, 0x31));
}

// 32 pixels from x of one row or two (Two), sharing the chroma terms.
template <bool Full, bool Two, int Streaming>
__attribute__((always_inline)) inline void WideStep(const uint8_t* y0, const uint8_t* y1, const uint8_t* cb,
                                                    const uint8_t* cr, int32_t x, uint8_t* dst0, uint8_t* dst1)
{
    PrefetchSources<Two>(y0, y1, cb, cr, x);
    if (Streaming) {
        TouchNextPage<128>(dst0 + 4 * intptr_t(x));
        if (Two)
            TouchNextPage<128>(dst1 + 4 * intptr_t(x));
    }
    WideTerms t;
    MakeWideTerms<Full>(cb + x / 2, cr + x / 2, t);
    StoreWide<Full, Streaming>(y0 + x, t, dst0 + 4 * intptr_t(x));
    if (Two)
        StoreWide<Full, Streaming>(y1 + x, t, dst1 + 4 * intptr_t(x));
}

// Whole steps, then the last 32 pixels again as one step ending at the row's end (or one pixel
// before it, for an odd width), which rewrites some pixels with their own values; any last pixel
// through the plain loops.
template <bool Full, bool Two, int Streaming>
void WideRowsOf(const uint8_t* y0, const uint8_t* y1, const uint8_t* cb, const uint8_t* cr, int32_t width,
                uint8_t* dst0, uint8_t* dst1)
{
    int32_t x = 0;
    for (; x + 32 <= width; x += 32)
        WideStep<Full, Two, Streaming>(y0, y1, cb, cr, x, dst0, dst1);
    if (x == width)
        return;
    x = (width - 32) & ~1;
    WideStep<Full, Two, 0>(y0, y1, cb, cr, x, dst0, dst1);
    PlainPixels<Full>(y0, cb, cr, x + 32, width, dst0);
    if (Two)
        PlainPixels<Full>(y1, cb, cr, x + 32, width, dst1);
}

// One row or two.
template <bool Full, int Streaming>
void WideRowsStoring(const uint8_t* y0, const uint8_t* y1, const uint8_t* cb, const uint8_t* cr, int32_t width,
                     uint8_t* dst0, uint8_t* dst1)
{
    if (y1)
        WideRowsOf<Full, true, Streaming>(y0, y1, cb, cr, width, dst0, dst1);
    else
        WideRowsOf<Full, false, Streaming>(y0, y1, cb, cr, width, dst0, dst1);
}

// Rows narrower than a step go through the SSE2 rows.
template <bool Full, bool Stream = false>
void WideRows(const uint8_t* y0, const uint8_t* y1, const uint8_t* cb, const uint8_t* cr, int32_t width, uint8_t* dst0,
              uint8_t* dst1)
{
    if (width < 32)
        return VectorRows<Full>(y0, y1, cb, cr, width, dst0, dst1);
    EnsureYuvClampTable();
    if (!y1 || !dst1)
        y1 = nullptr;
    const uintptr_t alignment = uintptr_t(dst0) | (y1 ? uintptr_t(dst1) : 0);
    if (Stream && (alignment & 31) == 0)
        return WideRowsStoring<Full, 32>(y0, y1, cb, cr, width, dst0, dst1);
    if (Stream && (alignment & 15) == 0)
        return WideRowsStoring<Full, 16>(y0, y1, cb, cr, width, dst0, dst1);
    WideRowsStoring<Full, 0>(y0, y1, cb, cr, width, dst0, dst1);
}

#pragma GCC diagnostic pop
#pragma GCC pop_options

template <bool Full>
void PlainRowsWithTable(const uint8_t* y0, const uint8_t* y1, const uint8_t* cb, const uint8_t* cr, int32_t width,
                        uint8_t* dst0, uint8_t* dst1)
{
    EnsureYuvClampTable();
    PlainRows<Full>(y0, y1, cb, cr, width, dst0, dst1);
}

} // namespace

#pragma GCC push_options
#pragma GCC target("sse2")
void FinishStreamedYuvRows()
{
    _mm_sfence();
}
#pragma GCC pop_options

YuvToBgraRows GetYuvToBgraRows(bool fullRange, YuvRowPath path, bool streaming)
{
    switch (path) {
    case YuvRowPath::Avx2:
        if (streaming)
            return fullRange ? WideRows<true, true> : WideRows<false, true>;
        return fullRange ? WideRows<true> : WideRows<false>;
    case YuvRowPath::Sse2:
        if (streaming)
            return fullRange ? VectorRows<true, true> : VectorRows<false, true>;
        return fullRange ? VectorRows<true> : VectorRows<false>;
    default:
        return fullRange ? PlainRowsWithTable<true> : PlainRowsWithTable<false>;
    }
}
