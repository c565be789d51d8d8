#include "imaging/convert/Yuy2Splitter.h"

#include <immintrin.h>

#include "imaging/convert/YuvRowPath.h"

namespace {

#pragma GCC push_options
#pragma GCC target("sse2")

constexpr int32_t kGroupsPerStep = 16;

inline __m128i Load(const uint8_t* p)
{
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
}

inline void Store(uint8_t* p, __m128i v)
{
    _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v);
}

// Sixteen groups a step: the even bytes of the 64 are the luma, the odd bytes the (Cb, Cr) pairs,
// which split once more into their even and odd bytes.
template <bool Chroma>
void SplitRow(const uint8_t* src, int32_t groups, uint8_t* y, uint8_t* cb, uint8_t* cr)
{
    const __m128i low = _mm_set1_epi16(0x00FF);
    int32_t k = 0;
    for (; k + kGroupsPerStep <= groups; k += kGroupsPerStep) {
        const uint8_t* s = src + 4 * k;
        const __m128i v0 = Load(s), v1 = Load(s + 16), v2 = Load(s + 32), v3 = Load(s + 48);
        Store(y + 2 * k, _mm_packus_epi16(_mm_and_si128(v0, low), _mm_and_si128(v1, low)));
        Store(y + 2 * k + 16, _mm_packus_epi16(_mm_and_si128(v2, low), _mm_and_si128(v3, low)));
        if (Chroma) {
            const __m128i c0 = _mm_packus_epi16(_mm_srli_epi16(v0, 8), _mm_srli_epi16(v1, 8));
            const __m128i c1 = _mm_packus_epi16(_mm_srli_epi16(v2, 8), _mm_srli_epi16(v3, 8));
            Store(cb + k, _mm_packus_epi16(_mm_and_si128(c0, low), _mm_and_si128(c1, low)));
            Store(cr + k, _mm_packus_epi16(_mm_srli_epi16(c0, 8), _mm_srli_epi16(c1, 8)));
        }
    }
    for (; k < groups; ++k) {
        y[2 * k] = src[4 * k];
        y[2 * k + 1] = src[4 * k + 2];
        if (Chroma) {
            cb[k] = src[4 * k + 1];
            cr[k] = src[4 * k + 3];
        }
    }
}

#pragma GCC pop_options

#pragma GCC push_options
#pragma GCC target("avx2")

// Puts the 64-bit quarters of a pack over two 256-bit registers back in order: the packs work
// within 128-bit halves.
inline __m256i Pack(__m256i a, __m256i b)
{
    return _mm256_permute4x64_epi64(_mm256_packus_epi16(a, b), 0xD8);
}

// 32 groups a step, as SplitRow does sixteen; the rest through SplitRow.
template <bool Chroma>
void SplitRowAvx2(const uint8_t* src, int32_t groups, uint8_t* y, uint8_t* cb, uint8_t* cr)
{
    const __m256i low = _mm256_set1_epi16(0x00FF);
    int32_t k = 0;
    for (; k + 32 <= groups; k += 32) {
        const __m256i* s = reinterpret_cast<const __m256i*>(src + 4 * k);
        const __m256i v0 = _mm256_loadu_si256(s), v1 = _mm256_loadu_si256(s + 1);
        const __m256i v2 = _mm256_loadu_si256(s + 2), v3 = _mm256_loadu_si256(s + 3);
        __m256i* luma = reinterpret_cast<__m256i*>(y + 2 * k);
        _mm256_storeu_si256(luma, Pack(_mm256_and_si256(v0, low), _mm256_and_si256(v1, low)));
        _mm256_storeu_si256(luma + 1, Pack(_mm256_and_si256(v2, low), _mm256_and_si256(v3, low)));
        if (Chroma) {
            const __m256i c0 = Pack(_mm256_srli_epi16(v0, 8), _mm256_srli_epi16(v1, 8));
            const __m256i c1 = Pack(_mm256_srli_epi16(v2, 8), _mm256_srli_epi16(v3, 8));
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(cb + k),
                                Pack(_mm256_and_si256(c0, low), _mm256_and_si256(c1, low)));
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(cr + k),
                                Pack(_mm256_srli_epi16(c0, 8), _mm256_srli_epi16(c1, 8)));
        }
    }
    SplitRow<Chroma>(src + 4 * k, groups - k, y + 2 * k, Chroma ? cb + k : nullptr, Chroma ? cr + k : nullptr);
}

#pragma GCC pop_options

} // namespace

void SplitYuy2Row(const uint8_t* src, int32_t groups, uint8_t* y, uint8_t* cb, uint8_t* cr)
{
    const bool avx2 = GetYuvRowPath() == YuvRowPath::Avx2;
    if (cb)
        (avx2 ? SplitRowAvx2<true> : SplitRow<true>)(src, groups, y, cb, cr);
    else
        (avx2 ? SplitRowAvx2<false> : SplitRow<false>)(src, groups, y, nullptr, nullptr);
}
