#include "trace/denoise/NeuralNet.h"

#include "foundation/memory/LMemory.h"
#include "foundation/streams/ChunkReader.h"
#include "foundation/streams/FileChunkWriter.h"
#include "foundation/streams/LFileReadStream.h"
#include "foundation/threads/LTaskContext.h"
#include "foundation/threads/TaskResult.h"
#include "trace/denoise/ConvKernels.h"

#include <cmath>
#include <cstring>

namespace {

constexpr int32_t kPaddedSide = NeuralNet::kMaxTileSide + 2;
constexpr int32_t kActivationFloats = kPaddedSide * kPaddedSide * NeuralNet::kChannels;

float* NewFloats(size_t count)
{
    float* values = static_cast<float*>(LMalloc(count * sizeof(float)));
    if (values)
        std::memset(values, 0, count * sizeof(float));
    return values;
}

} // namespace

FloatBuffer::~FloatBuffer()
{
    LFree(values);
}

bool FloatBuffer::Allocate(uint32_t n)
{
    LFree(values);
    values = n ? NewFloats(n) : nullptr;
    count = values ? n : 0;
    return values || !n;
}

// Two padded activation arrays used in turn, and the padded single-channel input.
struct ConvScratch {
    float* ping = nullptr;
    float* pong = nullptr;
    float* input = nullptr;
};

ConvScratch* CreateConvScratch()
{
    ConvScratch* scratch = new ConvScratch;
    scratch->ping = NewFloats(kActivationFloats);
    scratch->pong = NewFloats(kActivationFloats);
    scratch->input = NewFloats(kPaddedSide * kPaddedSide);
    if (!scratch->ping || !scratch->pong || !scratch->input) {
        DeleteConvScratch(scratch);
        return nullptr;
    }
    return scratch;
}

void DeleteConvScratch(ConvScratch* scratch)
{
    if (!scratch)
        return;
    LFree(scratch->ping);
    LFree(scratch->pong);
    LFree(scratch->input);
    delete scratch;
}

// --- layers ---

ConvLayer::~ConvLayer()
{
    delete[] filters;
    LFree(weightBlock);
}

bool ConvLayer::Init(ConvLayerKind layerKind, int32_t channels, int32_t count)
{
    delete[] filters;
    LFree(weightBlock);
    filters = nullptr;
    kind = layerKind;
    inputChannels = channels;
    filterCount = 0;
    weightBlock = NewFloats(size_t(count) * 9 * channels);
    filters = weightBlock ? new BatchNormConvFilter[count] : nullptr;
    if (!filters)
        return false;
    filterCount = count;
    for (int32_t f = 0; f < count; ++f) {
        filters[f].weights = weightBlock + size_t(f) * WeightsPerFilter();
        filters[f].weightCount = uint32_t(WeightsPerFilter());
    }
    return true;
}

bool ConvLayer::Write(FileChunkWriter& writer) const
{
    for (int32_t f = 0; f < filterCount; ++f) {
        const BatchNormConvFilter& filter = filters[f];
        writer.BeginChunk(kModelTagFilter, kChunkContainer);
        writer.WriteFloat(kModelTagBias, filter.bias);
        writer.BeginWeightBlock();
        writer.WriteBytes(filter.weights, filter.weightCount * 4);
        writer.EndChunk();
        if (kind == ConvLayerKind::Hidden) {
            writer.WriteFloat(kModelTagMean, filter.mean);
            writer.WriteFloat(kModelTagVariance, filter.variance);
            writer.WriteFloat(kModelTagScale, filter.scale);
            writer.WriteFloat(kModelTagShift, filter.shift);
        }
        writer.EndChunkWithQueued();
    }
    return writer.IsGood();
}

