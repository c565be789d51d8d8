// The arithmetic of the 10-bit YCbCr decoders shared by the 4:2:0-to-RGB row kernels of every
// destination layout: (D, E) coefficient pairs for pmaddwd, and the AVX2 channels of 32 pixels in
// 16-bit lanes.
#pragma once

#include <immintrin.h>

#include <cstdint>

#include "imaging/convert/YCbCrCoefficients.h"

namespace yuv_wide_channels {

// (D, E) coefficients as the 16-bit pairs pmaddwd multiplies.
constexpr int32_t Pair(int32_t d, int32_t e)
{
    return int32_t((uint32_t(uint16_t(e)) << 16) | uint16_t(d));
}

template <class Range>
constexpr int32_t kBias = 512 - Range::kL* Range::kYBase;

#pragma GCC push_options
#pragma GCC target("avx2")
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wpsabi"

// The AVX2 rows take 32 pixels a step in 16-bit lanes. As kL is a multiple of 8, each channel
// (kL x Y + term) >> 10 equals (kL / 8 x Y + floor(term / 8)) >> 7, where kL / 8 x Y fits in an
// unsigned 16-bit lane. q = floor(term / 8) does not fit a signed lane, so it is kept as two unsigned
// lanes, max(q, 0) added with unsigned saturation and max(-q, 0) subtracted with it (one of the two
// is 0): a sum below 0 stops at 0 and one above 65,535 at 65,535, which give the clamped 0 and 255,
// and the byte pack clamps the rest.
// The luma vectors hold the even pixels and the odd pixels of 32 (0, 2 .. 14 | 16, 18 .. 30, and
// 1, 3 .. 15 | 17 .. 31), so each chroma term serves both vectors as it is, one sample per lane,
// and a channel's byte pack holds pixels 0-15 | 16-31, even ones first in each half.

// Per channel (B, G, R): max(q, 0) and max(-q, 0) of the term q of samples 0-7 | 8-15.
struct WideTerms {
    __m256i plus[3], minus[3];
};

// The terms of channel c, kD x D + kE x E + bias, from (Cb, Cr) pairs of samples 0-3 | 8-11 and
// 4-7 | 12-15: the multiplies take the samples as they are, and the bias takes -128 kD - 128 kE.
template <class Range>
__attribute__((always_inline)) inline void MakeWideChannelTerms(const __m256i (&pairs)[2], int32_t kD, int32_t kE,
                                                                int c, WideTerms& t)
{
    const __m256i bias = _mm256_set1_epi32(kBias<Range> - 128 * (kD + kE));
    const __m256i k = _mm256_set1_epi32(Pair(kD, kE));
    __m256i q0 = _mm256_srai_epi32(_mm256_add_epi32(_mm256_madd_epi16(pairs[0], k), bias), 3);
    __m256i q1 = _mm256_srai_epi32(_mm256_add_epi32(_mm256_madd_epi16(pairs[1], k), bias), 3);
    // The unsigned packs keep one sign each.
    const __m256i zero = _mm256_setzero_si256();
    t.plus[c] = _mm256_packus_epi32(q0, q1);
    t.minus[c] = _mm256_packus_epi32(_mm256_sub_epi32(zero, q0), _mm256_sub_epi32(zero, q1));
}

template <class Range>
__attribute__((always_inline)) inline void MakeWideTerms(const uint8_t* cb, const uint8_t* cr, WideTerms& t)
{
    // Cb and Cr of samples 0-7 | 8-15, then as pairs of samples 0-3 | 8-11 and 4-7 | 12-15.
    __m256i blue = _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(cb)));
    __m256i red = _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(cr)));
    const __m256i pairs[2] = {_mm256_unpacklo_epi16(blue, red), _mm256_unpackhi_epi16(blue, red)};
    MakeWideChannelTerms<Range>(pairs, Range::kBD, 0, 0, t);
    MakeWideChannelTerms<Range>(pairs, Range::kGD, Range::kGE, 1, t);
    MakeWideChannelTerms<Range>(pairs, 0, Range::kRE, 2, t);
}

// kL / 8 x Y of 32 pixels: even pixels, odd pixels.
template <class Range>
__attribute__((always_inline)) inline void LoadWideLuma(const uint8_t* y, __m256i (&luma)[2])
{
    const __m256i bytes = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(y));
    luma[0] = _mm256_and_si256(bytes, _mm256_set1_epi16(0xFF));
    luma[1] = _mm256_srli_epi16(bytes, 8);
    static_assert(Range::kL % 8 == 0, "the luma factor must be a multiple of 8");
    const __m256i factor = _mm256_set1_epi16(int16_t(Range::kL / 8));
    luma[0] = _mm256_mullo_epi16(luma[0], factor);
    luma[1] = _mm256_mullo_epi16(luma[1], factor);
}

// One channel of 32 pixels as bytes: pixels 0, 2 .. 14, 1, 3 .. 15 | the same from 16.
__attribute__((always_inline)) inline __m256i WideChannel(const __m256i (&luma)[2], const WideTerms& t, int c)
{
    __m256i v0 = _mm256_subs_epu16(_mm256_adds_epu16(luma[0], t.plus[c]), t.minus[c]);
    __m256i v1 = _mm256_subs_epu16(_mm256_adds_epu16(luma[1], t.plus[c]), t.minus[c]);
    return _mm256_packus_epi16(_mm256_srli_epi16(v0, 7), _mm256_srli_epi16(v1, 7));
}

// One channel of 32 pixels as 16-bit lanes clamped to 0..255, as WideChannel's bytes before the
// pack: even pixels then odd pixels (0, 2 .. 14 | 16 .. 30 and 1, 3 .. 15 | 17 .. 31).
__attribute__((always_inline)) inline void WideChannelWords(const __m256i (&luma)[2], const WideTerms& t, int c,
                                                            __m256i (&words)[2])
{
    const __m256i top = _mm256_set1_epi16(255);
    for (int k = 0; k < 2; ++k) {
        __m256i v = _mm256_subs_epu16(_mm256_adds_epu16(luma[k], t.plus[c]), t.minus[c]);
        words[k] = _mm256_min_epu16(_mm256_srli_epi16(v, 7), top);
    }
}

#pragma GCC diagnostic pop
#pragma GCC pop_options

} // namespace yuv_wide_channels
