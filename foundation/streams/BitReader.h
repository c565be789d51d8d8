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
    size_t BytesConsumed() const { return size_t(m_position - m_start); }

private:
    const uint8_t* m_start;
    const uint8_t* m_position;
    const uint8_t* m_end;
    uint32_t m_bitBuffer = 0;
    int m_heldBits = 0;
    bool m_lsbFirst;
};
