// LImage::ResizeTo, ResizeWithProgress and FlattenToRgb24.
#include <algorithm>
#include <cstring>

#include "foundation/threads/LTaskContext.h"
#include "imaging/LImage.h"
#include "imaging/PixelFormat.h"
#include "imaging/convert/PixelCodec.h"

int LImage::ResizeTo(LImage& source, LImage& destination, int32_t width, int32_t height, bool keepAspect,
                     int32_t method)
{
    return ResizeWithProgress(nullptr, source, destination, width, height, keepAspect, method);
}

int LImage::ResizeWithProgress(LTaskContext* task, LImage& source, LImage& destination, int32_t width, int32_t height,
                               bool keepAspect, int32_t method)
{
    if (task && task->IsStopRequested())
        return kTaskStopped;
    const int32_t sourceWidth = source.format.width;
    const int32_t sourceHeight = source.format.height;
    if (!source.IsValid() || &source == &destination) {
        if (&source != &destination)
            destination.Free();
        return kTaskFailed;
    }
    if (keepAspect) {
        const double scale = std::min(double(width) / sourceWidth, double(height) / sourceHeight);
        height = int32_t(sourceHeight * scale + 0.5);
        width = int32_t(sourceWidth * scale + 0.5);
        // A side that rounds to nothing keeps one pixel and the other side the source's proportion.
        if (width == 0) {
            height = sourceHeight / sourceWidth;
            width = 1;
        }
        if (height == 0) {
            height = 1;
            width = sourceWidth / sourceHeight;
        }
    }
    if (width < 1 || height < 1) {
        destination.Free();
        return kTaskFailed;
    }
    destination.Create(source.format.format, width, height);
    if (!destination.IsValid())
        return kTaskFailed;
    destination.format.xResolution = source.format.xResolution;
    destination.format.yResolution = source.format.yResolution;
    const int32_t pixelFormat = source.format.format;
    // A scaling that could not run (no scaler installed for the format) leaves the pixels unwritten:
    // that is a failure, not a resized picture.
    if ((method == 0 && pixelFormat >= kPixelFormatBGRA32 && pixelFormat <= kPixelFormatRGB24) || method == 1) {
        if (!ScaleWithBestMethod(destination, source)) {
            destination.Free();
            return kTaskFailed;
        }
    }
    return destination.IsValid() ? kTaskDone : kTaskFailed;
}

bool LImage::FlattenToRgb24(LImage& source, LImage& destination, int32_t background)
{
    if (!source.IsValid() || &source == &destination)
        return false;
    const int32_t width = source.format.width;
    const int32_t height = source.format.height;
    const int32_t pixelFormat = source.format.format;
    destination.Create(kPixelFormatBGR24, width, height);
    if (!destination.IsValid())
        return false;
    destination.format.xResolution = source.format.xResolution;
    destination.format.yResolution = source.format.yResolution;
    const uint8_t* sourceRows = source.GetPixels();
    uint8_t* targetRows = destination.GetPixels();
    if (!sourceRows || !targetRows)
        return false;
    const bool hasBackground = background != -1;
    const uint8_t bg[3] = {uint8_t(background), uint8_t(background >> 8), uint8_t(background >> 16)};
    const PixelReader read565 = GetPixelReader(kPixelFormat565);
    const PixelReader read555 = GetPixelReader(kPixelFormat555);
    for (int32_t y = 0; y < height; ++y) {
        const uint8_t* in = sourceRows + int64_t(y) * source.rowStride0;
        uint8_t* out = targetRows + int64_t(y) * destination.rowStride0;
        uint8_t quad[4];
        for (int32_t x = 0; x < width; ++x, out += 3) {
            switch (pixelFormat) {
            case kPixelFormatBGRA32:
            case kPixelFormatRGBA32: {
                const uint8_t* p = in + x * 4;
                if (!hasBackground) {
                    std::memcpy(out, p, 3);
                    break;
                }
                const int alpha = p[3];
                for (int c = 0; c < 3; ++c)
                    out[c] = uint8_t(bg[c] + (((int(p[c]) - int(bg[c])) * alpha * 257 + 255) >> 16));
                break;
            }
            case kPixelFormatBGR24:
            case kPixelFormatRGB24:
                std::memcpy(out, in + x * 3, 3);
                break;
            case kPixelFormat565:
                read565(in + x * 2, quad);
                std::memcpy(out, quad, 3);
                break;
            case kPixelFormat1555: {
                const uint8_t* p = in + x * 2;
                if (hasBackground && !(p[1] & 0x80)) {
                    std::memcpy(out, bg, 3);
                } else {
                    read555(p, quad);
                    std::memcpy(out, quad, 3);
                }
                break;
            }
            default:
                break; // other formats leave the pixel as allocated
            }
        }
    }
    return true;
}
