// Whole-image converters between the RGB-class formats and the YCbCr formats 7 (packed 4:2:2),
// 8 (planar 4:2:0, video range) and 9 (planar 4:2:0, full range), over the row kernels of
// YCbCrKernels.h. One converter per RGB format (and range); each checks the formats it serves.
#pragma once

#include <cstdint>

#include "imaging/convert/PixelConverter.h"

// RGB-class source (0 to 6) into format 7.
PixelConverter GetYuv422Encoder(int32_t srcFormat);
// RGB-class source (0 to 6) into format 8 or 9, with video-range or full-range coefficients.
PixelConverter GetYuv420Encoder(int32_t srcFormat, bool fullRange);
// Format 7 into an RGB-class destination of format 0 to 4.
PixelConverter GetYuv422Decoder(int32_t dstFormat);
// Planar 4:2:0 into a destination of format 1 to 4 (video range from format 8, full from 9).
PixelConverter GetYuv420Decoder(int32_t dstFormat, bool fullRange);
