#include "imaging/gpu/GpuImagePasses.h"

bool DrawImageRectOnGpu(LImage&, LImage&, const GpuRect&, const GpuRect&, LImage&)
{
    return false;
}

bool InvertColoursOnGpu(LImage&, LImage&)
{
    return false;
}
