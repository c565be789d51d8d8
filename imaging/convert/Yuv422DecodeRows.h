// Vector row kernels of the packed-4:2:2-to-RGB decoders (format 7 into formats 0 to 4): pieces of
// the row split into luma and chroma, then through the single-row 4:2:0 kernels, whose sums are
// the decoders' own.
#pragma once

#include "imaging/convert/YCbCrKernels.h"
#include "imaging/convert/YuvRowPath.h"

// Destination formats 0 to 4 on the given path, which the processor must run (CanRunYuvRowPath);
// the plain rows for the plain path, null for other formats. Every path gives the plain rows' bytes.
Yuv422DecodeRow GetYuv422DecodeRowOnPath(int32_t dstFormat, YuvRowPath path);
