// Row routines that convert a run of pixels between two RGB-class formats (0 to 6).
#pragma once

#include <cstdint>

// Converts `count` consecutive pixels from the source row into the destination row. The caller
// guarantees that both rows hold that many pixels. Rows need no particular alignment.
using RowConverter = void (*)(const uint8_t* src, int32_t count, uint8_t* dst);

// The row routine of an ordered pair of different formats among 0 to 6; null otherwise. Picks the
// SSE2 form (ConvertKernelsSse2.h) when the processor has SSE2.
RowConverter GetRowConverter(int32_t srcFormat, int32_t dstFormat);

// The plain routine of a pair, without vector instructions; gives the same values.
RowConverter GetRowConverterPlain(int32_t srcFormat, int32_t dstFormat);
