#include <cstring>

#include "foundation/threads/LNullTaskContext.h"
#include "foundation/threads/LTaskContext.h"
#include "imaging/gpu/GpuImagePass.h"
#include "imaging/ImagePixelIterator.h"
#include "imaging/LImage.h"
#include "imaging/convert/PixelCodec.h"
#include "imaging/PixelFormat.h"
#include "imaging/convert/YuvFill.h"

int LImage::Fill(LImageColour colour)
{
    LNullTaskContext task;
    return FillWithProgress(colour, &task);
}

int LImage::FillWithProgress(LImageColour colour, LTaskContext* task)
{
    if (!IsValid())
        return kTaskFailed;
    if (IsGpuHeld() && FillImageOnGpu(*this, colour))
        return kTaskDone;
    if (IsYuvFormat(format.format))
        return FillYuvImage(*this, uint8_t(colour), uint8_t(colour >> 8), uint8_t(colour >> 16), task);
    uint8_t* pixels = GetPixels();
    if (!pixels)
        return kTaskFailed;
    const uint8_t bgra[4] = {uint8_t(colour), uint8_t(colour >> 8), uint8_t(colour >> 16), uint8_t(colour >> 24)};
    bool colourful = bgra[0] || bgra[1] || bgra[2];
    if (colour != 0 && (HasAlphaChannel(format.format) || colourful)) {
        PixelWriter write = GetPixelWriter(format.format);
        int32_t step = GetWalkBytesPerPixel(format.format);
        uint8_t* row = pixels;
        for (int32_t x = 0; x < format.width; ++x)
            write(row + intptr_t(x) * step, bgra);
        int32_t interval = format.height / 100;
        if (interval < 500)
            interval = 500;
        // The first row is number 1; the stop check comes before filling each row whose number is a
        // multiple of the interval.
        for (int32_t n = 2; n <= format.height; ++n) {
            if (n % interval == 0 && task && task->IsStopRequested())
                return kTaskStopped;
            std::memcpy(pixels + int64_t(rowStride0) * (n - 1), row, rowStride0);
        }
        return kTaskDone;
    }
    std::memset(pixels, 0, GetByteSize32());
    return kTaskDone;
}

void LImage::Clear()
{
    if (!IsValid())
        return;
    if (IsGpuHeld() && FillImageOnGpu(*this, 0))
        return;
    if (IsRgbFormat(format.format)) {
        if (uint8_t* pixels = GetPixels())
            std::memset(pixels, 0, GetByteSize32());
        return;
    }
    Fill(0);
}
