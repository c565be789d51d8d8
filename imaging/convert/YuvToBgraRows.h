// Row kernels of the planar-4:2:0-to-B,G,R,A conversions: two luma rows sharing one chroma row
// (y1 and dst1 null for a last single row) into two rows of 4-byte pixels with alpha 255.
#pragma once

#include <cstdint>

#include "imaging/convert/YuvRowPath.h"

using YuvToBgraRows = void (*)(const uint8_t* y0, const uint8_t* y1, const uint8_t* cb, const uint8_t* cr,
                               int32_t width, uint8_t* dst0, uint8_t* dst1);

// Video range (format 8) or full range (format 9) on the given path: the plain loops, SSE2 (eight
// pixels a step) or AVX2 (32). The processor must run the path (CanRunYuvRowPath); every
// path gives the same bytes.
// With streaming, the vector paths write rows at 16-byte aligned addresses with non-temporal stores
// (other rows as without it): for a destination much larger than the cache, which would otherwise be
// read into the cache only to be overwritten. The caller calls FinishStreamedYuvRows after its last row.
YuvToBgraRows GetYuvToBgraRows(bool fullRange, YuvRowPath path, bool streaming = false);
// Orders the non-temporal stores of streamed rows (of either row unit) before any later memory access.
void FinishStreamedYuvRows();
