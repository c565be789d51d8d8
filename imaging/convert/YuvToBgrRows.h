// Row kernels of the planar-4:2:0-to-24-bit conversions (format 8 or 9 into format 1: B, G, R):
// the arithmetic of the YCbCr decoders (10 fractional bits, YCbCrCoefficients.h) on a vector path.
#pragma once

#include "imaging/convert/YCbCrKernels.h"
#include "imaging/convert/YuvRowPath.h"

// Video range (format 8) or full range (format 9) on the given path; the processor must run it
// (CanRunYuvRowPath). Every path gives the bytes of the plain loops.
// With streaming, the AVX2 path writes rows at 16-byte aligned addresses with non-temporal stores
// (other rows and paths as without it): for a destination much larger than the cache. The caller
// calls FinishStreamedYuvRows (YuvToBgraRows.h) after its last row.
Yuv420DecodeRows GetYuvToBgrRows(bool fullRange, YuvRowPath path, bool streaming = false);
