// Splits a plane of interleaved chroma pairs (Cb, Cr) into two planes.
#pragma once

#include <cstdint>

// Byte 2k of each source row goes to byte k of the first destination row, byte 2k + 1 to byte k
// of the second. Uses SSE2: call it only when the processor has SSE2 (always true on x64).
// Picks aligned loads and streaming stores wherever a pointer and its stride are multiples of 16.
void SplitInterleavedPlane(const uint8_t* src, int32_t srcStride, uint8_t* dst1, int32_t dst1Stride, uint8_t* dst2,
                           int32_t dst2Stride, int32_t pairsPerRow, int32_t rows);
