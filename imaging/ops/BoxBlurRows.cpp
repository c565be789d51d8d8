#include "imaging/ops/BoxBlurRows.h"

#include <cstring>

void StepColumnsPlain(const ColumnStep& step)
{
    // Exact as floor(s x ceil(2^40 / d) / 2^40) for s <= 255 x d while d stays below 65,664.
    const uint64_t reciprocal = step.count < 65535 ? ((uint64_t(1) << 40) + step.count - 1) / step.count : 0;
    for (int32_t i = 0; i < step.bytes; ++i) {
        const uint32_t sum = step.sums[i];
        if (step.saved)
            step.saved[i] = step.row[i];
        step.row[i] = uint8_t(reciprocal ? (sum * reciprocal) >> 40 : sum / step.count);
        step.sums[i] = sum + (step.entering ? step.entering[i] : 0) - (step.leaving ? step.leaving[i] : 0);
    }
}

void AddRowToSums(uint32_t* sums, const uint8_t* row, int32_t bytes)
{
    for (int32_t i = 0; i < bytes; ++i)
        sums[i] += row[i];
}

#if defined(__GNUC__)
#pragma GCC push_options
#pragma GCC target("sse2")
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wpsabi"
#endif

#include <emmintrin.h>

namespace {

// floor(lane / count) for four 32-bit lanes, reciprocal = ShortReciprocal(count) in lanes 0 and 2.
inline __m128i DivideBoxSums(__m128i sums, __m128i reciprocal)
{
    const __m128i even = _mm_srli_epi64(_mm_mul_epu32(sums, reciprocal), 32);
    const __m128i odd = _mm_mul_epu32(_mm_srli_epi64(sums, 32), reciprocal);
    return _mm_or_si128(even, _mm_and_si128(odd, _mm_set_epi32(-1, 0, -1, 0)));
}

inline __m128i LoadBoxPixel(const uint8_t* p)
{
    int32_t v;
    std::memcpy(&v, p, 4);
    const __m128i zero = _mm_setzero_si128();
    return _mm_unpacklo_epi16(_mm_unpacklo_epi8(_mm_cvtsi32_si128(v), zero), zero);
}

inline void StoreBoxPixel(uint8_t* p, __m128i lanes)
{
    const __m128i words = _mm_packs_epi32(lanes, lanes);
    const int32_t v = _mm_cvtsi128_si32(_mm_packus_epi16(words, words));
    std::memcpy(p, &v, 4);
}

// Adds sixteen signed 16-bit differences (bytes 0-7 in low, 8-15 in high) to the sums of 16 bytes.
inline void AddBoxDifferences(__m128i s[4], __m128i low, __m128i high)
{
    const __m128i zero = _mm_setzero_si128();
    s[0] = _mm_add_epi32(s[0], _mm_srai_epi32(_mm_unpacklo_epi16(zero, low), 16));
    s[1] = _mm_add_epi32(s[1], _mm_srai_epi32(_mm_unpackhi_epi16(zero, low), 16));
    s[2] = _mm_add_epi32(s[2], _mm_srai_epi32(_mm_unpacklo_epi16(zero, high), 16));
    s[3] = _mm_add_epi32(s[3], _mm_srai_epi32(_mm_unpackhi_epi16(zero, high), 16));
}

template <bool kEnter, bool kLeave>
void StepBoxColumns(const ColumnStep& step, uint32_t reciprocal)
{
    const __m128i zero = _mm_setzero_si128();
    const __m128i m = _mm_set1_epi32(int32_t(reciprocal));
    uint32_t* sums = step.sums;
    uint8_t* row = step.row;
    int32_t i = 0;
    for (; i + 16 <= step.bytes; i += 16) {
        const __m128i original = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + i));
        if (step.saved)
            _mm_storeu_si128(reinterpret_cast<__m128i*>(step.saved + i), original);
        __m128i s[4];
        for (int k = 0; k < 4; ++k)
            s[k] = _mm_loadu_si128(reinterpret_cast<const __m128i*>(sums + i) + k);
        const __m128i low = _mm_packs_epi32(DivideBoxSums(s[0], m), DivideBoxSums(s[1], m));
        const __m128i high = _mm_packs_epi32(DivideBoxSums(s[2], m), DivideBoxSums(s[3], m));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(row + i), _mm_packus_epi16(low, high));
        if (kEnter) {
            const __m128i e = _mm_loadu_si128(reinterpret_cast<const __m128i*>(step.entering + i));
            const __m128i e0 = _mm_unpacklo_epi8(e, zero), e1 = _mm_unpackhi_epi8(e, zero);
            s[0] = _mm_add_epi32(s[0], _mm_unpacklo_epi16(e0, zero));
            s[1] = _mm_add_epi32(s[1], _mm_unpackhi_epi16(e0, zero));
            s[2] = _mm_add_epi32(s[2], _mm_unpacklo_epi16(e1, zero));
            s[3] = _mm_add_epi32(s[3], _mm_unpackhi_epi16(e1, zero));
        }
        if (kLeave) {
            const __m128i l = _mm_loadu_si128(reinterpret_cast<const __m128i*>(step.leaving + i));
            const __m128i l0 = _mm_unpacklo_epi8(l, zero), l1 = _mm_unpackhi_epi8(l, zero);
            s[0] = _mm_sub_epi32(s[0], _mm_unpacklo_epi16(l0, zero));
            s[1] = _mm_sub_epi32(s[1], _mm_unpackhi_epi16(l0, zero));
            s[2] = _mm_sub_epi32(s[2], _mm_unpacklo_epi16(l1, zero));
            s[3] = _mm_sub_epi32(s[3], _mm_unpackhi_epi16(l1, zero));
        }
        for (int k = 0; k < 4; ++k)
            _mm_storeu_si128(reinterpret_cast<__m128i*>(sums + i) + k, s[k]);
    }
    for (; i < step.bytes; ++i) {
        const uint32_t sum = sums[i];
        if (step.saved)
            step.saved[i] = row[i];
        row[i] = uint8_t((uint64_t(sum) * reciprocal) >> 32);
        sums[i] = sum + (kEnter ? step.entering[i] : 0) - (kLeave ? step.leaving[i] : 0);
    }
}

} // namespace

