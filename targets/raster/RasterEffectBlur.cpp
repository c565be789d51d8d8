#include "targets/raster/RasterEffectBlur.h"

#include "foundation/geometry/LNumeric.h"
#include "foundation/system/SystemInfo.h"
#include "foundation/threads/LNullTaskContext.h"
#include "foundation/threads/LProgressRange.h"
#include "foundation/threads/TaskResult.h"
#include "imaging/LImage.h"
#include "imaging/PixelFormat.h"
#include "imaging/gpu/GpuDevice.h"
#include "imaging/ops/BandBlur.h"

#include <atomic>

namespace {

std::atomic<bool> g_gpuAllowed{true};

} // namespace

void SetEffectGpuBlurForTesting(bool allowed)
{
    g_gpuAllowed = allowed;
}

int BlurEffectImage(LImage& image, float radius, LTaskContext* task, double offset, double length)
{
    if (!image.IsValid() || image.format.format != kPixelFormatBGRA32)
        return kTaskFailed;
    LNullTaskContext none;
    LProgressRange range(task ? task : &none, offset, length);
    if (g_gpuAllowed && LGpuDevice::IsAvailable()) {
        LImage blurred;
        const int result = LImage::BlurOnGpu(image, &range, blurred, 4.0f * radius);
        if (result == kTaskStopped)
            return result;
        if (result == kTaskDone && (blurred.IsGpuHeld() ? blurred.DownloadFromGpu() : blurred.IsValid()) &&
            blurred.format.width == image.format.width && blurred.format.height == image.format.height &&
            blurred.format.format == image.format.format) {
            image.TakeFrom(blurred);
            range.SetProgress(1.0);
            return kTaskDone;
        }
    }
    BandBlurParams params;
    params.image = &image;
    params.radius = static_cast<uint32_t>(RoundFloat(radius > 0.0f ? radius : 0.0f));
    params.workerCount = GetProcessorCount();
    params.passes = 3;
    if (params.radius == 0)
        return kTaskDone;
    return RunBandWorkers(range, params);
}
