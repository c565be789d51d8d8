#include "trace/denoise/Denoiser.h"

#include "foundation/files/FileQueries.h"
#include "foundation/files/Paths.h"
#include "foundation/memory/LMemory.h"
#include "foundation/threads/LTaskContext.h"
#include "foundation/threads/ParallelFor.h"
#include "foundation/threads/TaskResult.h"
#include "imaging/LImage.h"
#include "imaging/PixelFormat.h"
#include "trace/denoise/ComponentFolder.h"
#include "trace/denoise/GpuNeuralNet.h"
#include "trace/denoise/NeuralNet.h"
#include "imaging/gpu/GpuDevice.h"

#include <atomic>
#include <cstring>
#include <memory>
#include <new>

namespace {

constexpr int32_t kCpuTileSide = 30;
constexpr int32_t kCpuTileStep = 26;
// A tile's first columns and rows are written only at the image's edge: elsewhere the tile before it
// has them away from its own edge.
constexpr int32_t kTileMargin = 3;
constexpr float kByteToUnit = 0.003921569f;
// GPU tiles overlap by as much as the processor's, so that their seams are hidden the same way.
constexpr int32_t kTileOverlap = kCpuTileSide - kCpuTileStep;

std::atomic<bool> g_newDenoisersProcessorOnly{false};

} // namespace

struct Denoiser {
    NeuralNet network;
    GpuNeuralNet gpuNetwork;
    bool loaded = false;
    bool gpu = false;           // the GPU engine's float passes run the network
    bool processorOnly = false; // set for tests
    int32_t gpuTileSide = GpuNeuralNet::kMaxTileSide;
    int32_t gpuTileWidth = 0; // the tile the GPU network was built for
    int32_t gpuTileHeight = 0;
    int32_t width = 0;
    int32_t height = 0;
    LImage cachedInput;  // format 8 copy of the last input
    LImage cachedOutput; // the last result
    int32_t tileWidth = kCpuTileSide;
    int32_t tileHeight = kCpuTileSide;
    int32_t stepX = kCpuTileStep;
    int32_t stepY = kCpuTileStep;
};

Denoiser* CreateDenoiser()
{
    Denoiser* denoiser = new (std::nothrow) Denoiser;
    if (denoiser)
        denoiser->processorOnly = g_newDenoisersProcessorOnly.load();
    return denoiser;
}

void DeleteDenoiser(Denoiser* denoiser)
{
    delete denoiser;
}

bool DenoiserRunsOnGpu(const Denoiser& denoiser)
{
    return denoiser.gpu && !denoiser.processorOnly;
}

void SetDenoiserProcessorOnlyForTesting(Denoiser& denoiser, bool processorOnly)
{
    denoiser.processorOnly = processorOnly;
}

void SetNewDenoisersProcessorOnlyForTesting(bool processorOnly)
{
    g_newDenoisersProcessorOnly.store(processorOnly);
}

void SetDenoiserGpuTileSideForTesting(Denoiser& denoiser, int32_t side)
{
    denoiser.gpuTileSide = side < kTileOverlap + 1             ? kTileOverlap + 1
                           : side > GpuNeuralNet::kMaxTileSide ? GpuNeuralNet::kMaxTileSide
                                                               : side;
}

int LoadDenoiserModel(Denoiser& denoiser, LTaskContext& task)
{
    denoiser.loaded = false;
    wchar_t folder[kPathChars];
    if (!EnsureComponentFolder(&task, L"mldenoiser_float", folder))
        return kTaskFailed;
    wchar_t path[kPathChars];
    JoinPath(path, folder, L"mldenoiser_float.nn");
    if (!PathExists(path))
        return kTaskFailed;
    NeuralNet& network = denoiser.network;
    if (!network.SetTileSize(kCpuTileSide, kCpuTileSide) || !network.AddStandardLayers())
        return kTaskFailed;
    const int result = network.LoadFromFile(task, path);
    denoiser.loaded = result == kTaskDone;
    // The GPU network takes the same weights when the engine's float passes are there.
    denoiser.gpu = result == kTaskDone && LGpuDevice::IsAvailable() && FloatPassesAvailable();
    denoiser.gpuTileWidth = denoiser.gpuTileHeight = 0;
    return result;
}

