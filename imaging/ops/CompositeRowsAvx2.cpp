// The AVX2 paths of the over rows: eight pixels a step.
#include "imaging/ops/CompositeRows.h"

#include <immintrin.h>

#pragma GCC push_options
#pragma GCC target("avx2")

namespace {

// Four pixels in 16-bit lanes (two in each 128-bit half): premultiplied over of the colour lanes and of
// the alpha lanes (left for the pack to clamp at 255).
inline __m256i PremultipliedHalf(__m256i s, __m256i d)
{
    const __m256i sa = _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(s, 0xFF), 0xFF);
    const __m256i da = _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(d, 0xFF), 0xFF);
    const __m256i colour = _mm256_sub_epi16(_mm256_add_epi16(s, d), _mm256_srli_epi16(_mm256_mullo_epi16(sa, d), 8));
    const __m256i product = _mm256_mullo_epi16(da, sa);
    const __m256i alpha =
            _mm256_sub_epi16(_mm256_add_epi16(sa, da),
                             _mm256_srli_epi16(_mm256_mulhi_epu16(product, _mm256_set1_epi16(short(0x8081))), 7));
    const __m256i alphaLanes = _mm256_set_epi16(-1, 0, 0, 0, -1, 0, 0, 0, -1, 0, 0, 0, -1, 0, 0, 0);
    return _mm256_blendv_epi8(colour, alpha, alphaLanes);
}

// Four pixels in 16-bit lanes: Multiply's channels mixed into the base, the base's alpha kept.
inline __m256i MultiplyHalf(__m256i b, __m256i t, __m256i opacity)
{
    const __m256i ta = _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(t, 0xFF), 0xFF);
    const __m256i factor = _mm256_srli_epi16(_mm256_mullo_epi16(ta, opacity), 8);
    const __m256i blended = _mm256_srli_epi16(_mm256_mullo_epi16(b, t), 8);
    const __m256i sum =
            _mm256_add_epi16(_mm256_add_epi16(_mm256_mullo_epi16(_mm256_sub_epi16(_mm256_set1_epi16(255), factor), b),
                                              _mm256_mullo_epi16(blended, factor)),
                             _mm256_set1_epi16(1));
    const __m256i mixed = _mm256_mulhi_epu16(sum, _mm256_set1_epi16(257));
    const __m256i alphaLanes = _mm256_set_epi16(-1, 0, 0, 0, -1, 0, 0, 0, -1, 0, 0, 0, -1, 0, 0, 0);
    return _mm256_blendv_epi8(mixed, b, alphaLanes);
}

// 16-bit lanes: x / 255 rounded down, exact for every x.
inline __m256i Div255x16(__m256i x)
{
    return _mm256_srli_epi16(_mm256_mulhi_epu16(x, _mm256_set1_epi16(short(0x8081))), 7);
}

// Eight pixels: floor(v x 255 / a) for one colour channel, v in the low 16 bits of each pixel's lane
// and reciprocal holding 1 / a, as (v x 255 + 1/2) times the float reciprocal, truncated (v x 255 + 1/2
// is exact in a float): its error stays below 2^-22 of a value below 256, far less than the 1 / (2a)
// that parts it from an integer.
inline __m256i StraightQuotient(__m256i v, __m256 reciprocal)
{
    const __m256 scaled =
            _mm256_add_ps(_mm256_mul_ps(_mm256_cvtepi32_ps(v), _mm256_set1_ps(255.0f)), _mm256_set1_ps(0.5f));
    return _mm256_cvttps_epi32(_mm256_mul_ps(scaled, reciprocal));
}

// The straight-alpha over's v = (dc x da / 255) x (255 - sa) / 255 + sc x sa / 255 (each step rounded
// down) of two channels at once: s and d hold one channel of a pixel in each 16-bit lane, sa16 and da16
// the pixel's alphas in both lanes, inverse 255 - sa.
inline __m256i StraightSum(__m256i s, __m256i d, __m256i sa16, __m256i da16, __m256i inverse)
{
    return _mm256_add_epi16(Div255x16(_mm256_mullo_epi16(Div255x16(_mm256_mullo_epi16(d, da16)), inverse)),
                            Div255x16(_mm256_mullo_epi16(s, sa16)));
}

} // namespace

namespace composite_rows {

void MultiplyRowAvx2(uint8_t opacity, const uint8_t* base, const uint8_t* top, uint8_t* out, int32_t count)
{
    const __m256i zero = _mm256_setzero_si256();
    const __m256i factor = _mm256_set1_epi16(opacity);
    int32_t x = 0;
    for (; x + 8 <= count; x += 8) {
        const __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(base + 4 * x));
        const __m256i t = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(top + 4 * x));
        const __m256i low = MultiplyHalf(_mm256_unpacklo_epi8(b, zero), _mm256_unpacklo_epi8(t, zero), factor);
        const __m256i high = MultiplyHalf(_mm256_unpackhi_epi8(b, zero), _mm256_unpackhi_epi8(t, zero), factor);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + 4 * x), _mm256_packus_epi16(low, high));
    }
    if (x < count)
        MultiplyRowSse41(opacity, base + 4 * x, top + 4 * x, out + 4 * x, count - x);
}