int ConvLayer::Read(ChunkReader& reader, ChunkCursor& layerChunk)
{
    if (filterCount <= 0)
        return kTaskFailed;
    ChunkCursor filterChunk;
    int32_t next = 0;
    for (filterChunk.OpenChild(reader, layerChunk.Current()); filterChunk.IsValid(); filterChunk.Next()) {
        if (filterChunk.Current().tag != kModelTagFilter)
            continue;
        if (next >= filterCount)
            return kTaskFailed;
        BatchNormConvFilter& filter = filters[next++];
        ChunkCursor value;
        for (value.OpenChild(reader, filterChunk.Current()); value.IsValid(); value.Next()) {
            ChunkHeader& header = value.Current();
            switch (header.tag) {
            case kModelTagWeights: {
                // A longer block fills the weights and leaves the rest; a shorter one fills what it holds.
                const uint64_t wanted = uint64_t(filter.weightCount) * 4;
                const uint32_t bytes = uint32_t(header.payloadLength < wanted ? header.payloadLength : wanted);
                header.ReadBytes(filter.weights, bytes);
                break;
            }
            case kModelTagBias:
                header.ReadFloat(filter.bias);
                break;
            case kModelTagMean:
                if (kind == ConvLayerKind::Hidden)
                    header.ReadFloat(filter.mean);
                break;
            case kModelTagVariance:
                if (kind == ConvLayerKind::Hidden)
                    header.ReadFloat(filter.variance);
                break;
            case kModelTagScale:
                if (kind == ConvLayerKind::Hidden)
                    header.ReadFloat(filter.scale);
                break;
            case kModelTagShift:
                if (kind == ConvLayerKind::Hidden)
                    header.ReadFloat(filter.shift);
                break;
            default:
                break;
            }
        }
    }
    return kTaskDone;
}

// --- the network ---

NeuralNet::~NeuralNet()
{
    Clear();
}

void NeuralNet::Clear()
{
    for (int32_t i = 0; i < kLayerCount; ++i) {
        m_layers[i].Init(ConvLayerKind::Input, 0, 0);
        LFree(m_packed[i]);
        LFree(m_factor[i]);
        LFree(m_offset[i]);
        m_packed[i] = m_factor[i] = m_offset[i] = nullptr;
    }
    m_layerCount = 0;
    LFree(m_output);
    m_output = nullptr;
    DeleteConvScratch(m_scratch);
    m_scratch = nullptr;
    m_prepared = false;
}

bool NeuralNet::SetTileSize(int32_t width, int32_t height)
{
    Clear();
    if (width < 1 || height < 1 || width > kMaxTileSide || height > kMaxTileSide)
        return false;
    m_tileWidth = width;
    m_tileHeight = height;
    m_output = NewFloats(size_t(width) * height);
    return m_output && m_input.Allocate(uint32_t(width * height));
}

bool NeuralNet::AddLayer(ConvLayerKind kind, int32_t channels, int32_t filters)
{
    if (m_layerCount >= kLayerCount || !m_layers[m_layerCount].Init(kind, channels, filters))
        return false;
    ++m_layerCount;
    m_prepared = false;
    return true;
}

bool NeuralNet::AddInputLayer()
{
    return AddLayer(ConvLayerKind::Input, 1, kChannels);
}

bool NeuralNet::AddHiddenLayer()
{
    return AddLayer(ConvLayerKind::Hidden, kChannels, kChannels);
}

bool NeuralNet::AddOutputLayer()
{
    return AddLayer(ConvLayerKind::Output, kChannels, 1);
}

bool NeuralNet::AddStandardLayers()
{
    bool added = AddInputLayer();
    for (int32_t i = 0; i < 8; ++i)
        added = added && AddHiddenLayer();
    return added && AddOutputLayer();
}

bool NeuralNet::Prepare()
{
    if (m_prepared)
        return true;
    for (int32_t i = 0; i < m_layerCount; ++i) {
        const ConvLayer& layer = m_layers[i];
        const int32_t channels = layer.inputChannels;
        const int32_t width = layer.filterCount == 1 ? 1 : kChannels;
        if (!m_packed[i])
            m_packed[i] = NewFloats(size_t(9) * channels * width);
        if (!m_factor[i])
            m_factor[i] = NewFloats(kChannels);
        if (!m_offset[i])
            m_offset[i] = NewFloats(kChannels);
        if (!m_packed[i] || !m_factor[i] || !m_offset[i])
            return false;
        for (int32_t f = 0; f < layer.filterCount; ++f) {
            const BatchNormConvFilter& filter = layer.filters[f];
            for (int32_t k = 0; k < channels; ++k)
                for (int32_t t = 0; t < 9; ++t)
                    m_packed[i][(t * channels + k) * width + f] = filter.weights[k * 9 + t];
            // Batch normalisation reduces to (v - mean) x s x scale + shift with s = 1 / sqrt(variance)
            // (1 when the variance is not above 0): one factor and one offset per filter.
            float factor = 1.0f, offset = filter.bias;
            if (layer.kind == ConvLayerKind::Hidden) {
                const float s = filter.variance > 0.0f ? 1.0f / std::sqrt(filter.variance) : 1.0f;
                factor = s * filter.scale;
                offset = (filter.bias - filter.mean) * factor + filter.shift;
            }
            m_factor[i][f] = factor;
            m_offset[i][f] = offset;
        }
    }
    m_prepared = true;
    return true;
}

