// The convolution kernels of the denoiser's processor network, chosen once by the processor's features.
//
// Activations are held padded and channel-interleaved: (height + 2) rows of (width + 2) pixels of
// `channels` floats each, with a zero border one pixel wide, so that a 3 x 3 kernel never tests bounds.
// Weights come packed as [tap (3 x 3 row by row)][input channel][filter].
#pragma once

#include <cstdint>

struct ConvLayerShape {
    int32_t width;
    int32_t height;
    int32_t inputChannels; // 1 or 32
};

struct ConvKernels {
    // 32 filters: out = acc x factor + offset per filter, then max(.., 0) when relu; writes the
    // interior of a padded 32-channel output.
    void (*layer32)(const ConvLayerShape& shape, const float* input, const float* packed, const float* factor,
                    const float* offset, bool relu, float* output);
    // One filter over 32 input channels into a plain width x height plane: out = acc + bias.
    void (*layer1)(const ConvLayerShape& shape, const float* input, const float* packed, float bias, float* output);
    const char* name;
};

// The widest kernels this processor runs (AVX2 with FMA, else portable code).
const ConvKernels& GetConvKernels();
// The portable kernels, for comparison in tests and benchmarks.
const ConvKernels& GetPortableConvKernels();
// Null when the processor lacks AVX2 and FMA.
const ConvKernels* GetAvx2ConvKernels();
