// Mirror left-right, flip top-bottom and half turn of an image, as a copy into a destination of the
// same format and size and in place. A GPU-held image is transformed on the GPU when the engine can;
// otherwise the CPU moves whole pixels of 4, 3 or 2 bytes (whole rows for the flip), on band workers
// for large images. Results: 0 done, 2 failed (invalid image, rows not available, a pixel size the
// kernel does not handle).
#pragma once

#include "foundation/threads/TaskResult.h"

#include <cstdint>

class LImage;

// Operation codes of the image transforms.
enum : int32_t {
    kImageOperationNone = 0,
    kImageOperationMirror = 1,
    kImageOperationFlip = 2,
    kImageOperationHalfTurn = 3,
};

// Copy kernels. A destination that is not of the source's format and size is re-created so; the same
// image as source and destination runs the in-place kernel.
int MirrorImage32(LImage& source, LImage& destination);
int MirrorImage24(LImage& source, LImage& destination);
int MirrorImage16(LImage& source, LImage& destination);
int FlipImage(LImage& source, LImage& destination); // any pixel size; every plane of planar formats
int HalfTurnImage32(LImage& source, LImage& destination);
int HalfTurnImage24(LImage& source, LImage& destination);
int HalfTurnImage16(LImage& source, LImage& destination);

int MirrorInPlace32(LImage& image);
int MirrorInPlace24(LImage& image);
int MirrorInPlace16(LImage& image);
int FlipInPlace(LImage& image);
int HalfTurnInPlace32(LImage& image);
int HalfTurnInPlace24(LImage& image);
int HalfTurnInPlace16(LImage& image);
