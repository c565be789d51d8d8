#include "imaging/ops/BoxGaussianFilter.h"

#include "foundation/threads/TaskResult.h"

void BoxGaussianFilter::SetRadius(double newRadius)
{
    radius = newRadius;
    boxCount = 0;
}

int BoxGaussianFilter32(BoxGaussianFilter&, LTaskContext&, LImage&, LImage&)
{
    return kTaskFailed;
}

int BoxGaussianFilter24(BoxGaussianFilter&, LTaskContext&, LImage&, LImage&)
{
    return kTaskFailed;
}
