#include "codecs/ExifOrientation.h"

#include "foundation/threads/TaskResult.h"
#include "imaging/LImage.h"
#include "imaging/ops/MirrorKernels.h"

int OrientImage(LImage& image, uint16_t orientation)
{
    switch (orientation) {
    case 2:
        return LImage::TransformInPlace(image, kImageOperationMirror);
    case 3:
        return LImage::TransformInPlace(image, kImageOperationHalfTurn);
    case 4:
        return LImage::TransformInPlace(image, kImageOperationFlip);
    case 5:
    case 6:
    case 7:
    case 8:
        break;
    default:
        return kTaskDone;
    }
    const double turns = orientation == 5 || orientation == 6 ? 0.25 : 0.75;
    const int32_t xResolution = image.format.xResolution;
    const int32_t yResolution = image.format.yResolution;
    LImage turned;
    if (LImage::RotateSilently(image, turns, turned) != kTaskDone)
        return kTaskFailed;
    if ((orientation == 5 || orientation == 7) && LImage::TransformInPlace(turned, kImageOperationMirror) != kTaskDone)
        return kTaskFailed;
    turned.format.xResolution = yResolution;
    turned.format.yResolution = xResolution;
    image.TakeFrom(turned);
    return kTaskDone;
}
