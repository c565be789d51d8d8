// MakePencilTexture: the pencil-hatching picture stretched bilinearly to the sketched picture's size.
#include "elements/sketch/SketchSteps.h"

#include "foundation/threads/LNullTaskContext.h"
#include "foundation/threads/ParallelFor.h"
#include "imaging/ImageFileTypes.h"
#include "imaging/LImage.h"
#include "imaging/PixelFormat.h"

#include <vector>

namespace {

// Where a destination column or row samples the source: the two neighbours and the weight (0 to 256)
// of the second, pixel centres mapped onto pixel centres and clamped at the edges.
struct SamplePlace {
    int32_t first;
    int32_t second;
    uint32_t weight;
};

std::vector<SamplePlace> SamplePlaces(int32_t sourceLength, int32_t length)
{
    std::vector<SamplePlace> places(size_t(length > 0 ? length : 0));
    const double step = double(sourceLength) / length;
    for (int32_t i = 0; i < length; ++i) {
        double at = (i + 0.5) * step - 0.5;
        if (at < 0.0)
            at = 0.0;
        int32_t first = int32_t(at);
        if (first > sourceLength - 1)
            first = sourceLength - 1;
        const int32_t second = first + 1 < sourceLength ? first + 1 : first;
        places[size_t(i)] = {first, second, uint32_t((at - first) * 256.0 + 0.5)};
    }
    return places;
}

// Stretches a 32-bit picture over the whole destination, rows in bands on the worker pool.
class StretchRowsJob : public LParallelJob {
public:
    const uint8_t* m_source;
    intptr_t m_sourceStride;
    uint8_t* m_destination;
    intptr_t m_destinationStride;
    const SamplePlace* m_columns;
    const SamplePlace* m_rows;
    int32_t m_width;

    LWaitResult Process(LTaskContext&, int32_t first, int32_t end) override
    {
        for (int32_t y = first; y < end; ++y) {
            const SamplePlace& row = m_rows[y];
            const uint8_t* upper = m_source + row.first * m_sourceStride;
            const uint8_t* lower = m_source + row.second * m_sourceStride;
            uint8_t* out = m_destination + y * m_destinationStride;
            for (int32_t x = 0; x < m_width; ++x, out += 4) {
                const SamplePlace& column = m_columns[x];
                const uint8_t* a = upper + 4 * column.first;
                const uint8_t* b = upper + 4 * column.second;
                const uint8_t* c = lower + 4 * column.first;
                const uint8_t* d = lower + 4 * column.second;
                for (int i = 0; i < 4; ++i) {
                    const uint32_t top = a[i] * (256 - column.weight) + b[i] * column.weight;
                    const uint32_t bottom = c[i] * (256 - column.weight) + d[i] * column.weight;
                    out[i] = uint8_t((top * (256 - row.weight) + bottom * row.weight + 32768) >> 16);
                }
            }
        }
        return LWaitDone;
    }
};

} // namespace

void MakePencilTexture(LImage& out, int32_t width, int32_t height)
{
    out.Free();
    if (width <= 0 || height <= 0)
        return;
    LImage decoded;
    if (!LImage::LoadFromResource(decoded, MAKEINTRESOURCEW(kPencilTextureResource), kMemoryImagePng) ||
        !decoded.IsValid())
        return;
    LImage converted;
    LImage* picture = &decoded;
    if (decoded.format.format != kPixelFormatBGRA32) {
        converted.Create(kPixelFormatBGRA32, decoded.format.width, decoded.format.height);
        if (!converted.IsValid() || !LImage::CopyConvert(converted, decoded))
            return;
        picture = &converted;
    }
    const uint8_t* source = picture->GetPixels();
    out.Create(kPixelFormatBGRA32, width, height);
    uint8_t* pixels = out.IsValid() ? out.GetPixels() : nullptr;
    if (!source || !pixels) {
        out.Free();
        return;
    }
    const std::vector<SamplePlace> columns = SamplePlaces(picture->format.width, width);
    const std::vector<SamplePlace> rows = SamplePlaces(picture->format.height, height);
    StretchRowsJob stretch;
    stretch.m_source = source;
    stretch.m_sourceStride = intptr_t(picture->rowStride0);
    stretch.m_destination = pixels;
    stretch.m_destinationStride = intptr_t(out.rowStride0);
    stretch.m_columns = columns.data();
    stretch.m_rows = rows.data();
    stretch.m_width = width;
    LNullTaskContext context;
    RunParallelFor(context, stretch, height);
    for (int32_t y = 0; y < height; ++y) {
        uint32_t* row = reinterpret_cast<uint32_t*>(pixels + intptr_t(y) * out.rowStride0);
        for (int32_t x = 0; x < width; ++x)
            if (row[x] == 0)
                row[x] = 0x00FFFFFFu;
    }
}
