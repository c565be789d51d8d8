// Netpbm pictures (".pnm", ".pbm", ".pgm", ".ppm"): the reader of all six kinds, P1 to P6, with
// samples up to 65535, into 24-bit B,G,R images; the writer of the kind chosen in the save options,
// always with the maximum 255. In bilevel data 1 is black.
#pragma once

#include <cstdint>

#include "codecs/raster/RasterStreams.h"

struct PnmEncodeOptions {
    int32_t format = 5;     // 0 to 5 for P1 to P6
    int32_t threshold = 32; // bilevel kinds: grey below it is black
};

class RasterReader;

// Skips bytes below 33 and "#" comments up to the end of their line; false at the end of the data.
bool SkipPnmSpace(RasterReader& reader);
// Reads decimal digits; false when there is no digit or the value does not fit 32 bits.
bool ReadPnmNumber(RasterReader& reader, uint32_t& value);

// 0 done, 1 stopped, 2 failed. On success sourceBits is 1, 8, 16, 24 or 48 by kind and maximum.
int DecodePnm(DibSource& source, LImage& target, int32_t& sourceBits, LTaskContext* task);
// 0 done, 1 stopped, 2 failed (a format choice outside 0 to 5 included).
int EncodePnm(LImage& image, const PnmEncodeOptions& options, DibSink& sink, LTaskContext* task);

// Puts the reader and writer into the codec table for the four Netpbm codes.
void RegisterPnmCodecs();
