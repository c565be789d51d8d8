#include <cstring>

#include "foundation/memory/LMemory.h"
#include "foundation/threads/LNullTaskContext.h"
#include "imaging/BgraRowReader.h"
#include "imaging/LImage.h"
#include "imaging/PixelFormat.h"
#include "imaging/ops/PaletteGeneration.h"

namespace {

constexpr uint32_t kCacheCells = 0x40000;
constexpr uint64_t kCacheMemoryFloor = 2097152;

bool PaletteHasTransparentIndex(const ColourPalette& palette)
{
    return palette.transparentIndex < palette.count;
}

// The checks shared by both maps; the destination is made format 12 at the source's size.
bool PrepareMap(IndexedConversionRequest& request, LTaskContext* task)
{
    if (!request.source || !request.source->IsValid()) {
        task->ReportError(L"Invalid source image");
        return false;
    }
    if (!request.palette || request.palette->count == 0 || !request.palette->entries) {
        task->ReportError(L"Invalid color palette");
        return false;
    }
    if (request.destination)
        request.destination->Create(kPixelFormatIndexed8, request.source->format.width, request.source->format.height);
    if (!request.destination || !request.destination->IsValid() || !request.destination->GetPixels()) {
        task->ReportError(L"Invalid destination image");
        return false;
    }
    return true;
}

bool ReportRowProgress(LTaskContext* task, double fraction, double& reported)
{
    if (fraction - reported < 0.01)
        return false;
    task->SetProgress(fraction);
    reported = fraction;
    return false;
}

uint8_t AddClamped(uint8_t value, int32_t error)
{
    const int32_t sum = value + error;
    return uint8_t(sum < 0 ? 0 : sum > 255 ? 255 : sum);
}

// Adds k/16 of each channel's error to a B,G,R pixel.
void Spread(uint8_t* bgra, const int32_t* error, int32_t k)
{
    for (int c = 0; c < 3; ++c)
        bgra[c] = AddClamped(bgra[c], (k * error[c]) >> 4);
}

} // namespace

int32_t FindNearestColour(uint8_t blue, uint8_t green, uint8_t red, const ColourPalette& palette)
{
    int32_t best = -1;
    uint32_t bestDistance = UINT32_MAX;
    const uint8_t* entry = palette.entries;
    for (uint32_t i = 0; i < palette.count; ++i, entry += 3) {
        if (i == palette.transparentIndex)
            continue;
        const int32_t db = int32_t(blue) - entry[0];
        const int32_t dg = int32_t(green) - entry[1];
        const int32_t dr = int32_t(red) - entry[2];
        const uint32_t distance = uint32_t(db * db + dg * dg + dr * dr);
        if (distance < bestDistance) {
            best = int32_t(i);
            bestDistance = distance;
            if (distance == 0)
                break;
        }
    }
    return best;
}

NearestColourCache::~NearestColourCache()
{
    if (!m_cells)
        return;
    for (uint32_t i = 0; i < kCacheCells; ++i)
        LFree(m_cells[i]);
    LFree(m_cells);
}

void NearestColourCache::Init(const ColourPalette& palette)
{
    m_palette = &palette;
    if (m_cells || GetAvailableMemory() < kCacheMemoryFloor)
        return;
    m_cells = static_cast<Cell**>(AllocateChecked(sizeof(Cell*) * kCacheCells));
    if (m_cells)
        std::memset(m_cells, 0, sizeof(Cell*) * kCacheCells);
}

uint8_t NearestColourCache::Search(uint8_t blue, uint8_t green, uint8_t red) const
{
    const int32_t index = FindNearestColour(blue, green, red, *m_palette);
    // Only the transparent entry is left: a visible pixel takes it, the one index there is.
    return uint8_t(index >= 0 ? index : int32_t(m_palette->transparentIndex));
}

uint8_t NearestColourCache::Lookup(uint8_t blue, uint8_t green, uint8_t red)
{
    if (!m_cells)
        return Search(blue, green, red);
    Cell*& cell = m_cells[((blue & 0xFC) << 10) + ((green & 0xFC) << 4) + (red >> 2)];
    if (!cell) {
        cell = static_cast<Cell*>(LMalloc(sizeof(Cell)));
        if (!cell)
            return Search(blue, green, red);
        cell->known = 0;
    }
    const uint32_t slot = ((blue & 3) << 4) + ((green & 3) << 2) + (red & 3);
    const uint64_t bit = uint64_t(1) << slot;
    if (cell->known & bit)
        return cell->results[slot];
    const uint8_t result = Search(blue, green, red);
    cell->results[slot] = result;
    cell->known |= bit;
    return result;
}

