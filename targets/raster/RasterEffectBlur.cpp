#include "targets/raster/RasterEffectBlur.h"

#include "foundation/geometry/LNumeric.h"
#include "foundation/threads/LNullTaskContext.h"
#include "foundation/threads/LProgressRange.h"
#include "foundation/threads/ParallelFor.h"
#include "foundation/threads/TaskResult.h"
#include "imaging/LImage.h"
#include "imaging/PixelFormat.h"
#include "imaging/gpu/GpuDevice.h"
#include "imaging/ops/BandBlur.h"

#include <atomic>

namespace {

std::atomic<bool> g_gpuAllowed{true};

// One pass of the box blur over a range of lines, on the parallel loop's pool.
class BlurPassJob final : public LParallelJob {
public:
    BlurPassJob(LImage& image, bool alongRows, uint32_t radius)
            : m_image(image), m_alongRows(alongRows), m_radius(radius)
    {}
    LWaitResult Process(LTaskContext& context, int32_t first, int32_t end) override
    {
        return BoxBlurBand(m_image, context, m_alongRows, first, end - first, m_radius) == kTaskStopped ? LWaitStopped
                                                                                                        : LWaitDone;
    }

private:
    LImage& m_image;
    bool m_alongRows;
    uint32_t m_radius;
};

// The processors' blur: three passes along the rows, then three along the columns, each spread over the
// pool's workers (threads made for every pass would cost more than a small image's whole blur).
int BlurOnProcessors(LImage& image, uint32_t radius, LTaskContext& task)
{
    constexpr uint32_t kPasses = 3;
    for (uint32_t step = 0; step < 2 * kPasses; ++step) {
        const bool alongRows = step < kPasses;
        BlurPassJob job(image, alongRows, radius);
        if (RunParallelFor(task, job, alongRows ? image.format.height : image.format.width) != kTaskDone)
            return kTaskStopped;
        task.SetProgress(static_cast<double>(step + 1) / (2 * kPasses));
    }
    return kTaskDone;
}

} // namespace

void SetEffectGpuBlurForTesting(bool allowed)
{
    g_gpuAllowed = allowed;
}

bool EffectBlurWantsGpu(int32_t width, int32_t height)
{
    return width > 0 && height > 0 && static_cast<int64_t>(width) * height >= kEffectGpuBlurMinPixels;
}

int BlurEffectImage(LImage& image, float radius, LTaskContext* task, double offset, double length)
{
    if (!image.IsValid() || image.format.format != kPixelFormatBGRA32)
        return kTaskFailed;
    LNullTaskContext none;
    LProgressRange range(task ? task : &none, offset, length);
    // The size is asked first: a small image never waits for the device's detection.
    if (g_gpuAllowed && EffectBlurWantsGpu(image.format.width, image.format.height) && LGpuDevice::IsAvailable()) {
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
    const auto rounded = static_cast<uint32_t>(RoundFloat(radius > 0.0f ? radius : 0.0f));
    if (rounded == 0)
        return kTaskDone;
    if (!image.GetPixels())
        return kTaskFailed;
    return BlurOnProcessors(image, rounded, range);
}
