#include "trace/denoise/ConvKernels.h"

#include "foundation/system/CpuFeatures.h"

namespace {

void Layer32Portable(const ConvLayerShape& shape, const float* input, const float* packed, const float* factor,
                     const float* offset, bool relu, float* output)
{
    const int32_t pitch = shape.width + 2;
    const int32_t channels = shape.inputChannels;
    for (int32_t y = 0; y < shape.height; ++y)
        for (int32_t x = 0; x < shape.width; ++x) {
            float acc[32] = {};
            for (int32_t t = 0; t < 9; ++t) {
                const float* in = input + ((y + t / 3) * pitch + x + t % 3) * channels;
                const float* w = packed + t * channels * 32;
                for (int32_t k = 0; k < channels; ++k, w += 32) {
                    const float a = in[k];
                    for (int32_t f = 0; f < 32; ++f)
                        acc[f] += a * w[f];
                }
            }
            float* out = output + ((y + 1) * pitch + x + 1) * 32;
            for (int32_t f = 0; f < 32; ++f) {
                const float v = acc[f] * factor[f] + offset[f];
                out[f] = relu && !(v > 0.0f) ? 0.0f : v;
            }
        }
}

void Layer1Portable(const ConvLayerShape& shape, const float* input, const float* packed, float bias, float* output)
{
    const int32_t pitch = shape.width + 2;
    const int32_t channels = shape.inputChannels;
    for (int32_t y = 0; y < shape.height; ++y)
        for (int32_t x = 0; x < shape.width; ++x) {
            float acc[8] = {};
            for (int32_t t = 0; t < 9; ++t) {
                const float* in = input + ((y + t / 3) * pitch + x + t % 3) * channels;
                const float* w = packed + t * channels;
                for (int32_t k = 0; k < channels; ++k)
                    acc[k & 7] += in[k] * w[k];
            }
            output[y * shape.width + x] =
                    bias + (((acc[0] + acc[1]) + (acc[2] + acc[3])) + ((acc[4] + acc[5]) + (acc[6] + acc[7])));
        }
}

const ConvKernels kPortable = {Layer32Portable, Layer1Portable, "portable"};

} // namespace

const ConvKernels& GetPortableConvKernels()
{
    return kPortable;
}

const ConvKernels& GetConvKernels()
{
    static const ConvKernels* chosen = GetAvx2ConvKernels();
    return chosen ? *chosen : kPortable;
}
