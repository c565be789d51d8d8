// Sun raster pictures (".ras"): the reader of monochrome, grey, colour-mapped and true-colour files,
// plain or run-length encoded; the writer of plain 24-bit files without a colour map. Header values
// are big-endian.
#pragma once

#include <cstdint>

#include "codecs/raster/RasterStreams.h"

constexpr uint32_t kSunRasterMagic = 0x59A66A95u;

struct SunRasterHeader {
    uint32_t magic = kSunRasterMagic;
    uint32_t width = 0;
    uint32_t height = 0;
    uint32_t depth = 24;
    uint32_t length = 0;
    uint32_t type = 1; // 0 old, 1 standard, 2 byte-encoded, 3 RGB
    uint32_t mapType = 0;
    uint32_t mapLength = 0;
};

// The part of a run that did not fit its row, carried into the next.
struct SunRleCarry {
    uint32_t count = 0;
    uint8_t value = 0;
};

// 0, or 2 on a short read.
int ReadSunRasterHeader(RasterReader& reader, SunRasterHeader& header);
// 0, or 2 when the write fails.
int WriteSunRasterHeader(RasterWriter& writer, const SunRasterHeader& header);
// Fills a row from run-length data: the carried run first, then runs until the row is full; what
// does not fit is carried. False when the data ends first.
bool DecodeSunRleRow(RasterReader& reader, SunRleCarry& carry, uint8_t* row, uint32_t length);

// 0 done, 1 stopped, 2 failed; on success sourceBits is 24 whatever the depth.
int DecodeSunRaster(DibSource& source, LImage& target, int32_t& sourceBits, LTaskContext* task);
// 0 done, 2 failed. Alpha is dropped.
int EncodeSunRaster(LImage& image, DibSink& sink, LTaskContext* task);

void RegisterSunRasterCodecs();
