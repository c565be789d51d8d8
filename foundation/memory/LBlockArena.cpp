#include "foundation/memory/LBlockArena.h"

#include <windows.h>

#include <cstring>

#include "foundation/memory/LMemory.h"

namespace {

// Blocks double from 16 KB up to this size.
constexpr size_t kLargestBlock = size_t(1) << 22;
// Released blocks kept for the next arena, at most this many bytes in all: a document read again, or
// the next one, then writes into memory already touched instead of fresh pages, whose first touch
// costs more than the parsing itself.
constexpr size_t kCachedBytes = sizeof(void*) == 8 ? size_t(96) << 20 : size_t(24) << 20;

} // namespace

// The process-wide list of released blocks, guarded by one lock.
struct LBlockArena::Cache {
    SRWLOCK lock = SRWLOCK_INIT;
    Block* blocks = nullptr;
    size_t bytes = 0;

    static Cache& Get()
    {
        static Cache cache;
        return cache;
    }

    // The smallest kept block of at least least and at most most usable bytes, taken off the list;
    // null when there is none.
    Block* Take(size_t least, size_t most)
    {
        AcquireSRWLockExclusive(&lock);
        Block** best = nullptr;
        for (Block** link = &blocks; *link; link = &(*link)->next) {
            size_t size = (*link)->size;
            if (size >= least && size <= most && (!best || size < (*best)->size))
                best = link;
        }
        Block* taken = nullptr;
        if (best) {
            taken = *best;
            *best = taken->next;
            bytes -= taken->size;
        }
        ReleaseSRWLockExclusive(&lock);
        return taken;
    }

    // Keeps the block when it fits within the bound; false when the caller must free it.
    bool Keep(Block* block)
    {
        AcquireSRWLockExclusive(&lock);
        bool kept = bytes + block->size <= kCachedBytes;
        if (kept) {
            block->next = blocks;
            blocks = block;
            bytes += block->size;
        }
        ReleaseSRWLockExclusive(&lock);
        return kept;
    }
};

void* LBlockArena::AllocateSlow(size_t size)
{
    // A large request gets a block of its own, and the current block stays in use.
    bool own = size > m_nextSize / 4;
    size_t usable = own ? size : m_nextSize;
    if (usable > 0xFFFFFFF0u - sizeof(Block))
        return nullptr;
    // A kept block serves whole; one for a large request may be at most twice its size.
    Block* block = Cache::Get().Take(usable, own ? usable * 2 : ~size_t(0));
    if (!block) {
        block = static_cast<Block*>(LMalloc(sizeof(Block) + usable));
        if (!block)
            return nullptr;
        block->size = usable;
    }
    usable = block->size;
    block->next = m_blocks;
    m_blocks = block;
    char* start = reinterpret_cast<char*>(block + 1);
    if (own)
        return start;
    m_cursor = start + size;
    // A kept block may have any size: texts are taken from an aligned end.
    m_end = start + (usable & ~size_t(7));
    if (m_nextSize < kLargestBlock)
        m_nextSize *= 2;
    return start;
}

wchar_t* LBlockArena::CopyText(const wchar_t* units, size_t count)
{
    wchar_t* copy = nullptr;
    const size_t bytes = (count + 1) * sizeof(wchar_t);
    // Texts are taken from the block's end downwards and everything else from its start upwards: a
    // text never leaves padding before the next 8-byte aligned record (the end of a block is aligned,
    // and texts take whole units).
    if (count < (~size_t(0) >> 2) && m_cursor && size_t(m_end - m_cursor) >= bytes) {
        m_end -= bytes;
        copy = reinterpret_cast<wchar_t*>(m_end);
    } else {
        copy = static_cast<wchar_t*>(Allocate(bytes));
    }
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
        if (!Cache::Get().Keep(m_blocks))
            LFree(m_blocks);
        m_blocks = next;
    }
    m_cursor = m_end = nullptr;
    m_nextSize = 16384;
}

void* LBlockArena::TakeBlock(size_t size, size_t& granted)
{
    if (size > 0xFFFFFFF0u - sizeof(Block))
        return nullptr;
    // A kept block may be up to eight times the request, so that one large block is not spent on a
    // small request.
    Block* block = Cache::Get().Take(size, size > (~size_t(0) >> 3) ? ~size_t(0) : size * 8);
    if (!block) {
        block = static_cast<Block*>(LMalloc(sizeof(Block) + size));
        if (!block)
            return nullptr;
        block->size = size;
    }
    granted = block->size;
    return block + 1;
}

void LBlockArena::GiveBlock(void* block)
{
    if (!block)
        return;
    Block* header = static_cast<Block*>(block) - 1;
    if (!Cache::Get().Keep(header))
        LFree(header);
}