int MapToPalette(IndexedConversionRequest& request, LTaskContext* task)
{
    LNullTaskContext nullTask;
    if (!task)
        task = &nullTask;
    if (!PrepareMap(request, task))
        return kTaskFailed;
    const ColourPalette& palette = *request.palette;
    NearestColourCache cache;
    cache.Init(palette);
    BgraRowReader rows;
    if (!rows.Init(*request.source))
        return kTaskFailed;
    LImage& destination = *request.destination;
    uint8_t* out = destination.GetPixels();
    const int32_t width = destination.format.width;
    const int32_t height = destination.format.height;
    const bool hasTransparent = PaletteHasTransparentIndex(palette);
    const uint8_t transparent = uint8_t(palette.transparentIndex);
    double reported = -1;
    for (int32_t y = 0; y < height; ++y, out += destination.rowStride0) {
        if (task->IsStopRequested())
            return kTaskStopped;
        ReportRowProgress(task, double(y) / height, reported);
        const uint8_t* pixel = rows.Row(y);
        for (int32_t x = 0; x < width; ++x, pixel += 4)
            out[x] = hasTransparent && pixel[3] == 0 ? transparent : cache.Lookup(pixel[0], pixel[1], pixel[2]);
    }
    return kTaskDone;
}

int MapToPaletteDithered(IndexedConversionRequest& request, LTaskContext* task)
{
    LNullTaskContext nullTask;
    if (!task)
        task = &nullTask;
    if (!PrepareMap(request, task))
        return kTaskFailed;
    const ColourPalette& palette = *request.palette;
    NearestColourCache cache;
    cache.Init(palette);
    BgraRowReader rows;
    if (!rows.Init(*request.source))
        return kTaskFailed;
    LImage& destination = *request.destination;
    const int32_t width = destination.format.width;
    const int32_t height = destination.format.height;
    uint8_t* buffers = static_cast<uint8_t*>(AllocateChecked(size_t(width) * 8));
    if (!buffers)
        return kTaskFailed;
    uint8_t* current = buffers;
    uint8_t* next = buffers + size_t(width) * 4;
    rows.CopyRow(0, current);
    if (height == 1)
        std::memcpy(next, current, size_t(width) * 4);
    const bool hasTransparent = PaletteHasTransparentIndex(palette);
    uint8_t* out = destination.GetPixels();
    double reported = -1;
    for (int32_t y = 0; y < height; ++y, out += destination.rowStride0) {
        if (task->IsStopRequested()) {
            LFree(buffers);
            return kTaskStopped;
        }
        ReportRowProgress(task, double(y) / height, reported);
        if (y > 0) {
            uint8_t* swap = current;
            current = next;
            next = swap;
        }
        const bool hasNext = y + 1 < height;
        if (hasNext)
            rows.CopyRow(y + 1, next);
        uint8_t* pixel = current;
        for (int32_t x = 0; x < width; ++x, pixel += 4) {
            uint8_t index;
            int32_t error[3] = {};
            if (hasTransparent && pixel[3] == 0) {
                index = uint8_t(palette.transparentIndex);
            } else {
                index = cache.Lookup(pixel[0], pixel[1], pixel[2]);
                const uint8_t* entry = palette.entries + 3 * size_t(index);
                for (int c = 0; c < 3; ++c)
                    error[c] = int32_t(pixel[c]) - entry[c];
            }
            out[x] = index;
            // Only a pixel lighter than its entry in some channel spreads its error.
            if (error[0] <= 0 && error[1] <= 0 && error[2] <= 0)
                continue;
            if (x + 1 < width)
                Spread(pixel + 4, error, 7);
            if (hasNext) {
                uint8_t* below = next + size_t(x) * 4;
                if (x > 0)
                    Spread(below - 4, error, 3);
                Spread(below, error, 5);
                if (x + 1 < width)
                    Spread(below + 4, error, 1);
            }
        }
    }
    LFree(buffers);
    return kTaskDone;
}

int ConvertToIndexed(IndexedConversionRequest& request, LTaskContext* task)
{
    LNullTaskContext nullTask;
    if (!task)
        task = &nullTask;
    task->SetStatusText(L"Converting to indexed color", 0);
    return request.dither == 1 ? MapToPaletteDithered(request, task) : MapToPalette(request, task);
}
