// Writes bit fields of up to 24 bits into a growing byte buffer, in either bit order.
#pragma once

#include <cstddef>
#include <cstdint>

class BitWriter {
public:
    explicit BitWriter(bool lsbFirst);
    ~BitWriter();
    BitWriter(const BitWriter&) = delete;
    BitWriter& operator=(const BitWriter&) = delete;

    // Appends the low n bits (1 to 24) of value. When the buffer cannot grow the call has no effect
    // and returns false.
    bool WriteBits(int n, uint32_t value);

    // Pads the last partial byte with zero bits and returns the bytes written and their count. The
    // buffer stays owned by the writer. Null with a count of 0 when nothing was written or the last
    // byte could not be stored.
    const uint8_t* Finish(size_t& length);

private:
    bool Reserve(size_t extraBytes);

    uint8_t* m_bytes = nullptr;
    size_t m_length = 0;
    size_t m_capacity = 0;
    uint32_t m_bitBuffer = 0;
    int m_pendingBits = 0;
    bool m_lsbFirst;
};