namespace {

// The tiles of the processor path, spread over the worker pool. Each tile writes only its own share of
// the output (from its third column and row on, or from the image's edge, up to where the next tile
// takes over), so that tiles never write the same pixel and the result is the same in any order: the
// pixel a later tile would overwrite in a left-to-right, top-to-bottom walk is left to that tile.
struct TileWalk {
    Denoiser* denoiser;
    const uint8_t* luma;
    uint32_t lumaStride;
    uint8_t* out;
    uint32_t outStride;
    int32_t width, height;
    int32_t columns, rows;
    int32_t writeWidth, writeHeight; // pixels at or past these keep their luminance
};

// One tile: its luminance in, the network, the written share of its pixels out. Each tile writes only
// its own share (from its fourth column and row on, or from the image's edge, up to where the next tile
// takes over), so that tiles never write the same pixel and any order gives the result of the walk in
// which a later tile overwrites an earlier one.
template <class Forward>
bool DenoiseTile(const TileWalk& walk, int32_t index, float* input, float* output, Forward forward)
{
    const Denoiser& d = *walk.denoiser;
    const int32_t tw = d.tileWidth, th = d.tileHeight;
    // Tiles in the order of the walk: columns, and within a column its rows.
    const int32_t tx = index / walk.rows, ty = index % walk.rows;
    const int32_t left = tx * d.stepX, top = ty * d.stepY;
    const int32_t right = left + tw < walk.width ? left + tw : walk.width;
    const int32_t bottom = top + th < walk.height ? top + th : walk.height;
    std::memset(input, 0, sizeof(float) * size_t(tw) * th);
    for (int32_t y = top; y < bottom; ++y) {
        const uint8_t* row = walk.luma + size_t(y) * walk.lumaStride;
        for (int32_t x = left; x < right; ++x)
            input[(y - top) * tw + (x - left)] = kByteToUnit * row[x];
    }
    if (!forward(input, output))
        return false;
    const int32_t x0 = tx == 0 ? 0 : left + kTileMargin;
    const int32_t y0 = ty == 0 ? 0 : top + kTileMargin;
    int32_t x1 = tx + 1 < walk.columns ? left + d.stepX + kTileMargin : right;
    int32_t y1 = ty + 1 < walk.rows ? top + d.stepY + kTileMargin : bottom;
    x1 = x1 < right ? x1 : right;
    y1 = y1 < bottom ? y1 : bottom;
    x1 = x1 < walk.writeWidth ? x1 : walk.writeWidth;
    y1 = y1 < walk.writeHeight ? y1 : walk.writeHeight;
    for (int32_t y = y0; y < y1; ++y) {
        uint8_t* row = walk.out + size_t(y) * walk.outStride;
        for (int32_t x = x0; x < x1; ++x) {
            const int32_t i = (y - top) * tw + (x - left);
            const float v = (input[i] - output[i]) * 255.0f + 0.5f;
            row[x] = uint8_t(v <= 0.0f ? 0 : v >= 255.0f ? 255 : int32_t(v));
        }
    }
    return true;
}

// The processor's tiles, spread over the worker pool, each band with working memory of its own.
class DenoiseTilesJob : public LParallelJob {
public:
    TileWalk m_walk;
    std::atomic<bool> m_failed{false}; // a band ran out of memory

