#include "graphics/LColorArray.h"

#include "foundation/memory/LMemory.h"

#include <cstring>

bool LColorArray::Resize(uint32_t n)
{
    if (n == capacity && (items || n == 0)) {
        count = n;
        return true;
    }
    if (n == 0) {
        Free();
        return true;
    }
    const uint64_t bytes = static_cast<uint64_t>(n) * sizeof(LColor);
    LColor* block = bytes > 0xFFFFFFFFull ? nullptr : static_cast<LColor*>(LMalloc(static_cast<size_t>(bytes)));
    if (!block) {
        Free();
        return false;
    }
    const uint32_t kept = count < n ? count : n;
    if (kept)
        std::memcpy(block, items, static_cast<size_t>(kept) * sizeof(LColor));
    for (uint32_t i = kept; i < n; ++i)
        block[i] = LColor{0, 255};
    LFree(items);
    items = block;
    count = n;
    capacity = n;
    return true;
}

bool LColorArray::Assign(const LColorArray& other)
{
    if (&other == this)
        return true;
    if (!Resize(other.capacity))
        return false;
    if (other.capacity)
        std::memcpy(items, other.items, static_cast<size_t>(other.capacity) * sizeof(LColor));
    count = other.count;
    return true;
}

void LColorArray::Free()
{
    LFree(items);
    items = nullptr;
    count = 0;
    capacity = 0;
}
