#include "trace/TraceDenoising.h"

#include "foundation/threads/TaskResult.h"
#include "trace/denoise/Denoiser.h"

int DenoiseForTracing(LTaskContext& task, LImage& image)
{
    // A denoiser of its own for every run: the model is loaded on its first use and freed with it.
    Denoiser* denoiser = CreateDenoiser();
    if (!denoiser)
        return kTaskFailed;
    const int result = RunDenoiser(*denoiser, task, image);
    DeleteDenoiser(denoiser);
    return result;
}
