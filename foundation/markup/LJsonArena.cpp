#include "foundation/markup/LJsonArena.h"

#include <new>

#include "foundation/memory/LMemory.h"

LJsonArena* LJsonArena::Create()
{
    void* block = LMalloc(sizeof(LJsonArena));
    return block ? new (block) LJsonArena : nullptr;
}

void LJsonArena::Release()
{
    if (m_references.fetch_sub(1, std::memory_order_acq_rel) == 1) {
        this->~LJsonArena();
        LFree(this);
    }
}
