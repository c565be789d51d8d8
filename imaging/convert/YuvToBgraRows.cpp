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

// Eight chroma bytes, each repeated for the two pixels it serves, as sixteen signed lanes minus 128
// in pixel order.
inline __m256i LoadChromaPairs16(const uint8_t* p)
{
    __m128i bytes = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p));
    __m256i doubled = _mm256_cvtepu8_epi16(_mm_unpacklo_epi8(bytes, bytes));
    return _mm256_sub_epi16(doubled, _mm256_set1_epi16(128));
}

struct WideTerms {
    __m256i r, g, b;
};

template <bool Stream>
inline void Store32(uint8_t* dst, __m256i v)
{
    if (Stream) {
        _mm_stream_si128(reinterpret_cast<__m128i*>(dst), _mm256_castsi256_si128(v));
        _mm_stream_si128(reinterpret_cast<__m128i*>(dst + 16), _mm256_extracti128_si256(v, 1));
    } else {
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst), v);
    }
}

template <bool Full, bool Stream>
inline void StoreSixteen(const uint8_t* y, const WideTerms& t, uint8_t* dst)
{
    __m256i luma = _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(y)));
    if (Full)
        luma = _mm256_slli_epi16(luma, 5);
    else
        luma = _mm256_mullo_epi16(_mm256_sub_epi16(luma, _mm256_set1_epi16(16)), _mm256_set1_epi16(37));
    __m256i b = _mm256_srai_epi16(_mm256_add_epi16(luma, t.b), 5);
    __m256i g = _mm256_srai_epi16(_mm256_add_epi16(luma, t.g), 5);
    __m256i r = _mm256_srai_epi16(_mm256_add_epi16(luma, t.r), 5);
    // Per 128-bit half (pixels 0-7, then 8-15): B and R bytes, G and 255 bytes; interleaved into
    // B,G and R,A pairs, then into pixels.
    __m256i br = _mm256_packus_epi16(b, r);
    __m256i ga = _mm256_packus_epi16(g, _mm256_set1_epi16(255));
    __m256i bg = _mm256_unpacklo_epi8(br, ga);
    __m256i ra = _mm256_unpackhi_epi8(br, ga);
    __m256i low = _mm256_unpacklo_epi16(bg, ra);  // pixels 0-3 | 8-11
    __m256i high = _mm256_unpackhi_epi16(bg, ra); // pixels 4-7 | 12-15
    Store32<Stream>(dst, _mm256_permute2x128_si256(low, high, 0x20));
    Store32<Stream>(dst + 32, _mm256_permute2x128_si256(low, high, 0x31));
}

template <bool Full, bool Stream = false>
void WideRows(const uint8_t* y0, const uint8_t* y1, const uint8_t* cb, const uint8_t* cr, int32_t width, uint8_t* dst0,
              uint8_t* dst1)
{
    if (Stream && ((uintptr_t(dst0) | uintptr_t(dst1)) & 15))
        return WideRows<Full, false>(y0, y1, cb, cr, width, dst0, dst1);
    EnsureYuvClampTable();
    const bool pair = y1 && dst1;
    int32_t x = 0;
    for (; x + 16 <= width; x += 16) {
        __m256i d = LoadChromaPairs16(cb + x / 2);
        __m256i e = LoadChromaPairs16(cr + x / 2);
        WideTerms t;
        if (Full) {
            t.r = _mm256_mullo_epi16(e, _mm256_set1_epi16(45));
            t.g = _mm256_add_epi16(_mm256_mullo_epi16(d, _mm256_set1_epi16(-11)),
                                   _mm256_mullo_epi16(e, _mm256_set1_epi16(-23)));
            t.b = _mm256_mullo_epi16(d, _mm256_set1_epi16(57));
        } else {
            const __m256i rounding = _mm256_set1_epi16(16);
            t.r = _mm256_add_epi16(_mm256_mullo_epi16(e, _mm256_set1_epi16(51)), rounding);
            t.g = _mm256_add_epi16(_mm256_add_epi16(_mm256_mullo_epi16(d, _mm256_set1_epi16(-13)),
                                                    _mm256_mullo_epi16(e, _mm256_set1_epi16(-26))),
                                   rounding);
            t.b = _mm256_add_epi16(_mm256_mullo_epi16(d, _mm256_set1_epi16(65)), rounding);
        }
        StoreSixteen<Full, Stream>(y0 + x, t, dst0 + 4 * intptr_t(x));
        if (pair)
            StoreSixteen<Full, Stream>(y1 + x, t, dst1 + 4 * intptr_t(x));
    }
    PlainPixels<Full>(y0, cb, cr, x, width, dst0);
    if (pair)
        PlainPixels<Full>(y1, cb, cr, x, width, dst1);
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
