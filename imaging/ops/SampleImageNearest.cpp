#include "imaging/ops/SampleImageNearest.h"

#include <cstring>
#include <vector>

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
int SampleRows(LImage& destination, LImage& source, const std::vector<int32_t>& cols, const std::vector<int32_t>& rows)
{
    uint8_t* from = source.GetPixels();
    uint8_t* to = destination.GetBuffer();
    if (!from || !to)
        return kTaskFailed;
    int32_t sourceWidth = source.format.width, sourceHeight = source.format.height;
    for (size_t j = 0; j < rows.size(); ++j) {
        int32_t row = rows[j];
        if (row < 0 || row >= sourceHeight)
            return kTaskFailed;
        const uint8_t* in = from + int64_t(source.rowStride0) * row;
        uint8_t* out = to + int64_t(destination.rowStride0) * int64_t(j);
        for (size_t i = 0; i < cols.size(); ++i) {
            // A column past the row's end would read the next row or beyond the image.
            if (cols[i] < 0 || cols[i] >= sourceWidth)
                return kTaskFailed;
            std::memcpy(out + i * N, in + int64_t(cols[i]) * N, N);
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
    std::vector<int32_t> cols(static_cast<size_t>(width)), rows(static_cast<size_t>(height));
    for (int32_t i = 0; i < width; ++i)
        cols[size_t(i)] = int32_t(w * (i + 0.5) / width + x);
    for (int32_t j = 0; j < height; ++j)
        rows[size_t(j)] = int32_t(h * (j + 0.5) / height + y);
    int result = kTaskFailed;
    switch (bytes) {
    case 4:
        result = SampleRows<4>(destination, source, cols, rows);
        break;
    case 3:
        result = SampleRows<3>(destination, source, cols, rows);
        break;
    default:
        result = SampleRows<2>(destination, source, cols, rows);
        break;
    }
    if (result == kTaskDone && task)
        task->SetProgress(1.0);
    return result;
}
