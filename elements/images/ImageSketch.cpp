#include "elements/images/ImageSketch.h"

#include "elements/sketch/SketchEffectJob.h"
#include "foundation/threads/LNullTaskContext.h"
#include "imaging/LImage.h"

int SketchPicture(LTaskContext* task, LImage& source, int32_t strength, LImage& out)
{
    LNullTaskContext none;
    SketchEffectJob job(strength);
    const int result = job.Run(task ? *task : none, source, out);
    if (result != 0)
        out.Free();
    return result;
}
