#include "trace/denoise/GpuNeuralNet.h"

#include "imaging/gpu/GpuConstants.h"
#include "imaging/gpu/GpuShaders.h"
#include "trace/denoise/NeuralNet.h"

#include <cmath>
#include <utility>
#include <vector>

namespace {

GpuShaderRef convolutionPass = {{778, 779, -1}, {0, 0, -1}};
GpuShaderRef biasPass = {{702, 703, -1}, {0, 0, -1}};
GpuShaderRef reluPass = {{710, 711, -1}, {0, 0, -1}};

bool Upload(GpuFloatBuffer& buffer, const std::vector<float>& values)
{
    return buffer.Allocate(uint32_t(values.size()), values.data());
}

} // namespace

bool GpuNeuralNet::Build(NeuralNet& net, int32_t width, int32_t height)
{
    m_layerCount = 0;
    if (!FloatPassesAvailable() || width < 1 || height < 1 || width > kMaxTileSide || height > kMaxTileSide ||
        net.LayerCount() > 10)
        return false;
    for (int32_t i = 0; i < net.LayerCount(); ++i) {
        const ConvLayer& source = net.Layer(i);
        Layer& layer = m_layers[i];
        layer.inputChannels = source.inputChannels;
        layer.filterCount = source.filterCount;
        layer.hidden = source.kind == ConvLayerKind::Hidden;
        const size_t perFilter = size_t(source.WeightsPerFilter());
        std::vector<float> weights(source.weightBlock, source.weightBlock + perFilter * source.filterCount);
        std::vector<float> bias, mean, variance, scale, shift;
        for (int32_t f = 0; f < source.filterCount; ++f) {
            bias.push_back(source.filters[f].bias);
            mean.push_back(source.filters[f].mean);
            // The batch-normalisation pass takes 1 / sqrt(variance) (1 when the variance is not above 0).
            const float v = source.filters[f].variance;
            variance.push_back(v > 0.0f ? 1.0f / std::sqrt(v) : 1.0f);
            scale.push_back(source.filters[f].scale);
            shift.push_back(source.filters[f].shift);
        }
        if (!Upload(layer.weights, weights) || !Upload(layer.bias, bias) ||
            (layer.hidden && (!Upload(layer.mean, mean) || !Upload(layer.variance, variance) ||
                              !Upload(layer.scale, scale) || !Upload(layer.shift, shift))))
            return false;
    }
    const uint32_t plane = uint32_t(width * height);
    for (GpuFloatBuffer& buffer : m_wide)
        if (!buffer.Ensure(plane * NeuralNet::kChannels))
            return false;
    for (GpuFloatBuffer& buffer : m_narrow)
        if (!buffer.Ensure(plane))
            return false;
    if (!m_input.Ensure(plane))
        return false;
    m_width = width;
    m_height = height;
    m_layerCount = net.LayerCount();
    return true;
}

bool GpuNeuralNet::Convolve(Layer& layer, GpuFloatBuffer& input, GpuFloatBuffer& prior, GpuFloatBuffer& output,
                            int32_t channel)
{
    GpuConstants constants;
    if (AppendArrayDescriptor(constants, output) < 0 || AppendArrayDescriptor(constants, input) < 0 ||
        AppendArrayDescriptor(constants, layer.weights) < 0)
        return false;
    const int32_t plane = m_width * m_height;
    constants.AppendInts(m_height, m_width, 9, 1);
    constants.AppendInts(layer.inputChannels, 1, plane, m_width);
    struct {
        float inverseOutSize, inverseOutColumns;
        int32_t channel, weightPaddedRow;
    } tail = {1.0f / float(plane), 1.0f / float(m_width), channel, 0};
    if (constants.AppendBlock(sizeof(tail), &tail) < 0)
        return false;
    return RunFloatPass3(convolutionPass, output, input, layer.weights, prior, &constants);
}

bool GpuNeuralNet::ForwardTile(const float* input, float* output)
{
    const uint32_t plane = uint32_t(m_width * m_height);
    if (m_layerCount < 2 || !m_input.Upload(0, plane, input))
        return false;
    GpuFloatBuffer* layerInput = &m_input;
    for (int32_t i = 0; i < m_layerCount; ++i) {
        Layer& layer = m_layers[i];
        const bool last = layer.filterCount == 1;
        GpuFloatBuffer* a = &m_narrow[0];
        GpuFloatBuffer* b = &m_narrow[1];
        if (!last) {
            // The two wide arrays that are not this layer's input.
            GpuFloatBuffer* free[2];
            int32_t n = 0;
            for (GpuFloatBuffer& buffer : m_wide)
                if (&buffer != layerInput)
                    free[n++] = &buffer;
            a = free[0];
            b = free[1];
        }
        if (!a->Fill(0.0f))
            return false;
        for (int32_t channel = 0; channel < layer.inputChannels; channel += kChannelsPerPass) {
            if (!Convolve(layer, *layerInput, *a, *b, channel))
                return false;
            std::swap(a, b);
        }
        GpuConstants arrays;
        if (AppendArrayDescriptor(arrays, *b) < 0 || AppendArrayDescriptor(arrays, layer.bias) < 0 ||
            AppendArrayDescriptor(arrays, *a) < 0 || !RunFloatPass2(biasPass, *b, *a, layer.bias, &arrays))
            return false;
        std::swap(a, b);
        if (layer.hidden) {
            GpuConstants statistics;
            if (AppendArrayDescriptor(statistics, *b) < 0 || AppendArrayDescriptor(statistics, layer.mean) < 0 ||
                !RunBatchNormPass(*b, *a, layer.mean, layer.variance, layer.scale, layer.shift, &statistics))
                return false;
            std::swap(a, b);
        }
        if (!last) {
            if (!RunFloatPass1(reluPass, *b, *a))
                return false;
            std::swap(a, b);
        }
        layerInput = a;
    }
    return layerInput->Download(output, plane);
}