bool NeuralNet::ForwardTile(const float* input, float* output, ConvScratch& scratch)
{
    if (m_layerCount < 2 || m_layers[0].inputChannels != 1 || m_layers[m_layerCount - 1].filterCount != 1 ||
        !m_prepared)
        return false;
    const ConvKernels& kernels = GetConvKernels();
    const int32_t width = m_tileWidth;
    const int32_t height = m_tileHeight;
    const int32_t pitch = width + 2;
    // The padded borders of the working arrays stay zero: only interiors are ever written.
    for (int32_t y = 0; y < height; ++y)
        std::memcpy(scratch.input + (y + 1) * pitch + 1, input + y * width, size_t(width) * sizeof(float));
    const float* in = scratch.input;
    float* out = scratch.ping;
    for (int32_t i = 0; i < m_layerCount; ++i) {
        const ConvLayer& layer = m_layers[i];
        const ConvLayerShape shape = {width, height, layer.inputChannels};
        if (layer.filterCount == 1) {
            kernels.layer1(shape, in, m_packed[i], m_offset[i][0], output);
            return i == m_layerCount - 1;
        }
        kernels.layer32(shape, in, m_packed[i], m_factor[i], m_offset[i], true, out);
        in = out;
        out = out == scratch.ping ? scratch.pong : scratch.ping;
    }
    return false;
}

bool NeuralNet::Forward(const FloatBuffer& input)
{
    if (input.count != uint32_t(m_tileWidth * m_tileHeight) || !input.values || !Prepare())
        return false;
    if (!m_scratch && !(m_scratch = CreateConvScratch()))
        return false;
    return ForwardTile(input.values, m_output, *m_scratch);
}

int NeuralNet::ForwardWithProgress(const FloatBuffer& input, LTaskContext& task)
{
    // The layers run as one pass here; the stop check and progress follow it.
    if (task.IsStopRequested())
        return kTaskStopped;
    if (!Forward(input))
        return kTaskFailed;
    task.SetProgress(1.0);
    return task.IsStopRequested() ? kTaskStopped : kTaskDone;
}

float NeuralNet::OutputAt(uint32_t index) const
{
    return m_output && index < uint32_t(m_tileWidth * m_tileHeight) ? m_output[index] : 0.0f;
}

// --- the model file ---

int NeuralNet::ReadLayers(ChunkReader& reader, LTaskContext& task)
{
    ChunkCursor top;
    int32_t next = 0;
    for (top.OpenTop(reader); top.IsValid(); top.Next()) {
        if (task.IsStopRequested())
            return kTaskStopped;
        if (top.Current().tag != kModelTagLayer)
            continue;
        if (next >= m_layerCount) {
            reader.CheckEnd();
            return kTaskFailed;
        }
        const int result = m_layers[next++].Read(reader, top);
        if (result != kTaskDone)
            return result;
    }
    m_prepared = false;
    return reader.IsGood() ? kTaskDone : kTaskFailed;
}

int NeuralNet::WriteLayers(FileChunkWriter& writer, LTaskContext& task) const
{
    for (int32_t i = 0; i < m_layerCount; ++i) {
        if (task.IsStopRequested())
            return kTaskStopped;
        writer.BeginChunk(kModelTagLayer, kChunkContainer);
        m_layers[i].Write(writer);
        writer.EndChunkWithQueued();
    }
    return writer.IsGood() ? kTaskDone : kTaskFailed;
}

int NeuralNet::LoadFromFile(LTaskContext& task, const wchar_t* path)
{
    task.SetStatusText(L"Loading network from SDF file", 0);
    LFileReadStream input;
    ChunkReader reader;
    if (!path || !input.Open(path) || !reader.Open(input, kChunkStreamKindFile))
        return kTaskFailed;
    const int result = ReadLayers(reader, task);
    m_prepared = false;
    return result;
}

int NeuralNet::SaveToFile(LTaskContext& task, const wchar_t* path) const
{
    task.SetStatusText(L"Saving network to SDF file", 0);
    FileChunkWriter writer;
    if (!writer.Begin(path))
        return kTaskFailed;
    const int result = WriteLayers(writer, task);
    if (result != kTaskDone) {
        writer.Finish();
        return result;
    }
    return writer.Finish() ? kTaskDone : kTaskFailed;
}