    LWaitResult Process(LTaskContext& context, int32_t first, int32_t end) override
    {
        ConvScratch* scratch = CreateConvScratch();
        if (!scratch) {
            m_failed.store(true);
            return LWaitTimedOut;
        }
        NeuralNet& network = m_walk.denoiser->network;
        auto forward = [&](const float* in, float* out) { return network.ForwardTile(in, out, *scratch); };
        float input[NeuralNet::kMaxTileSide * NeuralNet::kMaxTileSide];
        float output[NeuralNet::kMaxTileSide * NeuralNet::kMaxTileSide];
        LWaitResult result = LWaitDone;
        for (int32_t index = first; index < end; ++index) {
            if (context.IsStopRequested()) {
                result = LWaitStopped;
                break;
            }
            if (!DenoiseTile(m_walk, index, input, output, forward)) {
                m_failed.store(true);
                result = LWaitTimedOut;
                break;
            }
        }
        DeleteConvScratch(scratch);
        return result;
    }
};

// The GPU's tiles, one after the other on the calling thread (the device serialises them anyway).
int DenoiseTilesOnGpu(const TileWalk& walk, LTaskContext& task)
{
    Denoiser& d = *walk.denoiser;
    const size_t tileValues = size_t(d.tileWidth) * d.tileHeight;
    std::unique_ptr<float[]> input(new (std::nothrow) float[tileValues]);
    std::unique_ptr<float[]> output(new (std::nothrow) float[tileValues]);
    if (!input || !output)
        return kTaskFailed;
    auto forward = [&d](const float* in, float* out) { return d.gpuNetwork.ForwardTile(in, out); };
    const int32_t tiles = walk.columns * walk.rows;
    for (int32_t index = 0; index < tiles; ++index) {
        if (task.IsStopRequested())
            return kTaskStopped;
        if (!DenoiseTile(walk, index, input.get(), output.get(), forward))
            return kTaskFailed;
        task.SetProgress(double(index + 1) / tiles);
    }
    return kTaskDone;
}

// Gives every pixel of the result the alpha of the source pixel at the same place. A pixel of an RGB
// picture whose luminance the network left as it was keeps its source value whole: the trip through
// the planar format would otherwise move it (opaque white came back as 254, which tracing no longer
// takes for white).
void KeepSourcePixels(LImage& result, LImage& source, LImage& reference, LImage& output)
{
    const int32_t format = source.format.format;
    const int32_t bytes = IsRgbFormat(format) ? GetBytesPerPixel(format) : 0;
    uint8_t* to = result.GetPixels();
    const uint8_t* from = source.GetPixels();
    const uint8_t* before = reference.GetPixels();
    const uint8_t* after = output.GetPixels();
    if (!to || !from || (!bytes && !HasAlphaChannel(format)))
        return;
    for (int32_t y = 0; y < source.format.height; ++y) {
        uint8_t* t = to + size_t(y) * result.rowStride0;
        const uint8_t* f = from + size_t(y) * source.rowStride0;
        const uint8_t* b = before ? before + size_t(y) * reference.rowStride0 : nullptr;
        const uint8_t* a = after ? after + size_t(y) * output.rowStride0 : nullptr;
        for (int32_t x = 0; x < source.format.width; ++x) {
            if (bytes && b && a && b[x] == a[x]) {
                std::memcpy(t + size_t(x) * bytes, f + size_t(x) * bytes, size_t(bytes));
            } else if (format == kPixelFormat1555) {
                t[2 * x + 1] = uint8_t((t[2 * x + 1] & 0x7F) | (f[2 * x + 1] & 0x80));
            } else if (Is32BitFormat(format)) {
                t[4 * x + 3] = f[4 * x + 3];
            }
        }
    }
}

} // namespace

