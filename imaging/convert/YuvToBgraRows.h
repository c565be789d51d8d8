// Row kernels of the planar-4:2:0-to-B,G,R,A conversions: two luma rows sharing one chroma row
// (y1 and dst1 null for a last single row) into two rows of 4-byte pixels with alpha 255.
#pragma once

#include <cstdint>

using YuvToBgraRows = void (*)(const uint8_t* y0, const uint8_t* y1, const uint8_t* cb, const uint8_t* cr,
                               int32_t width, uint8_t* dst0, uint8_t* dst1);

// Video range (format 8) or full range (format 9). `vector` picks the SSE2 kernel (eight pixels per
// step); the processor must have SSE2 then. Both give the same bytes.
YuvToBgraRows GetYuvToBgraRows(bool fullRange, bool vector);
