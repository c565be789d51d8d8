#include "imaging/convert/ChromaInterleaver.h"

#include <immintrin.h>

#include <cstddef>

#include "imaging/convert/YuvRowPath.h"

namespace {

constexpr int32_t kPairsPerStep = 32;

__attribute__((target("sse2"))) void InterleaveRow(const uint8_t* s1, const uint8_t* s2, uint8_t* d, int32_t pairs)
{
    int32_t k = 0;
    for (; k + kPairsPerStep <= pairs; k += kPairsPerStep) {
        const __m128i a0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s1 + k));
        const __m128i a1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s1 + k + 16));
        const __m128i b0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s2 + k));
        const __m128i b1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s2 + k + 16));
        __m128i* out = reinterpret_cast<__m128i*>(d + 2 * k);
        _mm_storeu_si128(out, _mm_unpacklo_epi8(a0, b0));
        _mm_storeu_si128(out + 1, _mm_unpackhi_epi8(a0, b0));
        _mm_storeu_si128(out + 2, _mm_unpacklo_epi8(a1, b1));
        _mm_storeu_si128(out + 3, _mm_unpackhi_epi8(a1, b1));
    }
    for (; k < pairs; ++k) {
        d[2 * k] = s1[k];
        d[2 * k + 1] = s2[k];
    }
}

// 64 pairs a step; the unpacks work within 128-bit halves, so the halves are put back in order.
// Stream: non-temporal stores, for a destination row aligned to 32 bytes (others as without).
template <bool Stream>
__attribute__((target("avx2"))) void InterleaveRowAvx2(const uint8_t* s1, const uint8_t* s2, uint8_t* d, int32_t pairs)
{
    if (Stream && (uintptr_t(d) & 31) != 0)
        return InterleaveRowAvx2<false>(s1, s2, d, pairs);
    int32_t k = 0;
    for (; k + 64 <= pairs; k += 64) {
        for (int h = 0; h < 2; ++h) {
            const __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s1 + k + 32 * h));
            const __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s2 + k + 32 * h));
            const __m256i low = _mm256_unpacklo_epi8(a, b), high = _mm256_unpackhi_epi8(a, b);
            __m256i* out = reinterpret_cast<__m256i*>(d + 2 * (k + 32 * h));
            const __m256i first = _mm256_permute2x128_si256(low, high, 0x20);
            const __m256i second = _mm256_permute2x128_si256(low, high, 0x31);
            if (Stream) {
                _mm256_stream_si256(out, first);
                _mm256_stream_si256(out + 1, second);
            } else {
                _mm256_storeu_si256(out, first);
                _mm256_storeu_si256(out + 1, second);
            }
        }
    }
    InterleaveRow(s1 + k, s2 + k, d + 2 * k, pairs - k);
}

// Orders the non-temporal stores before any later memory access.
__attribute__((target("sse2"))) void FinishStreamedRows()
{
    _mm_sfence();
}

} // namespace

void InterleavePlanes(const uint8_t* src1, int32_t src1Stride, const uint8_t* src2, int32_t src2Stride, uint8_t* dst,
                      int32_t dstStride, int32_t pairsPerRow, int32_t rows, bool stream)
{
    if (pairsPerRow <= 0 || rows <= 0)
        return;
    // Rows without padding run as one long row.
    if (src1Stride == pairsPerRow && src2Stride == pairsPerRow && int64_t(dstStride) == 2 * int64_t(pairsPerRow) &&
        int64_t(pairsPerRow) * rows <= INT32_MAX / 2) {
        pairsPerRow *= rows;
        rows = 1;
    }
    const bool avx2 = GetYuvRowPath() == YuvRowPath::Avx2;
    const auto interleave = !avx2 ? InterleaveRow : stream ? InterleaveRowAvx2<true> : InterleaveRowAvx2<false>;
    for (int32_t row = 0; row < rows; ++row)
        interleave(src1 + ptrdiff_t(row) * src1Stride, src2 + ptrdiff_t(row) * src2Stride,
                   dst + ptrdiff_t(row) * dstStride, pairsPerRow);
    if (avx2 && stream)
        FinishStreamedRows();
}