int RunDenoiser(Denoiser& denoiser, LTaskContext& task, LImage& image)
{
    denoiser.width = image.format.width;
    denoiser.height = image.format.height;
    if (!image.IsValid() || denoiser.width <= 0 || denoiser.height <= 0)
        return kTaskFailed;
    if (!denoiser.loaded) {
        const int loaded = LoadDenoiserModel(denoiser, task);
        if (loaded != kTaskDone)
            return loaded;
    }
    LImageFormat planar;
    planar.Init(kPixelFormatI420, denoiser.width, denoiser.height);
    LImage reference(planar), output(planar);
    if (!reference.IsValid() || !output.IsValid() || !LImage::CopyConvert(reference, image) ||
        !LImage::CopyConvert(output, image))
        return kTaskFailed;
    if (denoiser.cachedOutput.IsValid() && LImage::PixelsEqual(reference, denoiser.cachedInput) &&
        denoiser.cachedOutput.format.format == image.format.format && LImage::SameSize(denoiser.cachedOutput, image)) {
        LImage copy;
        if (!copy.CopyFrom(denoiser.cachedOutput) || !copy.IsValid())
            return kTaskFailed;
        image.TakeFrom(copy);
        task.SetProgress(1.0);
        return kTaskDone;
    }
    const uint8_t* luma = reference.GetPixels();
    uint8_t* out = output.GetPixels();
    if (!luma || !out || !denoiser.network.Prepare())
        return kTaskFailed;

    // The GPU path takes tiles of up to 360 x 360 (the whole image when it is smaller), overlapping as
    // the processor's do; it writes up to the image's edge.
    const bool onGpu = denoiser.gpu && !denoiser.processorOnly;
    if (onGpu) {
        const int32_t side = denoiser.gpuTileSide;
        denoiser.tileWidth = denoiser.width < side ? denoiser.width : side;
        denoiser.tileHeight = denoiser.height < side ? denoiser.height : side;
        denoiser.stepX = denoiser.width > side ? side - kTileOverlap : denoiser.tileWidth;
        denoiser.stepY = denoiser.height > side ? side - kTileOverlap : denoiser.tileHeight;
        if ((denoiser.gpuTileWidth != denoiser.tileWidth || denoiser.gpuTileHeight != denoiser.tileHeight) &&
            !denoiser.gpuNetwork.Build(denoiser.network, denoiser.tileWidth, denoiser.tileHeight))
            return kTaskFailed;
        denoiser.gpuTileWidth = denoiser.tileWidth;
        denoiser.gpuTileHeight = denoiser.tileHeight;
    } else {
        denoiser.tileWidth = denoiser.tileHeight = kCpuTileSide;
        denoiser.stepX = denoiser.stepY = kCpuTileStep;
    }
    TileWalk walk;
    walk.denoiser = &denoiser;
    walk.luma = luma;
    walk.lumaStride = reference.rowStride0;
    walk.out = out;
    walk.outStride = output.rowStride0;
    walk.width = denoiser.width;
    walk.height = denoiser.height;
    walk.columns = (denoiser.width + denoiser.stepX - 1) / denoiser.stepX;
    walk.rows = (denoiser.height + denoiser.stepY - 1) / denoiser.stepY;
    // The processor path leaves the image's last two columns and rows as they are.
    walk.writeWidth = onGpu ? denoiser.width : denoiser.width - 2;
    walk.writeHeight = onGpu ? denoiser.height : denoiser.height - 2;
    if (onGpu) {
        const int tiles = DenoiseTilesOnGpu(walk, task);
        if (tiles != kTaskDone)
            return tiles;
    } else {
        DenoiseTilesJob job;
        job.m_walk = walk;
        const int tiles = RunParallelFor(task, job, walk.columns * walk.rows);
        if (tiles != kTaskDone)
            return tiles;
        if (job.m_failed.load())
            return kTaskFailed;
    }
    if (task.IsStopRequested())
        return kTaskStopped;

    LImage result(image.format);
    if (result.IsValid() && LImage::CopyConvert(result, output))
        KeepSourcePixels(result, image, reference, output);
    if (task.IsStopRequested())
        return kTaskStopped;
    if (!result.IsValid()) {
        task.ReportError(L"Out of memory");
        return kTaskFailed;
    }
    image.TakeFrom(result);
    denoiser.cachedInput.TakeFrom(reference);
    if (!denoiser.cachedOutput.CopyFrom(image))
        denoiser.cachedOutput.Free();
    task.SetProgress(1.0);
    return kTaskDone;
}