// The channels stay in the pixel's own 32-bit lane: blue and red in the 16-bit halves of one vector,
// green (and alpha) of another, so no step moves data across lanes and the reciprocal of each pixel's
// alpha lines up with its channels.
void OverStraightRowAvx2(const uint8_t* source, uint8_t* destination, int32_t count)
{
    const __m256i full = _mm256_set1_epi32(255);
    const __m256i zero = _mm256_setzero_si256();
    const __m256i evenBytes = _mm256_set1_epi32(0x00FF00FF);
    const __m256i lowHalf = _mm256_set1_epi32(0xFFFF);
    int32_t x = 0;
    for (; x + 8 <= count; x += 8) {
        const __m256i s = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(source + 4 * x));
        const __m256i sa = _mm256_srli_epi32(s, 24);
        const __m256i clear = _mm256_cmpeq_epi32(sa, zero);
        const int transparent = _mm256_movemask_ps(_mm256_castsi256_ps(clear));
        if (transparent == 255)
            continue;
        uint8_t* out = destination + 4 * x;
        if (_mm256_movemask_ps(_mm256_castsi256_ps(_mm256_cmpeq_epi32(sa, full))) == 255) {
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(out), s);
            continue;
        }
        const __m256i d = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(out));
        const __m256i da = _mm256_srli_epi32(d, 24);
        const __m256i sa16 = _mm256_or_si256(sa, _mm256_slli_epi32(sa, 16));
        const __m256i da16 = _mm256_or_si256(da, _mm256_slli_epi32(da, 16));
        const __m256i inverse = _mm256_sub_epi16(_mm256_set1_epi16(255), sa16);
        const __m256i a =
                _mm256_and_si256(_mm256_add_epi16(sa16, Div255x16(_mm256_mullo_epi16(da16, inverse))), lowHalf);
        // Blue and red; green and alpha (whose v is not used).
        const __m256i blueRed =
                StraightSum(_mm256_and_si256(s, evenBytes), _mm256_and_si256(d, evenBytes), sa16, da16, inverse);
        const __m256i greenAlpha = StraightSum(_mm256_srli_epi16(s, 8), _mm256_srli_epi16(d, 8), sa16, da16, inverse);
        __m256i colours;
        if (_mm256_movemask_ps(_mm256_castsi256_ps(_mm256_cmpeq_epi32(da, full))) == 255) {
            // Over an opaque backdrop a is 255 and each quotient is v itself.
            colours = _mm256_or_si256(blueRed, _mm256_slli_epi32(greenAlpha, 8));
        } else {
            const __m256 reciprocal = _mm256_div_ps(_mm256_set1_ps(1.0f), _mm256_cvtepi32_ps(a));
            const __m256i blue = StraightQuotient(_mm256_and_si256(blueRed, lowHalf), reciprocal);
            const __m256i green = StraightQuotient(_mm256_and_si256(greenAlpha, lowHalf), reciprocal);
            const __m256i red = StraightQuotient(_mm256_srli_epi32(blueRed, 16), reciprocal);
            colours = _mm256_or_si256(_mm256_or_si256(blue, _mm256_slli_epi32(green, 8)), _mm256_slli_epi32(red, 16));
        }
        __m256i result =
                _mm256_or_si256(_mm256_and_si256(colours, _mm256_set1_epi32(0x00FFFFFF)), _mm256_slli_epi32(a, 24));
        if (transparent)
            result = _mm256_blendv_epi8(result, d, clear);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out), result);
    }
    if (x < count)
        OverStraightRowSse41(source + 4 * x, destination + 4 * x, count - x);
}

void OverPremultipliedRowAvx2(const uint8_t* source, uint8_t* destination, int32_t count)
{
    const __m256i zero = _mm256_setzero_si256();
    int32_t x = 0;
    for (; x + 8 <= count; x += 8) {
        const __m256i s = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(source + 4 * x));
        const __m256i d = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(destination + 4 * x));
        const __m256i lowHalf = PremultipliedHalf(_mm256_unpacklo_epi8(s, zero), _mm256_unpacklo_epi8(d, zero));
        const __m256i highHalf = PremultipliedHalf(_mm256_unpackhi_epi8(s, zero), _mm256_unpackhi_epi8(d, zero));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(destination + 4 * x), _mm256_packus_epi16(lowHalf, highHalf));
    }
    if (x < count)
        OverPremultipliedRowSse41(source + 4 * x, destination + 4 * x, count - x);
}

} // namespace composite_rows

#pragma GCC pop_options
