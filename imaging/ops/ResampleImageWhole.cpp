#include "imaging/ops/ResampleImageWhole.h"

#include "foundation/threads/LNullTaskContext.h"
#include "imaging/ops/ResampleImageRect.h"

int ResampleImageWhole(LImage& target, LImage& source)
{
    // A rectangle beyond any image: the resampler clamps it to the source.
    const double whole[4] = {0, 0, 4294967295.0, 4294967295.0};
    LNullTaskContext task;
    int result = 2;
    ResampleImageRect(result, task, source, whole, target);
    return result;
}
