// Vector row kernels of the RGB-to-planar-4:2:0 encoders (formats 0, 1, 5 and 6 into format 8 or
// 9) and of the RGB-to-packed-4:2:2 encoders (into format 7): the encoders' fixed-point sums
// (YCbCrCoefficients.h) on 16 pixels of a row pair, or of a row, a step.
#pragma once

#include "imaging/convert/YCbCrKernels.h"
#include "imaging/convert/YuvRowPath.h"

// Source formats 0 to 6 on the given path, which the processor must run (CanRunYuvRowPath). The
// AVX2 path has kernels for formats 0, 1, 5 and 6; every other format and path takes the plain
// loops. Every path gives the plain loops' bytes.
Yuv420EncodeRows GetRgbToYuv420Rows(int32_t srcFormat, bool fullRange, YuvRowPath path);
// The same for the packed 4:2:2 rows of source formats 0 to 6.
Yuv422EncodeRow GetRgbToYuv422Row(int32_t srcFormat, YuvRowPath path);
