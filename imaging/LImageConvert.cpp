// Conversion between pixel formats: a GPU route when an image is GPU-held or the two-plane format
// 10 is involved, else the conversion table, else a detour through format 0. Rectangle copies
// between RGB-class images convert by pairs.
#include <algorithm>
#include <cstring>

#include "foundation/threads/LNullTaskContext.h"
#include "foundation/threads/LTaskContext.h"
#include "imaging/gpu/GpuConstants.h"
#include "imaging/gpu/GpuImagePass.h"
#include "imaging/gpu/GpuShaders.h"
#include "imaging/gpu/GpuTextures.h"
#include "imaging/ImagePixelIterator.h"
#include "imaging/LImage.h"
#include "imaging/convert/PixelConverterTable.h"
#include "imaging/PixelFormat.h"
#include "imaging/convert/RectPixelConverters.h"
#include "imaging/convert/YuvConversions.h"

namespace {

enum class Route { NotHandled, Done, Failed };

void AppendYuvToRgb(GpuConstants& constants)
{
    constants.AppendFloats(-0.0627451f, -0.5019608f, -0.5019608f, 0.0f);
    constants.AppendFloats(1.1643835f, 0.0f, 1.5960268f, 0.0f);
    constants.AppendFloats(1.1643835f, -0.39176652f, -0.8129719f, 0.0f);
    constants.AppendFloats(1.1643835f, 2.0172322f, 0.0f, 0.0f);
}

// The chroma rows take 0.5019608 (128 / 255) on top of the matrix, so that grey has neutral chroma.
void AppendRgbToYuv(GpuConstants& constants)
{
    constants.AppendFloats(0.25678822f, 0.5041294f, 0.09790588f, 0.0627451f);
    constants.AppendFloats(-0.14822291f, -0.2909928f, 0.4392157f, 0.5019608f);
    constants.AppendFloats(0.4392157f, -0.36778834f, -0.071427375f, 0.5019608f);
}

// The destination's own layout when it has one, else the source's size (even for format 10).
void TargetLayout(LImage& destination, LImage& source, int32_t format, LImage& reference)
{
    if (destination.format.IsValid()) {
        reference.format.Init(format, destination.format.width, destination.format.height);
        return;
    }
    int32_t width = source.format.width, height = source.format.height;
    if (format == kPixelFormatNv12) {
        width += width & 1;
        height += height & 1;
    }
    reference.format.Init(format, width, height);
}

// Format 10 into another format through a temporary image: format 0 made by the GPU pass when the
// destination is RGB-class and the GPU is there, else format 8 made by the 10-to-8 converter. The
// destination then takes the temporary over when it has its format, else converts from it.
Route Nv12ThroughTemporary(LImage& destination, LImage& source, bool gpu)
{
    LImage temporary;
    if (gpu && IsRgbFormat(destination.format.format)) {
        LImage reference;
        reference.format.Init(kPixelFormatBGRA32, source.format.width, source.format.height);
        GpuConstants constants;
        AppendYuvToRgb(constants);
        GpuShaderRef& pass = HasSharedNv12() ? GpuPass::nv12ToRgb : GpuPass::planarToRgb;
        if (!RunImagePassWithConstants(temporary, pass, &constants, source, reference))
            return Route::Failed;
    } else {
        if (source.IsGpuHeld() && !source.EnsureCpuPixels())
            return Route::Failed;
        if (!ConvertNv12ToI420(temporary, source))
            return Route::Failed;
    }
    if (destination.format.format == temporary.format.format) {
        destination.TakeFrom(temporary);
        return Route::Done;
    }
    return LImage::CopyConvert(destination, temporary) ? Route::Done : Route::Failed;
}

Route GpuRoute(LImage& destination, LImage& source)
{
    int32_t to = destination.format.format, from = source.format.format;
    bool handles = destination.IsGpuHeld() || (!destination.IsValid() && source.IsGpuHeld()) ||
                   to == kPixelFormatNv12 || from == kPixelFormatNv12;
    if (!handles)
        return Route::NotHandled;
    bool gpu = LGpuDevice::IsAvailable();
    if (from == kPixelFormatNv12 && to != kPixelFormatNv12 && (!gpu || to != kPixelFormatBGRA32))
        return Nv12ThroughTemporary(destination, source, gpu);
    if (!gpu)
        return Route::NotHandled;
    LImage reference;
    GpuConstants constants;
    if (to == kPixelFormatNv12) {
        TargetLayout(destination, source, to, reference);
        if (from == kPixelFormatBGRA32) {
            AppendRgbToYuv(constants);
            return RunImagePassWithConstants(destination, GpuPass::rgbToNv12, &constants, source, reference)
                           ? Route::Done
                           : Route::NotHandled;
        }
        if (from == kPixelFormatI420 || from == kPixelFormatNv12) {
            GpuShaderRef& pass = from == kPixelFormatI420 ? GpuPass::copyPlanar : GpuPass::copyNv12;
            return RunImagePass(destination, pass, source, reference) ? Route::Done : Route::NotHandled;
        }
        if (IsRgbFormat(from)) {
            LImage rgb;
            rgb.Create(kPixelFormatBGRA32, source.format.width, source.format.height);
            PixelConverter convert = GetPixelConverter(from, kPixelFormatBGRA32);
            if (!rgb.IsValid() || !convert || !convert(rgb, source))
                return Route::NotHandled;
            AppendRgbToYuv(constants);
            return RunImagePassWithConstants(destination, GpuPass::rgbToNv12, &constants, rgb, reference)
                           ? Route::Done
                           : Route::NotHandled;
        }
        return Route::NotHandled;
    }
    if (to == kPixelFormatBGRA32) {
        TargetLayout(destination, source, to, reference);
        if (from == kPixelFormatBGRA32)
            return RunImagePass(destination, GpuPass::copy, source, reference) ? Route::Done : Route::NotHandled;
        if (from == kPixelFormatNv12 || from == kPixelFormatI420) {
            AppendYuvToRgb(constants);
            GpuShaderRef& pass =
                    from == kPixelFormatNv12 && HasSharedNv12() ? GpuPass::nv12ToRgb : GpuPass::planarToRgb;
            return RunImagePassWithConstants(destination, pass, &constants, source, reference) ? Route::Done
                                                                                               : Route::NotHandled;
        }
    }
    return Route::NotHandled;
}

// The CPU conversion: a direct converter of the pair, else a detour through format 0. Whether the
// pair and sizes can be served is settled before anything is touched, so that a refused call
// leaves a GPU-held source or destination as it was.
bool ConvertOnCpu(LImage& destination, LImage& source)
{
    int32_t from = source.format.format, to = destination.format.format;
    if (from < 0 || from > 12 || to < 0 || to > 12)
        return false;
    // A described destination without storage is given memory below.
    if (!destination.format.IsValid() || !LImage::SameSize(destination, source))
        return false;
    PixelConverter direct = GetPixelConverter(from, to);
    PixelConverter toRgb = direct ? nullptr : GetPixelConverter(from, kPixelFormatBGRA32);
    PixelConverter fromRgb = direct ? nullptr : GetPixelConverter(kPixelFormatBGRA32, to);
    if (!direct && (!toRgb || !fromRgb))
        return false;
    // A GPU-held source comes back to the processor; a GPU-held destination gets CPU memory.
    if (source.IsGpuHeld() && !source.EnsureCpuPixels())
        return false;
    destination.ReallocateInMemory();
    if (!destination.IsValid())
        return false;
    if (direct)
        return direct(destination, source);
    LImage rgb;
    rgb.Create(kPixelFormatBGRA32, source.format.width, source.format.height);
    return rgb.IsValid() && toRgb(rgb, source) && fromRgb(destination, rgb);
}

// Clips [a0, a1) to [b0, b1).
void Clip(int32_t& a0, int32_t& a1, int64_t b0, int64_t b1)
{
    a0 = int32_t(std::max<int64_t>(a0, b0));
    a1 = int32_t(std::min<int64_t>(a1, b1));
}

} // namespace

