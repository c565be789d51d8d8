#include "imaging/ops/PaletteGeneration.h"

#include <cstring>

#include "foundation/memory/LMemory.h"
#include "foundation/threads/LNullTaskContext.h"
#include "foundation/threads/LProgressRange.h"
#include "imaging/BgraRowReader.h"
#include "imaging/LImage.h"
#include "imaging/PixelFormat.h"
#include "imaging/ops/MedianCutQuantiser.h"

namespace {

constexpr uint32_t kHistogramCells = 0x40000; // 64 x 64 x 64

// Sums of the fully transparent pixels, whose mean becomes the transparent entry.
struct TransparentSums {
    float red = 0;
    float green = 0;
    float blue = 0;
    uint32_t count = 0;

    void Add(const uint8_t* bgra)
    {
        blue += bgra[0];
        green += bgra[1];
        red += bgra[2];
        ++count;
    }
    bool AppendTo(ColourPalette& palette) const
    {
        if (count == 0)
            return true;
        return palette.AppendTransparentColour(uint8_t(blue / float(count)), uint8_t(green / float(count)),
                                               uint8_t(red / float(count)));
    }
};

// Reports row progress when it has moved by 0.01, asking for a stop right before; true: stop.
bool RowProgress(LTaskContext* task, double fraction, double& reported)
{
    if (fraction - reported < 0.01)
        return false;
    if (task->IsStopRequested())
        return true;
    task->SetProgress(fraction);
    reported = fraction;
    return false;
}

int OctreePalette(PaletteRequest& request, uint32_t target, LTaskContext* task)
{
    LImage& source = *request.source;
    BgraRowReader rows;
    if (!rows.Init(source))
        return kTaskFailed;
    LOctreeColourNodeFactory root;
    root.target = target;
    TransparentSums transparent;
    const int32_t width = source.format.width;
    const int32_t height = source.format.height;
    double reported = -1;
    for (int32_t y = 0; y < height; ++y) {
        if (task->IsStopRequested())
            return kTaskStopped;
        if (RowProgress(task, double(y) / height, reported))
            return kTaskStopped;
        const uint8_t* pixel = rows.Row(y);
        for (int32_t x = 0; x < width; ++x, pixel += 4) {
            if (!request.opaque && pixel[3] == 0)
                transparent.Add(pixel);
            LOctreeColourKey key;
            key.blue = pixel[0];
            key.green = pixel[1];
            key.red = pixel[2];
            if (root.Insert(key, 0) && ++root.leafCount > target + 256)
                root.Reduce();
        }
    }
    root.Reduce();
    ColourPalette& palette = *request.palette;
    if (!palette.Allocate(root.leafCount))
        return kTaskFailed;
    uint32_t index = 0;
    root.CollectPalette(palette, index);
    palette.transparentIndex = 0xFFFFFFFFu;
    return transparent.AppendTo(palette) ? kTaskDone : kTaskFailed;
}

// The state of one median cut: the exact pixels when the image has no more distinct colours than
// the target (mode 1), else the 6-bit histogram's distinct colours with their counts (mode 2).
struct MedianCutState {
    uint32_t* histogram = nullptr;
    uint8_t* entries = nullptr;
    uint32_t entryCount = 0;
    int mode = 0;
    TransparentSums transparent;

