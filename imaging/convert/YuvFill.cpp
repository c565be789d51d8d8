#include "imaging/convert/YuvFill.h"

#include <cstring>

#include "foundation/threads/LTaskContext.h"
#include "imaging/ImageRowCursor.h"
#include "imaging/LImage.h"
#include "imaging/PixelFormat.h"
#include "imaging/convert/YCbCrKernels.h"

namespace {

struct YuvSample {
    uint8_t y, cb, cr;
};

// One 2 x 2 block of the colour through the encoder of the range, so that fills match conversions.
YuvSample SampleOf(uint8_t blue, uint8_t green, uint8_t red, bool fullRange)
{
    const uint8_t pixel[4] = {blue, green, red, 255};
    uint8_t row[8];
    std::memcpy(row, pixel, 4);
    std::memcpy(row + 4, pixel, 4);
    uint8_t y[2], y1[2], cb = 128, cr = 128;
    Yuv420EncodeRows encode = GetYuv420EncodeRows(kPixelFormatBGRA32, fullRange);
    encode(row, row, 2, y, y1, &cb, &cr);
    return {y[0], cb, cr};
}

bool Stopped(LTaskContext* task)
{
    return task && task->IsStopRequested();
}

bool SetPlane(uint8_t* plane, uint8_t value, int64_t bytes)
{
    if (!plane)
        return false;
    std::memset(plane, value, size_t(bytes));
    return true;
}

} // namespace

int FillYuvImage(LImage& image, uint8_t blue, uint8_t green, uint8_t red, LTaskContext* task)
{
    int32_t fmt = image.format.format;
    if (!image.IsValid() || !IsYuvFormat(fmt))
        return kTaskFailed;
    YuvSample s = SampleOf(blue, green, red, fmt == kPixelFormatI420Full);
    int32_t width = image.format.width, height = image.format.height;
    int32_t interval = height / 100;
    if (interval < 500)
        interval = 500;
    if (fmt == kPixelFormatYuv422) {
        ImageRowCursor rows;
        rows.InitForWrite(image, 0);
        const uint8_t group[4] = {s.y, s.cb, s.y, s.cr};
        for (int32_t done = 0; done < height; ++done) {
            if (!rows.IsInRange())
                return kTaskFailed;
            for (int32_t g = 0; g < width / 2; ++g)
                std::memcpy(rows.current + 4 * g, group, 4);
            rows.current += rows.stride;
            if ((done + 1) % interval == 0 && Stopped(task))
                return kTaskStopped;
        }
        return kTaskDone;
    }
    int64_t planeHeight = image.format.GetPlaneHeight();
    if (!SetPlane(image.GetBuffer(), s.y, int64_t(image.rowStride0) * height))
        return kTaskFailed;
    if (fmt == kPixelFormatNv12) {
        ImageRowCursor pairs;
        pairs.InitPlane1(image);
        int32_t count = (image.format.GetPlane1Width() + image.format.GetPlane2Width() + 1) / 2;
        if (!pairs.IsInRange())
            return kTaskFailed;
        for (; pairs.IsInRange(); pairs.current += pairs.stride) {
            for (int32_t x = 0; x < count; ++x) {
                pairs.current[2 * x] = s.cb;
                pairs.current[2 * x + 1] = s.cr;
            }
        }
        return kTaskDone;
    }
    if (Stopped(task))
        return kTaskStopped;
    if (!SetPlane(image.GetPlane1(), s.cb, planeHeight * image.rowStride1))
        return kTaskFailed;
    if (Stopped(task))
        return kTaskStopped;
    if (!SetPlane(image.GetPlane2(), s.cr, planeHeight * image.rowStride2))
        return kTaskFailed;
    return kTaskDone;
}
