// The denoiser's network on the GPU engine's float passes: the same layers and values as NeuralNet
// (whose weights it takes), over one tile of up to 360 x 360 values at a time. Every entry answers
// false when the float passes are not available; the denoiser then runs on the processor.
#pragma once

#include "imaging/gpu/GpuFloatBuffer.h"

#include <cstdint>

class NeuralNet;

class GpuNeuralNet {
public:
    static constexpr int32_t kMaxTileSide = 360;
    // Input channels one convolution pass covers.
    static constexpr int32_t kChannelsPerPass = 16;

    GpuNeuralNet() = default;
    GpuNeuralNet(const GpuNeuralNet&) = delete;
    GpuNeuralNet& operator=(const GpuNeuralNet&) = delete;

    // Uploads the network's weights, biases and statistics and makes the working arrays of a tile of
    // width x height (each 1 to 360).
    bool Build(NeuralNet& net, int32_t width, int32_t height);
    // One tile: width x height input values in, as many output values out.
    bool ForwardTile(const float* input, float* output);

private:
    struct Layer {
        GpuFloatBuffer weights, bias, mean, variance, scale, shift;
        int32_t inputChannels = 0;
        int32_t filterCount = 0;
        bool hidden = false;
    };
    bool Convolve(Layer& layer, GpuFloatBuffer& input, GpuFloatBuffer& prior, GpuFloatBuffer& output, int32_t channel);

    Layer m_layers[10];
    int32_t m_layerCount = 0;
    int32_t m_width = 0;
    int32_t m_height = 0;
    GpuFloatBuffer m_input;
    GpuFloatBuffer m_wide[3];   // tile x 32 filters: a layer's input and its two accumulators
    GpuFloatBuffer m_narrow[2]; // tile x 1 filter: the output layer's accumulators
};
