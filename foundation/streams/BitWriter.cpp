#include "foundation/streams/BitWriter.h"

#include "foundation/memory/LMemory.h"

#include <cstring>

namespace {

constexpr size_t kGrowthStep = 8192;

} // namespace

BitWriter::BitWriter(bool lsbFirst) : lsbFirst(lsbFirst)
{}

BitWriter::~BitWriter()
{
    LFree(bytes);
}

bool BitWriter::Reserve(size_t extraBytes)
{
    if (length + extraBytes <= capacity)
        return true;
    // Steps of 8 KB, but at least half the current size, so that long outputs are not copied over and
    // over again.
    size_t step = capacity / 2 > kGrowthStep ? capacity / 2 : kGrowthStep;
    size_t grown = capacity + step;
    uint8_t* block = static_cast<uint8_t*>(LMalloc(grown));
    if (!block)
        return false;
    if (length)
        std::memcpy(block, bytes, length);
    LFree(bytes);
    bytes = block;
    capacity = grown;
    return true;
}

bool BitWriter::WriteBits(int n, uint32_t value)
{
    if (n <= 0 || n > 24)
        return false;
    // Room for every byte this call completes, before any state changes.
    if (!Reserve(size_t(pendingBits + n) / 8))
        return false;
    value &= (1u << n) - 1;
    if (lsbFirst)
        bitBuffer |= value << pendingBits;
    else
        bitBuffer = (bitBuffer << n) | value;
    pendingBits += n;
    while (pendingBits >= 8) {
        if (lsbFirst) {
            bytes[length++] = uint8_t(bitBuffer);
            bitBuffer >>= 8;
        } else {
            bytes[length++] = uint8_t(bitBuffer >> (pendingBits - 8));
        }
        pendingBits -= 8;
    }
    return true;
}

const uint8_t* BitWriter::Finish(size_t& outLength)
{
    if (pendingBits > 0) {
        if (!Reserve(1)) {
            outLength = 0;
            return nullptr;
        }
        uint32_t last = lsbFirst ? bitBuffer : bitBuffer << (8 - pendingBits);
        bytes[length++] = uint8_t(last);
        bitBuffer = 0;
        pendingBits = 0;
    }
    outLength = length;
    return length ? bytes : nullptr;
}
