// Wireless bitmaps (WBMP type 0, ".wbmp"): one bit a pixel, 1 white. The writer turns any image
// black and white with a randomised halftone that mixes an ordered pattern with a random threshold,
// so that grey levels survive as dot densities.
#pragma once

#include <cstdint>

#include "codecs/raster/RasterStreams.h"

// Reads a multi-byte integer (7 bits a byte, most significant first): 0, or 2 when the data ends
// before its last byte.
int ReadWbmpInteger(RasterReader& reader, uint32_t& value);
// Writes the low 28 bits of a value in at most four bytes: 0, or 2 when the write fails.
int WriteWbmpInteger(RasterWriter& writer, uint32_t value);

// 0 done, 1 stopped, 2 failed; on success sourceBits is 2.
int DecodeWbmp(DibSource& source, LImage& target, int32_t& sourceBits, LTaskContext* task);
// 0 done, 2 failed.
int EncodeWbmp(LImage& image, DibSink& sink, LTaskContext* task);

void RegisterWbmpCodecs();
