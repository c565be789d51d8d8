#include "editor/edit/RenderJob.h"

#include "document/project/ProjectDocument.h"
#include "foundation/threads/TaskResult.h"
#include "targets/raster/RasterTarget.h"

RenderJob::RenderJob() = default;
RenderJob::~RenderJob() = default;

int RenderJob::RenderPass(LTaskContext* task)
{
    if (!lowerTarget || !document)
        return kTaskFailed;
    RasterTarget* target = lowerPass ? lowerTarget.get() : upperTarget.get();
    if (!target)
        return kTaskFailed;
    int result = kTaskDone;
    // Below the split layer the pass stops there; above it the pass skips up to and including it.
    document->RenderProject(&result, task, target, splitLayer, lowerPass, true);
    return result;
}
