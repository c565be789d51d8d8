#include "trace/denoise/Denoiser.h"

#include "foundation/threads/TaskResult.h"

struct Denoiser {
    bool loaded = false;
};

Denoiser* CreateDenoiser()
{
    return new Denoiser;
}

void DeleteDenoiser(Denoiser* denoiser)
{
    delete denoiser;
}

int LoadDenoiserModel(Denoiser&, LTaskContext&)
{
    return kTaskFailed;
}

int RunDenoiser(Denoiser&, LTaskContext&, LImage&)
{
    return kTaskFailed;
}