bool LImage::CopyConvert(LImage& destination, LImage& source)
{
    if (!source.IsValid())
        return false;
    Route route = GpuRoute(destination, source);
    if (route != Route::NotHandled)
        return route == Route::Done;
    return ConvertOnCpu(destination, source);
}

int LImage::CopyRect(LImage& source, LImage& destination, int32_t destinationX, int32_t destinationY, int32_t sourceX,
                     int32_t sourceY, int32_t width, int32_t height)
{
    LNullTaskContext task;
    return CopyRectWithProgress(&task, source, destination, destinationX, destinationY, sourceX, sourceY, width,
                                height);
}

int LImage::CopyRectWithProgress(LTaskContext* task, LImage& source, LImage& destination, int32_t dx, int32_t dy,
                                 int32_t sx, int32_t sy, int32_t w, int32_t h)
{
    if (!source.IsValid() || !destination.IsValid() || !IsRgbFormat(source.format.format) ||
        !IsRgbFormat(destination.format.format) || w <= 0 || h <= 0)
        return kTaskFailed;
    int64_t sw = source.format.width, shh = source.format.height;
    int64_t dw = destination.format.width, dh = destination.format.height;
    // The source rectangle clipped to the source, then to the destination in source coordinates.
    int32_t sx0 = sx, sy0 = sy, sx1 = int32_t(std::min<int64_t>(int64_t(sx) + w, INT32_MAX)),
            sy1 = int32_t(std::min<int64_t>(int64_t(sy) + h, INT32_MAX));
    Clip(sx0, sx1, 0, sw);
    Clip(sy0, sy1, 0, shh);
    Clip(sx0, sx1, int64_t(sx) - dx, int64_t(sx) + dw - dx);
    Clip(sy0, sy1, int64_t(sy) - dy, int64_t(sy) + dh - dy);
    if (sx0 >= sx1 || sy0 >= sy1)
        return kTaskDone;
    if (task && task->IsStopRequested())
        return kTaskStopped;
    int32_t dx0 = int32_t(int64_t(dx) + (sx0 - sx)), dy0 = int32_t(int64_t(dy) + (sy0 - sy));
    int32_t width = sx1 - sx0, height = sy1 - sy0;
    if (source.format.format != destination.format.format) {
        RectPixelConverter convert = GetRectPixelConverter(source.format.format, destination.format.format);
        if (!convert)
            return kTaskFailed;
        ImagePixelIterator from, to;
        if (!source.BeginRegionReadWrite(sx0, sy0, width, height, from) ||
            !destination.BeginRegionReadWrite(dx0, dy0, width, height, to))
            return kTaskFailed;
        return convert(from, to, task, width, height);
    }
    uint8_t* from = source.GetPixels();
    uint8_t* to = destination.GetPixels();
    if (!from || !to)
        return kTaskFailed;
    int64_t bytesPerPixel = GetBitsPerPixel(source.format.format) / 8;
    int64_t rowBytes = int64_t(width) * bytesPerPixel;
    int64_t sourceSize = source.GetByteSize(), destinationSize = destination.GetByteSize();
    for (int32_t row = 0; row < height; ++row) {
        int64_t sourceOffset = int64_t(source.rowStride0) * (sy0 + row) + int64_t(sx0) * bytesPerPixel;
        int64_t destinationOffset = int64_t(destination.rowStride0) * (dy0 + row) + int64_t(dx0) * bytesPerPixel;
        if (sourceOffset + rowBytes > sourceSize || destinationOffset + rowBytes > destinationSize)
            break;
        memmove(to + destinationOffset, from + sourceOffset, size_t(rowBytes));
    }
    return kTaskDone;
}
