// Stores and reads ahead shared by the AVX2 rows of the 4:2:0-to-RGB kernels (24-bit and 32-bit).
#pragma once

#include <immintrin.h>

#include <cstdint>

namespace yuv_avx2_rows {

// Streaming: 0 for ordinary stores, 16 or 32 for non-temporal stores of that size to a destination
// aligned to it, which bypass the cache.
template <int Streaming>
__attribute__((target("avx2"), always_inline)) inline void Store32(uint8_t* dst, __m256i v)
{
    if (Streaming == 32) {
        _mm256_stream_si256(reinterpret_cast<__m256i*>(dst), v);
    } else if (Streaming == 16) {
        _mm_stream_si128(reinterpret_cast<__m128i*>(dst), _mm256_castsi256_si128(v));
        _mm_stream_si128(reinterpret_cast<__m128i*>(dst + 16), _mm256_extracti128_si256(v, 1));
    } else {
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst), v);
    }
}

// Reads the sources some steps ahead of pixel x: with the rows' stores streaming, the processor's
// own prefetching leaves the four source rows behind.
template <bool Two>
__attribute__((target("avx2"), always_inline)) inline void
PrefetchSources(const uint8_t* y0, const uint8_t* y1, const uint8_t* cb, const uint8_t* cr, int32_t x)
{
    constexpr int32_t kAhead = 512; // pixels
    _mm_prefetch(reinterpret_cast<const char*>(y0 + x + kAhead), _MM_HINT_T0);
    if (Two)
        _mm_prefetch(reinterpret_cast<const char*>(y1 + x + kAhead), _MM_HINT_T0);
    _mm_prefetch(reinterpret_cast<const char*>(cb + (x + kAhead) / 2), _MM_HINT_T0);
    _mm_prefetch(reinterpret_cast<const char*>(cr + (x + kAhead) / 2), _MM_HINT_T0);
}

// Streamed stores are not fetched ahead, and the first store into each 4 KiB page waits for the
// page's address translation. The step whose stores start in the first bytes of a page reads one
// line of the next page, so that its translation is ready when the stores get there.
template <int StepBytes>
__attribute__((target("avx2"), always_inline)) inline void TouchNextPage(const uint8_t* dst)
{
    if ((uintptr_t(dst) & 4095) < StepBytes)
        _mm_prefetch(reinterpret_cast<const char*>(dst + 4096), _MM_HINT_NTA);
}

} // namespace yuv_avx2_rows
