#include "imaging/convert/ChromaSplitter.h"

#include <emmintrin.h>

#include <cstddef>

namespace {

constexpr int32_t kPairsPerStep = 32;
constexpr int32_t kMinVectorPairs = 64;

inline void SplitPairs(const uint8_t* src, uint8_t* dst1, uint8_t* dst2, int32_t pairs)
{
    for (int32_t k = 0; k < pairs; ++k) {
        dst1[k] = src[2 * k];
        dst2[k] = src[2 * k + 1];
    }
}

template <bool Aligned>
__attribute__((target("sse2"))) inline __m128i Load(const uint8_t* p)
{
    if (Aligned)
        return _mm_load_si128(reinterpret_cast<const __m128i*>(p));
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
}

// Aligned destinations get non-temporal stores: the planes are written once and not read soon.
template <bool Aligned>
__attribute__((target("sse2"))) inline void Store(uint8_t* p, __m128i v)
{
    if (Aligned)
        _mm_stream_si128(reinterpret_cast<__m128i*>(p), v);
    else
        _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v);
}

template <bool AlignedSrc, bool AlignedDst1, bool AlignedDst2>
__attribute__((target("sse2"))) void SplitRows(const uint8_t* src, ptrdiff_t srcStride, uint8_t* dst1,
                                               ptrdiff_t dst1Stride, uint8_t* dst2, ptrdiff_t dst2Stride, int32_t pairs,
                                               int32_t rows)
{
    const __m128i lowBytes = _mm_set1_epi16(0x00FF);
    for (int32_t row = 0; row < rows; ++row) {
        const uint8_t* s = src;
        uint8_t* d1 = dst1;
        uint8_t* d2 = dst2;
        int32_t left = pairs;
        if (pairs >= kMinVectorPairs) {
            for (; left >= kPairsPerStep; left -= kPairsPerStep) {
                __m128i v0 = Load<AlignedSrc>(s);
                __m128i v1 = Load<AlignedSrc>(s + 16);
                __m128i v2 = Load<AlignedSrc>(s + 32);
                __m128i v3 = Load<AlignedSrc>(s + 48);
                Store<AlignedDst1>(d1, _mm_packus_epi16(_mm_and_si128(v0, lowBytes), _mm_and_si128(v1, lowBytes)));
                Store<AlignedDst1>(d1 + 16, _mm_packus_epi16(_mm_and_si128(v2, lowBytes), _mm_and_si128(v3, lowBytes)));
                Store<AlignedDst2>(d2, _mm_packus_epi16(_mm_srli_epi16(v0, 8), _mm_srli_epi16(v1, 8)));
                Store<AlignedDst2>(d2 + 16, _mm_packus_epi16(_mm_srli_epi16(v2, 8), _mm_srli_epi16(v3, 8)));
                s += 2 * kPairsPerStep;
                d1 += kPairsPerStep;
                d2 += kPairsPerStep;
            }
        }
        SplitPairs(s, d1, d2, left);
        src += srcStride;
        dst1 += dst1Stride;
        dst2 += dst2Stride;
    }
    if (AlignedDst1 || AlignedDst2)
        _mm_sfence();
}

using SplitVariant = void (*)(const uint8_t*, ptrdiff_t, uint8_t*, ptrdiff_t, uint8_t*, ptrdiff_t, int32_t, int32_t);

const SplitVariant kVariants[8] = {
        SplitRows<false, false, false>, SplitRows<false, false, true>, SplitRows<false, true, false>,
        SplitRows<false, true, true>,   SplitRows<true, false, false>, SplitRows<true, false, true>,
        SplitRows<true, true, false>,   SplitRows<true, true, true>,
};

inline bool Aligned16(const void* p, int64_t stride)
{
    return (reinterpret_cast<uintptr_t>(p) & 15) == 0 && (stride & 15) == 0;
}

} // namespace

void SplitInterleavedPlane(const uint8_t* src, int32_t srcStride, uint8_t* dst1, int32_t dst1Stride, uint8_t* dst2,
                           int32_t dst2Stride, int32_t pairsPerRow, int32_t rows)
{
    if (pairsPerRow <= 0 || rows <= 0)
        return;
    // Rows without padding run as one long row.
    if (int64_t(srcStride) == 2 * int64_t(pairsPerRow) && dst1Stride == pairsPerRow && dst2Stride == pairsPerRow &&
        int64_t(pairsPerRow) * rows <= INT32_MAX) {
        pairsPerRow *= rows;
        rows = 1;
    }
    int index = (Aligned16(src, srcStride) ? 4 : 0) | (Aligned16(dst1, dst1Stride) ? 2 : 0) |
                (Aligned16(dst2, dst2Stride) ? 1 : 0);
    kVariants[index](src, srcStride, dst1, dst1Stride, dst2, dst2Stride, pairsPerRow, rows);
}
