// LImage::BlurOnGpu: the pass sequence of the GPU blur over the engine's image passes.
#include <cmath>

#include "foundation/threads/LTaskContext.h"
#include "imaging/LImage.h"
#include "imaging/PixelFormat.h"
#include "imaging/gpu/GpuConstants.h"
#include "imaging/gpu/GpuImagePass.h"
#include "imaging/gpu/GpuShaders.h"
#include "imaging/interop/GpuBlurSequence.h"

int RunGpuBlurSequence(LTaskContext* task, float radius, GpuBlurPass pass, void* data)
{
    float r = std::fabs(radius);
    if (!pass(data, 0, r))
        return kTaskFailed;
    for (;;) {
        if (!pass(data, 1, r))
            return kTaskFailed;
        r *= 0.25f;
        if (r < 4)
            return kTaskDone;
        if (task && task->IsStopRequested())
            return kTaskStopped;
        if (!pass(data, 2, r))
            return kTaskFailed;
    }
}

namespace {

struct BlurImages {
    LImage* source;
    LImage* temporary;
    LImage* destination;
};

// Step 0: first pass source -> temporary; 1: second pass temporary -> destination; 2: first pass
// destination -> temporary.
bool RunBlurPass(void* data, int step, float radius)
{
    BlurImages& images = *static_cast<BlurImages*>(data);
    LImage& from = step == 0 ? *images.source : step == 1 ? *images.temporary : *images.destination;
    LImage& to = step == 1 ? *images.destination : *images.temporary;
    GpuConstants constants;
    constants.AppendFloats(float(images.source->format.width), float(images.source->format.height), radius, 0.0f);
    GpuShaderRef& pass = step == 1 ? GpuPass::blurSecond : GpuPass::blurFirst;
    return RunImagePassWithConstants(to, pass, &constants, from, *images.source);
}

} // namespace

int LImage::BlurOnGpu(LImage& source, LTaskContext* task, LImage& destination, float radius)
{
    if (!source.IsValid() || source.format.format != kPixelFormatBGRA32 || &source == &destination)
        return kTaskFailed;
    if (std::fabs(radius) < 1)
        return destination.CopyFrom(source) ? kTaskDone : kTaskFailed;
    LImage temporary;
    destination.Free(); // the passes make both GPU-held images like the source
    BlurImages images = {&source, &temporary, &destination};
    return RunGpuBlurSequence(task, radius, &RunBlurPass, &images);
}
