// PackBits run-length data as Photoshop documents store it: a signed header byte h, then h + 1
// literal bytes (h >= 0) or one byte repeated 1 - h times (h < 0); -128 is skipped on reading.
#pragma once

#include <cstdint>

#include "codecs/raster/RasterStreams.h"

class LTaskContext;

// The sample reader: a run in progress across calls. Raw data is read as one literal run laid out
// by the caller (remaining set to its length).
struct PackBitsReader {
    RasterReader* source = nullptr;
    int64_t remaining = 0; // > 0 literal bytes left, < 0 repeats left
    uint8_t repeated = 0;
    bool sixteenBit = false;
};

// The next byte of the data; false when the input ends or is damaged.
bool ReadPackBitsSample(PackBitsReader& reader, uint8_t& out);
// count bytes, as count calls of ReadPackBitsSample would give them.
bool ReadPackBitsSamples(PackBitsReader& reader, uint8_t* out, uint32_t count);

// Packs rowCount rows of rowLength bytes each into output: a table of one big-endian 16-bit byte count
// per row, then the packed rows. output must hold rowCount x rowLength bytes. 0 packed (size set to
// table plus data), 1 stopped, 2 not smaller than the rows (or rows of 4 bytes or less).
int PackBitsEncodeRows(LTaskContext* task, const uint8_t* source, uint32_t rowLength, uint32_t rowCount,
                       uint8_t* output, uint64_t& size);