void StepColumnsShortWindows(const ColumnStep& step, uint32_t reciprocal)
{
    if (step.entering && step.leaving)
        StepBoxColumns<true, true>(step, reciprocal);
    else if (step.entering)
        StepBoxColumns<true, false>(step, reciprocal);
    else if (step.leaving)
        StepBoxColumns<false, true>(step, reciprocal);
    else
        StepBoxColumns<false, false>(step, reciprocal);
}

void StepTwoColumnRowsShortWindows(const ColumnStep& first, const ColumnStep& second, uint32_t reciprocal)
{
    const __m128i zero = _mm_setzero_si128();
    const __m128i m = _mm_set1_epi32(int32_t(reciprocal));
    uint32_t* sums = first.sums;
    int32_t i = 0;
    for (; i + 16 <= first.bytes; i += 16) {
        const __m128i original0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(first.row + i));
        const __m128i original1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(second.row + i));
        const __m128i l0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(first.leaving + i));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(first.saved + i), original0);
        const __m128i l1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(second.leaving + i));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(second.saved + i), original1);
        const __m128i e0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(first.entering + i));
        const __m128i e1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(second.entering + i));
        // Differences of the entering and leaving bytes as 16-bit lanes, widened with their sign.
        const __m128i d[4] = {_mm_sub_epi16(_mm_unpacklo_epi8(e0, zero), _mm_unpacklo_epi8(l0, zero)),
                              _mm_sub_epi16(_mm_unpackhi_epi8(e0, zero), _mm_unpackhi_epi8(l0, zero)),
                              _mm_sub_epi16(_mm_unpacklo_epi8(e1, zero), _mm_unpacklo_epi8(l1, zero)),
                              _mm_sub_epi16(_mm_unpackhi_epi8(e1, zero), _mm_unpackhi_epi8(l1, zero))};
        __m128i s[4];
        for (int k = 0; k < 4; ++k)
            s[k] = _mm_loadu_si128(reinterpret_cast<const __m128i*>(sums + i) + k);
        const __m128i out0 = _mm_packus_epi16(_mm_packs_epi32(DivideBoxSums(s[0], m), DivideBoxSums(s[1], m)),
                                              _mm_packs_epi32(DivideBoxSums(s[2], m), DivideBoxSums(s[3], m)));
        AddBoxDifferences(s, d[0], d[1]);
        const __m128i out1 = _mm_packus_epi16(_mm_packs_epi32(DivideBoxSums(s[0], m), DivideBoxSums(s[1], m)),
                                              _mm_packs_epi32(DivideBoxSums(s[2], m), DivideBoxSums(s[3], m)));
        AddBoxDifferences(s, d[2], d[3]);
        for (int k = 0; k < 4; ++k)
            _mm_storeu_si128(reinterpret_cast<__m128i*>(sums + i) + k, s[k]);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(first.row + i), out0);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(second.row + i), out1);
    }
    for (; i < first.bytes; ++i) {
        const uint8_t original0 = first.row[i], original1 = second.row[i];
        const uint8_t l0 = first.leaving[i];
        first.saved[i] = original0;
        const uint8_t l1 = second.leaving[i];
        second.saved[i] = original1;
        uint32_t sum = sums[i];
        first.row[i] = uint8_t((uint64_t(sum) * reciprocal) >> 32);
        sum += first.entering[i] - l0;
        second.row[i] = uint8_t((uint64_t(sum) * reciprocal) >> 32);
        sums[i] = sum + second.entering[i] - l1;
    }
}

