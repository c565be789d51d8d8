#include "trace/TraceDenoising.h"

#include "foundation/threads/TaskResult.h"

// The denoiser is built beside tracing; until its entry points are linked here the step leaves the
// picture as it is, which is what the shipped zero-weight model does as well.
int DenoiseForTracing(LTaskContext&, LImage&)
{
    return kTaskDone;
}
