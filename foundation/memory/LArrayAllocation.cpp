#include "foundation/memory/LArrayAllocation.h"

#include "foundation/memory/LMemory.h"

#include <cstring>

namespace {

// Byte size of n elements, or 0 when it does not fit in 32 bits.
uint64_t BlockBytes(uint32_t n, size_t elementSize)
{
    const uint64_t bytes = static_cast<uint64_t>(n) * elementSize;
    return bytes > 0xFFFFFFFFull ? 0 : bytes;
}

} // namespace

bool AllocateUInt32Array(uint32_t n, uint32_t*& out)
{
    out = nullptr;
    const uint64_t bytes = BlockBytes(n, sizeof(uint32_t));
    if (n != 0 && bytes == 0)
        return false;
    out = static_cast<uint32_t*>(LMalloc(static_cast<size_t>(bytes)));
    return out != nullptr;
}

bool ReallocateUInt32Array(uint32_t*& holder, uint32_t n)
{
    LFree(holder);
    holder = nullptr;
    return AllocateUInt32Array(n, holder);
}

bool NewPointArray(uint32_t n, LPointF*& out)
{
    out = nullptr;
    const uint64_t bytes = BlockBytes(n, sizeof(LPointF));
    if (n != 0 && bytes == 0)
        return false;
    out = static_cast<LPointF*>(AllocateChecked(static_cast<size_t>(bytes)));
    if (!out)
        return false;
    std::memset(out, 0, static_cast<size_t>(bytes));
    return true;
}
