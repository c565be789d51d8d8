// Row kernels of the planar-4:2:0-to-16-bit conversions (format 8 or 9 into format 2, 3 or 4): the
// channels of the 24-bit rows (YuvToBgrRows.h) packed as the RGB row routines pack them.
#pragma once

#include "imaging/convert/YCbCrKernels.h"
#include "imaging/convert/YuvRowPath.h"

// Destination formats 2 to 4 on the given path, which the processor must run (CanRunYuvRowPath);
// null for other formats. Every path gives the bytes of the plain loops, format 4 keeping bit 15 of
// each destination word.
Yuv420DecodeRows GetYuvToRgb16Rows(int32_t dstFormat, bool fullRange, YuvRowPath path);
