#include "imaging/ops/SampleImageNearest.h"

#include <cstdint>
#include <cstring>

#include "foundation/memory/LMemory.h"
#include "foundation/threads/LTaskContext.h"
#include "imaging/LImage.h"
#include "imaging/PixelFormat.h"

namespace {

int BytesPerSample(int32_t format)
{
    switch (format) {
    case kPixelFormatBGRA32:
    case kPixelFormatRGBA32:
        return 4;
    case kPixelFormatBGR24:
        return 3;
    case kPixelFormat565:
    case kPixelFormat1555:
    case kPixelFormat555:
        return 2;
    default:
        return 0;
    }
}

template <int N>
int SampleRows(LImage& destination, LImage& source, const int32_t* cols, int32_t width, const int32_t* rows,
               int32_t height)
{
    uint8_t* from = source.GetPixels();
    uint8_t* to = destination.GetBuffer();
    if (!from || !to)
        return kTaskFailed;
    int32_t sourceWidth = source.format.width, sourceHeight = source.format.height;
    for (int32_t j = 0; j < height; ++j) {
        int32_t row = rows[j];
        if (row < 0 || row >= sourceHeight)
            return kTaskFailed;
        const uint8_t* in = from + int64_t(source.rowStride0) * row;
        uint8_t* out = to + int64_t(destination.rowStride0) * int64_t(j);
        for (int32_t i = 0; i < width; ++i) {
            // A column past the row's end would read the next row or beyond the image.
            if (cols[i] < 0 || cols[i] >= sourceWidth)
                return kTaskFailed;
            std::memcpy(out + intptr_t(i) * N, in + int64_t(cols[i]) * N, N);
        }
    }
    return kTaskDone;
}

} // namespace

int SampleImageNearest(LTaskContext* task, double x, double y, double w, double h, LImage& destination, LImage& source)
{
    if (task && task->IsStopRequested())
        return kTaskStopped;
    int bytes = BytesPerSample(source.format.format);
    if (!bytes || !source.IsValid() || !destination.IsValid() || destination.format.format != source.format.format)
        return kTaskFailed;
    int32_t sourceWidth = source.format.width, sourceHeight = source.format.height;
    if (x + w > sourceWidth)
        w = sourceWidth - x;
    if (y + h > sourceHeight)
        h = sourceHeight - y;
    int32_t width = destination.format.width, height = destination.format.height;
    // The source column of every destination column and the source row of every destination row, in
    // one block through the guarded allocation: a huge destination is refused, not thrown on.
    const uint64_t bytes64 = (uint64_t(width) + uint64_t(height)) * sizeof(int32_t);
    if (bytes64 > SIZE_MAX)
        return kTaskFailed;
    auto* cols = static_cast<int32_t*>(AllocateChecked(size_t(bytes64)));
    if (!cols)
        return kTaskFailed;
    int32_t* rows = cols + width;
    for (int32_t i = 0; i < width; ++i)
        cols[i] = int32_t(w * (i + 0.5) / width + x);
    for (int32_t j = 0; j < height; ++j)
        rows[j] = int32_t(h * (j + 0.5) / height + y);
    int result = kTaskFailed;
    switch (bytes) {
    case 4:
        result = SampleRows<4>(destination, source, cols, width, rows, height);
        break;
    case 3:
        result = SampleRows<3>(destination, source, cols, width, rows, height);
        break;
    default:
        result = SampleRows<2>(destination, source, cols, width, rows, height);
        break;
    }
    LFree(cols);
    if (result == kTaskDone && task)
        task->SetProgress(1.0);
    return result;
}
