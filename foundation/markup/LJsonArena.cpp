#include "foundation/markup/LJsonArena.h"

#include <new>

#include "foundation/memory/LMemory.h"

LJsonArena* LJsonArena::Create()
{
    void* block = LMalloc(sizeof(LJsonArena));
    return block ? new (block) LJsonArena : nullptr;
}

void LJsonArena::Release(int32_t count)
{
    if (m_references.fetch_sub(count, std::memory_order_acq_rel) == count) {
        this->~LJsonArena();
        LFree(this);
    }
}