void BlurRowShortWindows(const uint8_t* source, uint8_t* destination, int32_t length, int32_t radius,
                         const uint32_t* reciprocals)
{
    // With radius <= (length - 1) / 2 the line has three parts: pixels whose window gains a pixel on
    // the right only, whose window slides whole (2 x radius + 1 pixels), and whose window only loses.
    __m128i sum = _mm_setzero_si128();
    for (int32_t i = 0; i <= radius; ++i)
        sum = _mm_add_epi32(sum, LoadBoxPixel(source + 4 * i));
    uint32_t count = uint32_t(radius) + 1;
    int32_t i = 0;
    for (; i < radius; ++i, ++count) {
        StoreBoxPixel(destination + 4 * i, DivideBoxSums(sum, _mm_set1_epi32(int32_t(reciprocals[count]))));
        sum = _mm_add_epi32(sum, LoadBoxPixel(source + 4 * (i + radius + 1)));
    }
    const __m128i whole = _mm_set1_epi32(int32_t(reciprocals[count]));
    const __m128i zero = _mm_setzero_si128();
    // Four pixels a step in the middle: one load each for the entering and the leaving pixels, the
    // differences taken off the chain of sums, one store of the four means.
    for (; i + 4 <= length - radius - 1; i += 4) {
        const __m128i e = _mm_loadu_si128(reinterpret_cast<const __m128i*>(source + 4 * (i + radius + 1)));
        const __m128i l = _mm_loadu_si128(reinterpret_cast<const __m128i*>(source + 4 * (i - radius)));
        const __m128i eLow = _mm_unpacklo_epi8(e, zero), eHigh = _mm_unpackhi_epi8(e, zero);
        const __m128i lLow = _mm_unpacklo_epi8(l, zero), lHigh = _mm_unpackhi_epi8(l, zero);
        const __m128i d0 = _mm_sub_epi32(_mm_unpacklo_epi16(eLow, zero), _mm_unpacklo_epi16(lLow, zero));
        const __m128i d1 = _mm_sub_epi32(_mm_unpackhi_epi16(eLow, zero), _mm_unpackhi_epi16(lLow, zero));
        const __m128i d2 = _mm_sub_epi32(_mm_unpacklo_epi16(eHigh, zero), _mm_unpacklo_epi16(lHigh, zero));
        const __m128i d3 = _mm_sub_epi32(_mm_unpackhi_epi16(eHigh, zero), _mm_unpackhi_epi16(lHigh, zero));
        const __m128i o0 = DivideBoxSums(sum, whole);
        sum = _mm_add_epi32(sum, d0);
        const __m128i o1 = DivideBoxSums(sum, whole);
        sum = _mm_add_epi32(sum, d1);
        const __m128i o2 = DivideBoxSums(sum, whole);
        sum = _mm_add_epi32(sum, d2);
        const __m128i o3 = DivideBoxSums(sum, whole);
        sum = _mm_add_epi32(sum, d3);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(destination + 4 * i),
                         _mm_packus_epi16(_mm_packs_epi32(o0, o1), _mm_packs_epi32(o2, o3)));
    }
    for (; i < length - radius - 1; ++i) {
        StoreBoxPixel(destination + 4 * i, DivideBoxSums(sum, whole));
        sum = _mm_sub_epi32(_mm_add_epi32(sum, LoadBoxPixel(source + 4 * (i + radius + 1))),
                            LoadBoxPixel(source + 4 * (i - radius)));
    }
    for (; i < length; ++i, --count) {
        StoreBoxPixel(destination + 4 * i, DivideBoxSums(sum, _mm_set1_epi32(int32_t(reciprocals[count]))));
        sum = _mm_sub_epi32(sum, LoadBoxPixel(source + 4 * (i - radius)));
    }
}

#if defined(__GNUC__)
#pragma GCC diagnostic pop
#pragma GCC pop_options
#endif
