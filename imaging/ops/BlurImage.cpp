#include "imaging/ops/BlurImage.h"

#include "foundation/threads/ParallelFor.h"
#include "imaging/LImage.h"
#include "imaging/PixelFormat.h"
#include "imaging/ops/BandBlur.h"

#include <cmath>

namespace {

// Radii from this one up use the blur alone.
constexpr float kFullBlurRadius = 6.0f;
constexpr int32_t kBlurPasses = 3;

// One box pass over bands of lines (rows or columns), on the worker pool.
class BoxPassJob : public LParallelJob {
public:
    LImage* m_image;
    uint32_t m_radius;
    bool m_alongRows;

    LWaitResult Process(LTaskContext& context, int32_t first, int32_t end) override
    {
        const int result = BoxBlurBand(*m_image, context, m_alongRows, first, end - first, m_radius);
        return result == kTaskDone ? LWaitDone : result == kTaskStopped ? LWaitStopped : LWaitTimedOut;
    }
};

// blurred = (blurred x w + original x (256 - w) + 128) / 256 on every byte, rows in bands.
class MixRowsJob : public LParallelJob {
public:
    const uint8_t* m_original;
    uint8_t* m_blurred;
    intptr_t m_originalStride;
    intptr_t m_blurredStride;
    int32_t m_rowBytes;
    uint32_t m_weight;

    LWaitResult Process(LTaskContext&, int32_t first, int32_t end) override
    {
        const uint32_t keep = 256 - m_weight;
        for (int32_t y = first; y < end; ++y) {
            const uint8_t* o = m_original + y * m_originalStride;
            uint8_t* b = m_blurred + y * m_blurredStride;
            for (int32_t i = 0; i < m_rowBytes; ++i)
                b[i] = uint8_t((b[i] * m_weight + o[i] * keep + 128) >> 8);
        }
        return LWaitDone;
    }
};

} // namespace

void BlurSetting::SetRadius(float newRadius)
{
    radius = newRadius;
    const float magnitude = std::fabs(newRadius);
    if (!(magnitude > 0.0f)) { // also NaN
        boxRadius = 0;
        mixWeight = 0;
        return;
    }
    const float rounded = std::floor(magnitude + 0.5f);
    boxRadius = rounded < 1.0f ? 1u : rounded > 65535.0f ? 65535u : uint32_t(rounded);
    mixWeight = magnitude >= kFullBlurRadius ? 256u : uint32_t(std::floor(magnitude * 42.67f + 0.5f));
}

int BlurImage(const BlurSetting& setting, LTaskContext& context, LImage& destination, LImage& source)
{
    if (!source.IsValid() || !Is32BitFormat(source.format.format))
        return kTaskFailed;
    // In place, the unblurred pixels that small radii mix in are kept aside first.
    LImage kept;
    const bool inPlace = &destination == &source;
    if (inPlace) {
        if (setting.mixWeight > 0 && setting.mixWeight < 256 && (!kept.CopyFrom(source) || !kept.IsValid()))
            return kTaskFailed;
    } else {
        destination.Free();
        if (!destination.CopyFrom(source) || !destination.IsValid())
            return kTaskFailed;
    }
    if (setting.mixWeight == 0)
        return kTaskDone;
    // The pixels are fetched once here, so the bands find them in CPU memory and never allocate.
    if (!destination.GetPixels())
        return kTaskFailed;
    BoxPassJob pass;
    pass.m_image = &destination;
    pass.m_radius = setting.boxRadius;
    for (int32_t step = 0; step < 2 * kBlurPasses; ++step) {
        pass.m_alongRows = step < kBlurPasses;
        const int passed =
                RunParallelFor(context, pass, pass.m_alongRows ? destination.format.height : destination.format.width);
        if (passed != kTaskDone)
            return passed;
        if (context.IsStopRequested())
            return kTaskStopped;
        context.SetProgress(double(step + 1) / (2 * kBlurPasses + 1));
    }
    if (setting.mixWeight >= 256)
        return kTaskDone;
    LImage& original = inPlace ? kept : source;
    const uint8_t* unblurred = original.GetPixels();
    uint8_t* pixels = destination.GetPixels();
    if (!unblurred || !pixels)
        return kTaskFailed;
    MixRowsJob mix;
    mix.m_original = unblurred;
    mix.m_blurred = pixels;
    mix.m_originalStride = intptr_t(original.rowStride0);
    mix.m_blurredStride = intptr_t(destination.rowStride0);
    mix.m_rowBytes = source.format.width * 4;
    mix.m_weight = setting.mixWeight;
    return RunParallelFor(context, mix, source.format.height);
}