    ~MedianCutState()
    {
        LFree(histogram);
        LFree(entries);
    }
};

int BuildColourHistogram(PaletteRequest& request, uint32_t target, MedianCutState& state, LTaskContext* task)
{
    LImage& source = *request.source;
    const int32_t width = source.format.width;
    const int32_t height = source.format.height;
    task->SetProgress(0);
    if (!ResizeIntArray(&state.histogram, kHistogramCells))
        return kTaskFailed;
    std::memset(state.histogram, 0, kHistogramCells * 4);
    if (task->IsStopRequested())
        return kTaskStopped;
    BgraRowReader rows;
    if (!rows.Init(source))
        return kTaskFailed;
    uint32_t* histogram = state.histogram;
    for (int32_t y = 0; y < height; ++y) {
        const uint8_t* pixel = rows.Row(y);
        for (int32_t x = 0; x < width; ++x, pixel += 4) {
            if (!request.opaque && pixel[3] == 0)
                state.transparent.Add(pixel);
            ++histogram[(pixel[2] >> 2) + ((pixel[1] >> 2) << 6) + ((pixel[0] >> 2) << 12)];
        }
    }
    if (task->IsStopRequested())
        return kTaskStopped;
    uint32_t distinct = 0;
    for (uint32_t i = 0; i < kHistogramCells; ++i)
        distinct += histogram[i] != 0;
    if (task->IsStopRequested())
        return kTaskStopped;

    if (distinct > target) {
        state.mode = 2;
        if (!AllocateWeightedEntries(state.entries, distinct))
            return kTaskFailed;
        uint8_t* entry = state.entries;
        for (uint32_t i = 0; i < kHistogramCells; ++i) {
            if (i % 1000 == 0 && task->IsStopRequested())
                return kTaskStopped;
            const uint32_t count = histogram[i];
            if (!count)
                continue;
            entry[0] = uint8_t(i & 63);
            entry[1] = uint8_t((i >> 6) & 63);
            entry[2] = uint8_t(i >> 12);
            std::memcpy(entry + 3, &count, 4);
            entry += kWeightedEntrySize;
        }
        state.entryCount = distinct;
    } else {
        state.mode = 1;
        LFree(state.histogram);
        state.histogram = nullptr;
    }
    task->SetProgress(0.5);
    if (task->IsStopRequested())
        return kTaskStopped;
    if (state.mode == 1) {
        const uint64_t pixels = uint64_t(width) * uint64_t(height);
        if (pixels > UINT32_MAX / 3 || !AllocatePlainEntries(state.entries, uint32_t(pixels)))
            return kTaskFailed;
        uint8_t* entry = state.entries;
        uint32_t done = 0;
        for (int32_t y = 0; y < height; ++y) {
            const uint8_t* pixel = rows.Row(y);
            for (int32_t x = 0; x < width; ++x, pixel += 4, entry += 3) {
                if (++done % 1000 == 0 && task->IsStopRequested())
                    return kTaskStopped;
                entry[0] = pixel[2];
                entry[1] = pixel[1];
                entry[2] = pixel[0];
            }
        }
        state.entryCount = uint32_t(pixels);
    }
    task->SetProgress(1);
    return kTaskDone;
}

int MedianCutPalette(PaletteRequest& request, uint32_t target, LTaskContext* task)
{
    MedianCutState state;
    {
        LProgressRange range(task, 0, 0.4);
        const int result = BuildColourHistogram(request, target, state, &range);
        if (result != kTaskDone)
            return result;
    }
    if (task->IsStopRequested())
        return kTaskStopped;
    MedianCutQuantiser quantiser;
    quantiser.entries = state.entries;
    quantiser.entryCount = state.entryCount;
    int cut;
    {
        LProgressRange range(task, 0.4, 0.5);
        cut = state.mode == 2 ? quantiser.CutWeighted(range, target) : quantiser.CutPlain(range, target);
    }
    ColourPalette& palette = *request.palette;
    if (!palette.Allocate(quantiser.CountBoxes()))
        return kTaskFailed;
    uint32_t count = 0;
    for (const MedianCutBox* box = quantiser.boxes; box; box = box->next) {
        uint8_t bgr[3];
        if (state.mode == 2) {
            uint64_t sums[3] = {};
            uint64_t total = 0;
            const uint8_t* entry = box->first;
            for (uint32_t i = 0; i < box->count; ++i, entry += kWeightedEntrySize) {
                uint32_t weight;
                std::memcpy(&weight, entry + 3, 4);
                for (int c = 0; c < 3; ++c)
                    sums[c] += uint64_t(weight) * entry[c] * 4;
                total += weight;
            }
            if (!total)
                continue;
            bgr[0] = uint8_t(sums[2] / total);
            bgr[1] = uint8_t(sums[1] / total);
            bgr[2] = uint8_t(sums[0] / total);
        } else {
            double sums[3] = {};
            const uint8_t* entry = box->first;
            for (uint32_t i = 0; i < box->count; ++i, entry += kPlainEntrySize)
                for (int c = 0; c < 3; ++c)
                    sums[c] += entry[c];
            if (!box->count)
                continue;
            bgr[0] = uint8_t(sums[2] / box->count + 0.5);
            bgr[1] = uint8_t(sums[1] / box->count + 0.5);
            bgr[2] = uint8_t(sums[0] / box->count + 0.5);
            bool seen = false;
            for (uint32_t i = 0; i < count && !seen; ++i)
                seen = std::memcmp(palette.entries + 3 * i, bgr, 3) == 0;
            if (seen)
                continue;
        }
        std::memcpy(palette.entries + 3 * count++, bgr, 3);
    }
    palette.count = count;
    palette.transparentIndex = 0xFFFFFFFFu;
    if (!request.opaque && !state.transparent.AppendTo(palette))
        return kTaskFailed;
    task->SetProgress(1.0);
    return cut;
}

} // namespace

int GeneratePalette(PaletteRequest& request, LTaskContext* task)
{
    LNullTaskContext nullTask;
    if (!task)
        task = &nullTask;
    task->SetStatusText(L"Generating color palette", 0);
    if (!request.source || !request.source->IsValid() || !request.palette) {
        task->ReportError(L"Invalid source image");
        return kTaskFailed;
    }
    uint32_t target = request.maximumColours;
    if (!request.opaque && request.source->format.format == kPixelFormatBGRA32 && target > 1)
        --target;
    if (target == 0)
        target = 1;
    if (request.method == kPaletteMedianCut)
        return MedianCutPalette(request, target, task);
    return OctreePalette(request, target, task);
}
