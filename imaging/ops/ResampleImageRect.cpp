#include "imaging/ops/ResampleImageRect.h"

#include <cmath>

#include "foundation/threads/LTaskContext.h"
#include "foundation/threads/TaskResult.h"
#include "imaging/LImage.h"
#include "imaging/PixelFormat.h"
#include "imaging/ops/SampleImageNearest.h"

namespace {

// One format family's step: a stop check, the sampling core over the clamped rectangle, then the
// progress. The core is the same for the three families; it picks its pixel size from the format.
int ResampleFamily(LTaskContext& task, LImage& source, double x, double y, double w, double h, LImage& target)
{
    if (task.IsStopRequested())
        return kTaskStopped;
    const int result = SampleImageNearest(nullptr, x, y, w, h, target, source);
    task.SetProgress(1.0);
    return result;
}

} // namespace

void ResampleImageRect(int& result, LTaskContext& task, LImage& source, const double rect[4], LImage& target)
{
    result = kTaskFailed;
    if (!rect || !source.IsValid() || !target.IsValid() || target.format.format != source.format.format)
        return;
    for (int i = 0; i < 4; ++i)
        if (!std::isfinite(rect[i]))
            return;
    const double width = source.format.width, height = source.format.height;
    const double x = rect[0] < 0 ? 0 : rect[0], y = rect[1] < 0 ? 0 : rect[1];
    double w = rect[2] - (x - rect[0]), h = rect[3] - (y - rect[1]);
    if (x + w > width)
        w = width - x;
    if (y + h > height)
        h = height - y;
    if (!(w > 0) || !(h > 0))
        return;
    switch (source.format.format) {
    case kPixelFormatBGRA32:
    case kPixelFormatRGBA32:
    case kPixelFormatBGR24:
    case kPixelFormat565:
    case kPixelFormat1555:
    case kPixelFormat555:
        result = ResampleFamily(task, source, x, y, w, h, target);
        break;
    default:
        break;
    }
}
