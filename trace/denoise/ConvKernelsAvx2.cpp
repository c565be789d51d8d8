// The AVX2 kernels of the denoiser: two pixels a step, their 32 filter sums in eight registers, each
// packed weight row loaded once for both pixels.
#include "trace/denoise/ConvKernels.h"

#include "foundation/system/CpuFeatures.h"

#include <immintrin.h>

#pragma GCC push_options
#pragma GCC target("avx2,fma")

namespace {

inline void StoreFilters(__m256 acc0, __m256 acc1, __m256 acc2, __m256 acc3, const float* factor, const float* offset,
                         bool relu, float* out)
{
    const __m256 zero = _mm256_setzero_ps();
    __m256 v[4] = {acc0, acc1, acc2, acc3};
    for (int i = 0; i < 4; ++i) {
        __m256 r = _mm256_fmadd_ps(v[i], _mm256_loadu_ps(factor + 8 * i), _mm256_loadu_ps(offset + 8 * i));
        if (relu)
            r = _mm256_max_ps(r, zero);
        _mm256_storeu_ps(out + 8 * i, r);
    }
}

void Layer32Avx2(const ConvLayerShape& shape, const float* input, const float* packed, const float* factor,
                 const float* offset, bool relu, float* output)
{
    const int32_t pitch = shape.width + 2;
    const int32_t channels = shape.inputChannels;
    for (int32_t y = 0; y < shape.height; ++y) {
        int32_t x = 0;
        for (; x + 1 < shape.width; x += 2) {
            __m256 a0 = _mm256_setzero_ps(), a1 = a0, a2 = a0, a3 = a0;
            __m256 b0 = a0, b1 = a0, b2 = a0, b3 = a0;
            for (int32_t t = 0; t < 9; ++t) {
                const float* in = input + ((y + t / 3) * pitch + x + t % 3) * channels;
                const float* w = packed + t * channels * 32;
                for (int32_t k = 0; k < channels; ++k, w += 32) {
                    const __m256 w0 = _mm256_loadu_ps(w), w1 = _mm256_loadu_ps(w + 8);
                    const __m256 w2 = _mm256_loadu_ps(w + 16), w3 = _mm256_loadu_ps(w + 24);
                    const __m256 p = _mm256_broadcast_ss(in + k);
                    const __m256 q = _mm256_broadcast_ss(in + channels + k);
                    a0 = _mm256_fmadd_ps(p, w0, a0);
                    a1 = _mm256_fmadd_ps(p, w1, a1);
                    a2 = _mm256_fmadd_ps(p, w2, a2);
                    a3 = _mm256_fmadd_ps(p, w3, a3);
                    b0 = _mm256_fmadd_ps(q, w0, b0);
                    b1 = _mm256_fmadd_ps(q, w1, b1);
                    b2 = _mm256_fmadd_ps(q, w2, b2);
                    b3 = _mm256_fmadd_ps(q, w3, b3);
                }
            }
            float* out = output + ((y + 1) * pitch + x + 1) * 32;
            StoreFilters(a0, a1, a2, a3, factor, offset, relu, out);
            StoreFilters(b0, b1, b2, b3, factor, offset, relu, out + 32);
        }
        for (; x < shape.width; ++x) {
            __m256 a0 = _mm256_setzero_ps(), a1 = a0, a2 = a0, a3 = a0;
            for (int32_t t = 0; t < 9; ++t) {
                const float* in = input + ((y + t / 3) * pitch + x + t % 3) * channels;
                const float* w = packed + t * channels * 32;
                for (int32_t k = 0; k < channels; ++k, w += 32) {
                    const __m256 p = _mm256_broadcast_ss(in + k);
                    a0 = _mm256_fmadd_ps(p, _mm256_loadu_ps(w), a0);
                    a1 = _mm256_fmadd_ps(p, _mm256_loadu_ps(w + 8), a1);
                    a2 = _mm256_fmadd_ps(p, _mm256_loadu_ps(w + 16), a2);
                    a3 = _mm256_fmadd_ps(p, _mm256_loadu_ps(w + 24), a3);
                }
            }
            StoreFilters(a0, a1, a2, a3, factor, offset, relu, output + ((y + 1) * pitch + x + 1) * 32);
        }
    }
}

// One filter over 32 channels: four registers of eight channels per tap.
void Layer1Avx2(const ConvLayerShape& shape, const float* input, const float* packed, float bias, float* output)
{
    const int32_t pitch = shape.width + 2;
    if (shape.inputChannels != 32)
        return GetPortableConvKernels().layer1(shape, input, packed, bias, output);
    for (int32_t y = 0; y < shape.height; ++y)
        for (int32_t x = 0; x < shape.width; ++x) {
            __m256 acc0 = _mm256_setzero_ps(), acc1 = acc0;
            for (int32_t t = 0; t < 9; ++t) {
                const float* in = input + ((y + t / 3) * pitch + x + t % 3) * 32;
                const float* w = packed + t * 32;
                acc0 = _mm256_fmadd_ps(_mm256_loadu_ps(in), _mm256_loadu_ps(w), acc0);
                acc1 = _mm256_fmadd_ps(_mm256_loadu_ps(in + 8), _mm256_loadu_ps(w + 8), acc1);
                acc0 = _mm256_fmadd_ps(_mm256_loadu_ps(in + 16), _mm256_loadu_ps(w + 16), acc0);
                acc1 = _mm256_fmadd_ps(_mm256_loadu_ps(in + 24), _mm256_loadu_ps(w + 24), acc1);
            }
            const __m256 sum = _mm256_add_ps(acc0, acc1);
            __m128 s = _mm_add_ps(_mm256_castps256_ps128(sum), _mm256_extractf128_ps(sum, 1));
            s = _mm_add_ps(s, _mm_movehl_ps(s, s));
            s = _mm_add_ss(s, _mm_shuffle_ps(s, s, 1));
            output[y * shape.width + x] = bias + _mm_cvtss_f32(s);
        }
}

const ConvKernels kAvx2 = {Layer32Avx2, Layer1Avx2, "avx2"};

} // namespace

#pragma GCC pop_options

const ConvKernels* GetAvx2ConvKernels()
{
    const CpuFeatureSet& features = QueryCpuFeatures();
    return features.avx2 && __builtin_cpu_supports("fma") ? &kAvx2 : nullptr;
}
