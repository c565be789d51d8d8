// The AVX2 paths of the over rows: eight pixels a step; the last pixels of a row go through the SSE4.1
// paths.
#include "imaging/ops/CompositeRows.h"

#include <immintrin.h>

#pragma GCC push_options
#pragma GCC target("avx2")

#include "imaging/ops/CompositeRowsWide.h"

namespace {

struct Avx2Ops {
    using V = __m256i;
    using F = __m256;
    using Mask = __m256i; // all ones in the lanes that compared equal
    static constexpr int32_t kPixels = 8;

    static V Load(const uint8_t* p) { return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p)); }
    static void Store(uint8_t* p, V v) { _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), v); }
    static V Zero() { return _mm256_setzero_si256(); }
    static V Set16(short v) { return _mm256_set1_epi16(v); }
    static V Set32(int v) { return _mm256_set1_epi32(v); }
    static V And(V a, V b) { return _mm256_and_si256(a, b); }
    static V Or(V a, V b) { return _mm256_or_si256(a, b); }
    static V Add16(V a, V b) { return _mm256_add_epi16(a, b); }
    static V Sub16(V a, V b) { return _mm256_sub_epi16(a, b); }
    static V Mullo16(V a, V b) { return _mm256_mullo_epi16(a, b); }
    static V Mulhi16(V a, V b) { return _mm256_mulhi_epu16(a, b); }
    template <int N>
    static V Srli16(V a)
    {
        return _mm256_srli_epi16(a, N);
    }
    template <int N>
    static V Srli32(V a)
    {
        return _mm256_srli_epi32(a, N);
    }
    template <int N>
    static V Slli32(V a)
    {
        return _mm256_slli_epi32(a, N);
    }
    static V UnpackLo8(V a, V b) { return _mm256_unpacklo_epi8(a, b); }
    static V UnpackHi8(V a, V b) { return _mm256_unpackhi_epi8(a, b); }
    static V PackUs16(V a, V b) { return _mm256_packus_epi16(a, b); }
    static V AlphaSpread(V pixels) { return _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(pixels, 0xFF), 0xFF); }
    // The alpha lanes (the fourth 16-bit lane of every four) from alpha, the others from colour.
    static V TakeAlphaLanes(V colour, V alpha)
    {
        return _mm256_blendv_epi8(colour, alpha, _mm256_set_epi16(-1, 0, 0, 0, -1, 0, 0, 0, -1, 0, 0, 0, -1, 0, 0, 0));
    }
    static Mask Equal32(V a, V b) { return _mm256_cmpeq_epi32(a, b); }
    static bool All(Mask m) { return _mm256_movemask_ps(_mm256_castsi256_ps(m)) == 0xFF; }
    static bool Any(Mask m) { return _mm256_movemask_ps(_mm256_castsi256_ps(m)) != 0; }
    // Lanes of m from whereSet, the others from otherwise.
    static V Select32(Mask m, V whereSet, V otherwise) { return _mm256_blendv_epi8(otherwise, whereSet, m); }
    static F ToFloat(V v) { return _mm256_cvtepi32_ps(v); }
    static F SetF(float v) { return _mm256_set1_ps(v); }
    static F AddF(F a, F b) { return _mm256_add_ps(a, b); }
    static F MulF(F a, F b) { return _mm256_mul_ps(a, b); }
    static F DivF(F a, F b) { return _mm256_div_ps(a, b); }
    static V Truncate(F v) { return _mm256_cvttps_epi32(v); }

    static void MultiplyTail(uint8_t opacity, const uint8_t* base, const uint8_t* top, uint8_t* out, int32_t count)
    {
        composite_rows::MultiplyRowSse41(opacity, base, top, out, count);
    }
    static void OverStraightTail(const uint8_t* source, uint8_t* destination, int32_t count)
    {
        composite_rows::OverStraightRowSse41(source, destination, count);
    }
    static void OverPremultipliedTail(const uint8_t* source, uint8_t* destination, int32_t count)
    {
        composite_rows::OverPremultipliedRowSse41(source, destination, count);
    }
};

} // namespace

namespace composite_rows {

void MultiplyRowAvx2(uint8_t opacity, const uint8_t* base, const uint8_t* top, uint8_t* out, int32_t count)
{
    WideRows<Avx2Ops>::Multiply(opacity, base, top, out, count);
}

void OverStraightRowAvx2(const uint8_t* source, uint8_t* destination, int32_t count)
{
    WideRows<Avx2Ops>::OverStraight(source, destination, count);
}

void OverPremultipliedRowAvx2(const uint8_t* source, uint8_t* destination, int32_t count)
{
    WideRows<Avx2Ops>::OverPremultiplied(source, destination, count);
}

} // namespace composite_rows

#pragma GCC pop_options
