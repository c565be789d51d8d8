#include "foundation/memory/LByteSpan.h"

#include <cstring>

bool LByteSpan::Attach(const void* block, uint64_t blockSize)
{
    if (!block || blockSize == 0)
        return false;
    base = static_cast<const uint8_t*>(block);
    size = blockSize;
    current = base;
    left = blockSize;
    return true;
}

uint64_t LByteSpan::CopyOut(void* buffer, uint64_t n) const
{
    const uint64_t count = n < left ? n : left;
    if (count)
        std::memcpy(buffer, current, static_cast<size_t>(count));
    return count;
}

void LByteSpan::Seek(uint64_t offset)
{
    const uint64_t position = offset < size ? offset : size;
    current = base + position;
    left = size - position;
}

void LByteSpan::Skip(int64_t delta)
{
    uint64_t position = Position();
    if (delta >= 0) {
        const uint64_t forward = static_cast<uint64_t>(delta);
        position += forward < left ? forward : left;
    } else {
        // Negate in unsigned arithmetic so that the smallest 64-bit value does not overflow.
        const uint64_t back = 0 - static_cast<uint64_t>(delta);
        position -= back < position ? back : position;
    }
    current = base + position;
    left = size - position;
}
