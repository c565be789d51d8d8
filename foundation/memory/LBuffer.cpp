#include "foundation/memory/LBuffer.h"

#include "foundation/memory/LMemory.h"

#include <cstring>

LBuffer::~LBuffer()
{
    LFree(data);
}

void LBuffer::Free()
{
    LFree(data);
    data = nullptr;
    size = 0;
}

bool LBuffer::Allocate(uint32_t n)
{
    Free();
    data = static_cast<uint8_t*>(LMalloc(n));
    if (!data)
        return false;
    size = n;
    return true;
}

bool LBuffer::CopyFrom(const void* source, uint32_t n)
{
    if (!data || n > size) {
        // The block is too small for n bytes (its length is the size last set).
        auto* block = static_cast<uint8_t*>(LMalloc(n));
        if (!block)
            return false;
        LFree(data);
        data = block;
    }
    size = n;
    if (source && n)
        std::memmove(data, source, n);
    return true;
}

void LBuffer::MoveTo(LBuffer& target)
{
    if (&target == this)
        return;
    LFree(target.data);
    target.data = data;
    target.size = size;
    data = nullptr;
    size = 0;
}

void LBuffer::DeleteArray(LBuffer* array)
{
    delete[] array;
}
