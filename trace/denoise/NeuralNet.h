// The denoiser's convolutional network on the processor: an input layer (1 channel in, 32 filters,
// ReLU), 8 hidden layers (32 in, 32 filters, batch normalisation with stored statistics, then ReLU) and
// an output layer (32 in, 1 filter), all 3 x 3 kernels with stride 1 and zero padding 1, over one tile
// of up to 32 x 32 values. Its weights are read from and written to the model file (FileChunkWriter.h
// lists the tags).
#pragma once

#include <cstdint>

class ChunkCursor;
class ChunkReader;
class FileChunkWriter;
class LTaskContext;

// A tile-sized float array of the network's input (count values, row by row).
struct FloatBuffer {
    float* values = nullptr;
    uint32_t count = 0;

    FloatBuffer() = default;
    ~FloatBuffer();
    FloatBuffer(const FloatBuffer&) = delete;
    FloatBuffer& operator=(const FloatBuffer&) = delete;
    // count zeroed floats; false (empty) when memory runs out.
    bool Allocate(uint32_t n);
};

// One output channel: kernel x kernel x input channels weights (per input channel 3 x 3 row by row)
// and a bias.
struct ConvFilter {
    float* weights = nullptr;
    uint32_t weightCount = 0;
    float bias = 0;
};

// A filter of a hidden layer adds the batch-normalisation statistics (initially 0, 1, 1, 0).
struct BatchNormConvFilter : ConvFilter {
    float mean = 0;
    float variance = 1;
    float scale = 1;
    float shift = 0;
};

enum class ConvLayerKind { Input, Hidden, Output };

struct ConvLayer {
    ConvLayerKind kind = ConvLayerKind::Input;
    int32_t inputChannels = 0;
    int32_t filterCount = 0;
    BatchNormConvFilter* filters = nullptr; // filterCount of them
    float* weightBlock = nullptr;           // every filter's weights, one after the other

    ConvLayer() = default;
    ~ConvLayer();
    ConvLayer(const ConvLayer&) = delete;
    ConvLayer& operator=(const ConvLayer&) = delete;
    bool Init(ConvLayerKind layerKind, int32_t channels, int32_t filters);
    int32_t WeightsPerFilter() const { return 9 * inputChannels; }

    // Each filter as a 2001 chunk: 1007 bias, 1006 weights, then (hidden layers) 1101 to 1104.
    bool Write(FileChunkWriter& writer) const;
    // The 2001 chunks of a 2000 chunk in filter order; 2 for a layer without filters or more filter
    // chunks than filters, else 0 (also when fewer were found).
    int Read(ChunkReader& reader, ChunkCursor& layerChunk);
};

// Per-run working memory of a forward pass (one per worker): padded channel-interleaved activations.
struct ConvScratch;
ConvScratch* CreateConvScratch();
void DeleteConvScratch(ConvScratch* scratch);

class NeuralNet {
public:
    static constexpr int32_t kMaxTileSide = 32;
    static constexpr int32_t kLayerCount = 10;
    static constexpr int32_t kChannels = 32;

    NeuralNet() = default;
    ~NeuralNet();
    NeuralNet(const NeuralNet&) = delete;
    NeuralNet& operator=(const NeuralNet&) = delete;

    // Empties the network and sets the tile size (each side 1 to 32) and the input buffer.
    bool SetTileSize(int32_t width, int32_t height);
    bool AddInputLayer();
    bool AddHiddenLayer();
    bool AddOutputLayer();
    // The standard architecture: input layer, 8 hidden layers, output layer.
    bool AddStandardLayers();
    void Clear();

    int32_t LayerCount() const { return m_layerCount; }
    ConvLayer& Layer(int32_t index) { return m_layers[index]; }
    int32_t TileWidth() const { return m_tileWidth; }
    int32_t TileHeight() const { return m_tileHeight; }
    FloatBuffer& Input() { return m_input; }
    // Call after changing weights, biases or statistics directly.
    void WeightsChanged() { m_prepared = false; }

    // Runs the layers over input (tile width x tile height values, row by row) into the output plane of
    // the network's own scratch; false when the sizes do not match or memory runs out.
    bool Forward(const FloatBuffer& input);
    // The same with a stop check after each layer (1) and progress layers done / layer count.
    int ForwardWithProgress(const FloatBuffer& input, LTaskContext& task);
    // The output of the last Forward at index (row x tile width + column).
    float OutputAt(uint32_t index) const;
    // Packs the weights for the kernels (again after WeightsChanged); false when memory runs out.
    bool Prepare();
    // The thread-safe form once prepared: input values in, output values out (both tile-sized), on a
    // caller's scratch. False before Prepare.
    bool ForwardTile(const float* input, float* output, ConvScratch& scratch);

    int ReadLayers(ChunkReader& reader, LTaskContext& task);
    int WriteLayers(FileChunkWriter& writer, LTaskContext& task) const;
    // 0 done, 1 stopped, 2 failed (file, kind, more layer chunks than layers).
    int LoadFromFile(LTaskContext& task, const wchar_t* path);
    int SaveToFile(LTaskContext& task, const wchar_t* path) const;

private:
    bool AddLayer(ConvLayerKind kind, int32_t channels, int32_t filters);

    ConvLayer m_layers[kLayerCount];
    int32_t m_layerCount = 0;
    int32_t m_tileWidth = 0;
    int32_t m_tileHeight = 0;
    FloatBuffer m_input;
    float* m_output = nullptr; // the last Forward's output plane
    ConvScratch* m_scratch = nullptr;
    // Weights rearranged for the kernels: per layer [tap][input channel][filter], and per channel the
    // factor and offset that batch normalisation reduces to.
    float* m_packed[kLayerCount] = {};
    float* m_factor[kLayerCount] = {};
    float* m_offset[kLayerCount] = {};
    bool m_prepared = false;
};
