// The AVX-512 paths of the over and Multiply rows: sixteen pixels a step, the same arithmetic as the
// AVX2 paths in twice the lanes; the last pixels of a row go through the AVX2 paths.
#include "imaging/ops/CompositeRows.h"

// GCC's AVX-512 header starts some results from a self-initialised "undefined" vector, which an
// unoptimised build reports as maybe used uninitialised; every lane of those results is written.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#include <immintrin.h>

#pragma GCC push_options
#pragma GCC target("avx2,avx512f,avx512bw,avx512vl")

namespace {

// The alpha lanes of pixels unpacked to 16 bits: the fourth lane of every four.
constexpr __mmask32 kAlphaLanes = 0x88888888u;

// 16-bit lanes: x / 255 rounded down, exact for every x.
inline __m512i Div255x16(__m512i x)
{
    return _mm512_srli_epi16(_mm512_mulhi_epu16(x, _mm512_set1_epi16(short(0x8081))), 7);
}

inline __m512i AlphaSpread(__m512i pixels)
{
    return _mm512_shufflehi_epi16(_mm512_shufflelo_epi16(pixels, 0xFF), 0xFF);
}

// Eight pixels in 16-bit lanes (two in each 128-bit quarter): premultiplied over of the colour lanes
// and of the alpha lanes (left for the pack to clamp at 255).
inline __m512i PremultipliedHalf(__m512i s, __m512i d)
{
    const __m512i sa = AlphaSpread(s);
    const __m512i da = AlphaSpread(d);
    const __m512i colour = _mm512_sub_epi16(_mm512_add_epi16(s, d), _mm512_srli_epi16(_mm512_mullo_epi16(sa, d), 8));
    const __m512i alpha = _mm512_sub_epi16(_mm512_add_epi16(sa, da), Div255x16(_mm512_mullo_epi16(da, sa)));
    return _mm512_mask_blend_epi16(kAlphaLanes, colour, alpha);
}

// Eight pixels in 16-bit lanes: Multiply's channels mixed into the base, the base's alpha kept.
inline __m512i MultiplyHalf(__m512i b, __m512i t, __m512i opacity)
{
    const __m512i ta = AlphaSpread(t);
    const __m512i factor = _mm512_srli_epi16(_mm512_mullo_epi16(ta, opacity), 8);
    const __m512i blended = _mm512_srli_epi16(_mm512_mullo_epi16(b, t), 8);
    const __m512i sum =
            _mm512_add_epi16(_mm512_add_epi16(_mm512_mullo_epi16(_mm512_sub_epi16(_mm512_set1_epi16(255), factor), b),
                                              _mm512_mullo_epi16(blended, factor)),
                             _mm512_set1_epi16(1));
    const __m512i mixed = _mm512_mulhi_epu16(sum, _mm512_set1_epi16(257));
    return _mm512_mask_blend_epi16(kAlphaLanes, mixed, b);
}

// Sixteen pixels: floor(v x 255 / a) for one colour channel, v in the low 16 bits of each pixel's lane
// and reciprocal holding 1 / a, as (v x 255 + 1/2) times the float reciprocal, truncated: its error
// stays below 2^-22 of a value below 256, far less than the 1 / (2a) that parts it from an integer.
inline __m512i StraightQuotient(__m512i v, __m512 reciprocal)
{
    const __m512 scaled = _mm512_fmadd_ps(_mm512_cvtepi32_ps(v), _mm512_set1_ps(255.0f), _mm512_set1_ps(0.5f));
    return _mm512_cvttps_epi32(_mm512_mul_ps(scaled, reciprocal));
}

// The straight-alpha over's v = (dc x da / 255) x (255 - sa) / 255 + sc x sa / 255 (each step rounded
// down) of two channels at once: s and d hold one channel of a pixel in each 16-bit lane, sa16 and da16
// the pixel's alphas in both lanes, inverse 255 - sa.
inline __m512i StraightSum(__m512i s, __m512i d, __m512i sa16, __m512i da16, __m512i inverse)
{
    return _mm512_add_epi16(Div255x16(_mm512_mullo_epi16(Div255x16(_mm512_mullo_epi16(d, da16)), inverse)),
                            Div255x16(_mm512_mullo_epi16(s, sa16)));
}

} // namespace

