#include "foundation/memory/LBlockArena.h"

#include <cstring>

#include "foundation/memory/LMemory.h"

namespace {

// Blocks double from 16 KB up to this size.
constexpr size_t kLargestBlock = size_t(1) << 22;

} // namespace

void* LBlockArena::AllocateSlow(size_t size)
{
    // A large request gets a block of its own, and the current block stays in use.
    bool own = size > m_nextSize / 4;
    size_t usable = own ? size : m_nextSize;
    if (usable > 0xFFFFFFF0u - sizeof(Block))
        return nullptr;
    auto* block = static_cast<Block*>(LMalloc(sizeof(Block) + usable));
    if (!block)
        return nullptr;
    block->size = usable;
    block->next = m_blocks;
    m_blocks = block;
    char* start = reinterpret_cast<char*>(block + 1);
    if (own)
        return start;
    m_cursor = start + size;
    m_end = start + usable;
    if (m_nextSize < kLargestBlock)
        m_nextSize *= 2;
    return start;
}

wchar_t* LBlockArena::CopyText(const wchar_t* units, size_t count)
{
    auto* copy = static_cast<wchar_t*>(Allocate((count + 1) * sizeof(wchar_t)));
    if (copy) {
        if (count)
            std::memcpy(copy, units, count * sizeof(wchar_t));
        copy[count] = 0;
    }
    return copy;
}

void LBlockArena::Release()
{
    while (m_blocks) {
        Block* next = m_blocks->next;
        LFree(m_blocks);
        m_blocks = next;
    }
    m_cursor = m_end = nullptr;
    m_nextSize = 16384;
}
