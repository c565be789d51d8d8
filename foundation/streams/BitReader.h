// Reads bit fields of up to 24 bits from a byte buffer, in either bit order.
#pragma once

#include <cstddef>
#include <cstdint>

class BitReader {
public:
    // lsbFirst: bits are taken from the low end of each byte first (as in deflate and GIF);
    // otherwise from the high end (as in PDF's LZW and TIFF).
    BitReader(const void* data, size_t length, bool lsbFirst);

    // The next n bits (1 to 24) as a value, or -1 when the input ends before n bits are available.
    int ReadBits(int n);

    // Bytes taken from the input so far, including those whose bits are still held.
    size_t BytesConsumed() const { return size_t(position - start); }

private:
    const uint8_t* start;
    const uint8_t* position;
    const uint8_t* end;
    uint32_t bitBuffer = 0;
    int heldBits = 0;
    bool lsbFirst;
};
