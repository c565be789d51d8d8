// The scaling of LImage::ResizeTo's best-quality method: the GPU two-pass resampler where the GPU
// already holds an image or must produce format 10, else the scalers of the layers above.
#include "imaging/gpu/GpuResample.h"
#include "imaging/ImageScalers.h"
#include "imaging/LImage.h"
#include "imaging/PixelFormat.h"

namespace {

// The GPU resampler answers in the source's format; another destination format gets the resampled
// picture converted into its own.
bool ScaleOnGpu(LImage& destination, LImage& source)
{
    int32_t width = destination.format.width, height = destination.format.height;
    if (destination.format.format == source.format.format)
        return ResizeOnGpu(destination, source, width, height);
    LImage resampled;
    return ResizeOnGpu(resampled, source, width, height) && LImage::CopyConvert(destination, resampled);
}

bool IsDrawableFormat(int32_t format)
{
    return format >= kPixelFormatBGRA32 && format <= kPixelFormatRGB24;
}

} // namespace

bool LImage::ScaleWithBestMethod(LImage& destination, LImage& source)
{
    if (!source.IsValid() || !destination.format.IsValid())
        return false;
    if ((source.IsGpuHeld() || destination.IsGpuHeld() || destination.format.format == kPixelFormatNv12) &&
        ScaleOnGpu(destination, source))
        return true;
    destination.ReallocateInMemory();
    if (!destination.IsValid() || (source.IsGpuHeld() && !source.DownloadFromGpu()))
        return false;
    int32_t from = source.format.format, to = destination.format.format;
    ImageScaler scaler = nullptr;
    if (IsDrawableFormat(from))
        scaler = GetDrawingImageScaler();
    else if ((from == kPixelFormatI420 || from == kPixelFormatI420Full) && to == from)
        scaler = GetPlanarImageScaler();
    return scaler && scaler(destination, source);
}
