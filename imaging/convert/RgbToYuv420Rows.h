// Vector row kernels of the RGB-to-planar-4:2:0 encoders (formats 0, 1, 5 and 6 into format 8 or
// 9): the encoders' fixed-point sums (YCbCrCoefficients.h) on 16 pixels of a row pair a step.
#pragma once

#include "imaging/convert/YCbCrKernels.h"
#include "imaging/convert/YuvRowPath.h"

// Source formats 0 to 6 on the given path, which the processor must run (CanRunYuvRowPath). The
// AVX2 path has kernels for formats 0, 1, 5 and 6; every other format and path takes the plain
// loops. Every path gives the plain loops' bytes.
Yuv420EncodeRows GetRgbToYuv420Rows(int32_t srcFormat, bool fullRange, YuvRowPath path);
