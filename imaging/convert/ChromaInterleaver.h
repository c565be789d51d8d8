// Interleaves two chroma planes into one plane of (Cb, Cr) pairs, the reverse of ChromaSplitter.h.
#pragma once

#include <cstdint>

// Byte k of each first source row goes to byte 2k of the destination row, byte k of the second
// source row to byte 2k + 1. Uses SSE2, or AVX2 on that path (YuvRowPath.h): call it only when
// the processor has SSE2 (always true on x64). With stream, the AVX2 steps write rows aligned to 32
// bytes with non-temporal stores: for a destination much larger than the cache.
void InterleavePlanes(const uint8_t* src1, int32_t src1Stride, const uint8_t* src2, int32_t src2Stride, uint8_t* dst,
                      int32_t dstStride, int32_t pairsPerRow, int32_t rows, bool stream = false);
