#include "imaging/LImageStorage.h"

#include "foundation/memory/LMemory.h"

bool LImageStorage::Matches(int32_t, uint64_t) const
{
    return false;
}

LImageMemoryStorage::LImageMemoryStorage(uint32_t size)
{
    movable = 1;
    kind = kImageStorageMemory;
    if (size == 0)
        return;
    // 64 spare bytes let the pixels start at a 64-byte boundary inside the block.
    if (uint64_t(size) + 64 > uint64_t(SIZE_MAX))
        return;
    raw = AllocateChecked(size_t(size) + 64);
    if (!raw)
        return;
    capacity = size;
    data = reinterpret_cast<uint8_t*>((reinterpret_cast<uintptr_t>(raw) + 63) & ~uintptr_t(63));
}

LImageMemoryStorage::~LImageMemoryStorage()
{
    LFree(raw);
}

bool LImageMemoryStorage::Matches(int32_t queryKind, uint64_t key) const
{
    return queryKind == kImageStorageMemory && capacity / 2 <= key && key <= capacity;
}

LImageFrameStorage::LImageFrameStorage(uint8_t* plane0, uint8_t* plane1, uint8_t* plane2)
        : planes{plane0, plane1, plane2}
{
    kind = kImageStorageFrame;
    data = reinterpret_cast<uint8_t*>(planes);
}

bool LImageFrameStorage::Matches(int32_t queryKind, uint64_t key) const
{
    return queryKind == kImageStorageFrame && key == uint64_t(reinterpret_cast<uintptr_t>(data));
}
