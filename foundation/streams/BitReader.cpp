#include "foundation/streams/BitReader.h"

BitReader::BitReader(const void* data, size_t length, bool lsbFirst)
        : start(static_cast<const uint8_t*>(data)), position(start), end(start ? start + length : start),
          lsbFirst(lsbFirst)
{}

int BitReader::ReadBits(int n)
{
    if (n <= 0 || n > 24)
        return -1;
    while (heldBits < n) {
        if (position >= end)
            return -1;
        uint32_t byte = *position++;
        if (lsbFirst)
            bitBuffer |= byte << heldBits;
        else
            bitBuffer = (bitBuffer << 8) | byte;
        heldBits += 8;
    }
    uint32_t mask = (1u << n) - 1;
    uint32_t value;
    if (lsbFirst) {
        value = bitBuffer & mask;
        bitBuffer >>= n;
    } else {
        value = (bitBuffer >> (heldBits - n)) & mask;
    }
    heldBits -= n;
    return int(value);
}
