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

#include "imaging/ops/CompositeRowsWide.h"

namespace {

struct Avx512Ops {
    using V = __m512i;
    using F = __m512;
    using Mask = __mmask16; // a bit for each 32-bit lane that compared equal
    static constexpr int32_t kPixels = 16;

    static V Load(const uint8_t* p) { return _mm512_loadu_si512(p); }
    static void Store(uint8_t* p, V v) { _mm512_storeu_si512(p, v); }
    static V Zero() { return _mm512_setzero_si512(); }
    static V Set16(short v) { return _mm512_set1_epi16(v); }
    static V Set32(int v) { return _mm512_set1_epi32(v); }
    static V And(V a, V b) { return _mm512_and_si512(a, b); }
    static V Or(V a, V b) { return _mm512_or_si512(a, b); }
    static V Add16(V a, V b) { return _mm512_add_epi16(a, b); }
    static V Sub16(V a, V b) { return _mm512_sub_epi16(a, b); }
    static V Mullo16(V a, V b) { return _mm512_mullo_epi16(a, b); }
    static V Mulhi16(V a, V b) { return _mm512_mulhi_epu16(a, b); }
    template <int N>
    static V Srli16(V a)
    {
        return _mm512_srli_epi16(a, N);
    }
    template <int N>
    static V Srli32(V a)
    {
        return _mm512_srli_epi32(a, N);
    }
    template <int N>
    static V Slli32(V a)
    {
        return _mm512_slli_epi32(a, N);
    }
    static V UnpackLo8(V a, V b) { return _mm512_unpacklo_epi8(a, b); }
    static V UnpackHi8(V a, V b) { return _mm512_unpackhi_epi8(a, b); }
    static V PackUs16(V a, V b) { return _mm512_packus_epi16(a, b); }
    static V AlphaSpread(V pixels) { return _mm512_shufflehi_epi16(_mm512_shufflelo_epi16(pixels, 0xFF), 0xFF); }
    // The alpha lanes (the fourth 16-bit lane of every four) from alpha, the others from colour.
    static V TakeAlphaLanes(V colour, V alpha) { return _mm512_mask_blend_epi16(0x88888888u, colour, alpha); }
    static Mask Equal32(V a, V b) { return _mm512_cmpeq_epi32_mask(a, b); }
    static bool All(Mask m) { return m == 0xFFFF; }
    static bool Any(Mask m) { return m != 0; }
    // Lanes of m from whereSet, the others from otherwise.
    static V Select32(Mask m, V whereSet, V otherwise) { return _mm512_mask_blend_epi32(m, otherwise, whereSet); }
    static F ToFloat(V v) { return _mm512_cvtepi32_ps(v); }
    static F SetF(float v) { return _mm512_set1_ps(v); }
    static F AddF(F a, F b) { return _mm512_add_ps(a, b); }
    static F MulF(F a, F b) { return _mm512_mul_ps(a, b); }
    static F DivF(F a, F b) { return _mm512_div_ps(a, b); }
    static V Truncate(F v) { return _mm512_cvttps_epi32(v); }

    static void MultiplyTail(uint8_t opacity, const uint8_t* base, const uint8_t* top, uint8_t* out, int32_t count)
    {
        composite_rows::MultiplyRowAvx2(opacity, base, top, out, count);
    }
    static void OverStraightTail(const uint8_t* source, uint8_t* destination, int32_t count)
    {
        composite_rows::OverStraightRowAvx2(source, destination, count);
    }
    static void OverPremultipliedTail(const uint8_t* source, uint8_t* destination, int32_t count)
    {
        composite_rows::OverPremultipliedRowAvx2(source, destination, count);
    }
};

} // namespace

namespace composite_rows {

void MultiplyRowAvx512(uint8_t opacity, const uint8_t* base, const uint8_t* top, uint8_t* out, int32_t count)
{
    WideRows<Avx512Ops>::Multiply(opacity, base, top, out, count);
}

void OverStraightRowAvx512(const uint8_t* source, uint8_t* destination, int32_t count)
{
    WideRows<Avx512Ops>::OverStraight(source, destination, count);
}

void OverPremultipliedRowAvx512(const uint8_t* source, uint8_t* destination, int32_t count)
{
    WideRows<Avx512Ops>::OverPremultiplied(source, destination, count);
}

} // namespace composite_rows

#pragma GCC pop_options
#pragma GCC diagnostic pop