namespace composite_rows {

void MultiplyRowAvx512(uint8_t opacity, const uint8_t* base, const uint8_t* top, uint8_t* out, int32_t count)
{
    const __m512i zero = _mm512_setzero_si512();
    const __m512i factor = _mm512_set1_epi16(opacity);
    int32_t x = 0;
    for (; x + 16 <= count; x += 16) {
        const __m512i b = _mm512_loadu_si512(base + 4 * x);
        const __m512i t = _mm512_loadu_si512(top + 4 * x);
        const __m512i low = MultiplyHalf(_mm512_unpacklo_epi8(b, zero), _mm512_unpacklo_epi8(t, zero), factor);
        const __m512i high = MultiplyHalf(_mm512_unpackhi_epi8(b, zero), _mm512_unpackhi_epi8(t, zero), factor);
        _mm512_storeu_si512(out + 4 * x, _mm512_packus_epi16(low, high));
    }
    if (x < count)
        MultiplyRowAvx2(opacity, base + 4 * x, top + 4 * x, out + 4 * x, count - x);
}

// The channels stay in the pixel's own 32-bit lane: blue and red in the 16-bit halves of one vector,
// green (and alpha) of another, so no step moves data across lanes and the reciprocal of each pixel's
// alpha lines up with its channels.
void OverStraightRowAvx512(const uint8_t* source, uint8_t* destination, int32_t count)
{
    const __m512i full = _mm512_set1_epi32(255);
    const __m512i zero = _mm512_setzero_si512();
    const __m512i evenBytes = _mm512_set1_epi32(0x00FF00FF);
    const __m512i lowHalf = _mm512_set1_epi32(0xFFFF);
    int32_t x = 0;
    for (; x + 16 <= count; x += 16) {
        const __m512i s = _mm512_loadu_si512(source + 4 * x);
        const __m512i sa = _mm512_srli_epi32(s, 24);
        const __mmask16 clear = _mm512_cmpeq_epi32_mask(sa, zero);
        if (clear == 0xFFFF)
            continue;
        uint8_t* out = destination + 4 * x;
        if (_mm512_cmpeq_epi32_mask(sa, full) == 0xFFFF) {
            _mm512_storeu_si512(out, s);
            continue;
        }
        const __m512i d = _mm512_loadu_si512(out);
        const __m512i da = _mm512_srli_epi32(d, 24);
        const __m512i sa16 = _mm512_or_si512(sa, _mm512_slli_epi32(sa, 16));
        const __m512i da16 = _mm512_or_si512(da, _mm512_slli_epi32(da, 16));
        const __m512i inverse = _mm512_sub_epi16(_mm512_set1_epi16(255), sa16);
        const __m512i a =
                _mm512_and_si512(_mm512_add_epi16(sa16, Div255x16(_mm512_mullo_epi16(da16, inverse))), lowHalf);
        // Blue and red; green and alpha (whose v is not used).
        const __m512i blueRed =
                StraightSum(_mm512_and_si512(s, evenBytes), _mm512_and_si512(d, evenBytes), sa16, da16, inverse);
        const __m512i greenAlpha = StraightSum(_mm512_srli_epi16(s, 8), _mm512_srli_epi16(d, 8), sa16, da16, inverse);
        __m512i colours;
        if (_mm512_cmpeq_epi32_mask(da, full) == 0xFFFF) {
            // Over an opaque backdrop a is 255 and each quotient is v itself.
            colours = _mm512_or_si512(blueRed, _mm512_slli_epi32(greenAlpha, 8));
        } else {
            const __m512 reciprocal = _mm512_div_ps(_mm512_set1_ps(1.0f), _mm512_cvtepi32_ps(a));
            const __m512i blue = StraightQuotient(_mm512_and_si512(blueRed, lowHalf), reciprocal);
            const __m512i green = StraightQuotient(_mm512_and_si512(greenAlpha, lowHalf), reciprocal);
            const __m512i red = StraightQuotient(_mm512_srli_epi32(blueRed, 16), reciprocal);
            colours = _mm512_or_si512(_mm512_or_si512(blue, _mm512_slli_epi32(green, 8)), _mm512_slli_epi32(red, 16));
        }
        __m512i result =
                _mm512_or_si512(_mm512_and_si512(colours, _mm512_set1_epi32(0x00FFFFFF)), _mm512_slli_epi32(a, 24));
        // A transparent source leaves its destination pixel as it was.
        result = _mm512_mask_blend_epi32(clear, result, d);
        _mm512_storeu_si512(out, result);
    }
    if (x < count)
        OverStraightRowAvx2(source + 4 * x, destination + 4 * x, count - x);
}

void OverPremultipliedRowAvx512(const uint8_t* source, uint8_t* destination, int32_t count)
{
    const __m512i zero = _mm512_setzero_si512();
    int32_t x = 0;
    for (; x + 16 <= count; x += 16) {
        const __m512i s = _mm512_loadu_si512(source + 4 * x);
        const __m512i d = _mm512_loadu_si512(destination + 4 * x);
        const __m512i lowHalf = PremultipliedHalf(_mm512_unpacklo_epi8(s, zero), _mm512_unpacklo_epi8(d, zero));
        const __m512i highHalf = PremultipliedHalf(_mm512_unpackhi_epi8(s, zero), _mm512_unpackhi_epi8(d, zero));
        _mm512_storeu_si512(destination + 4 * x, _mm512_packus_epi16(lowHalf, highHalf));
    }
    if (x < count)
        OverPremultipliedRowAvx2(source + 4 * x, destination + 4 * x, count - x);
}

} // namespace composite_rows

#pragma GCC pop_options
#pragma GCC diagnostic pop
