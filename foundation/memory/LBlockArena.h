// LBlockArena: memory handed out from large blocks and released all at once, for the many small
// nodes and strings of a document tree. Blocks come from LMalloc and grow with use; nothing is freed
// one by one. Released blocks are kept process-wide up to a bound and handed to the next arena.
#pragma once

#include <cstddef>
#include <cstdint>

class LBlockArena {
public:
    LBlockArena() = default;
    LBlockArena(const LBlockArena&) = delete;
    LBlockArena& operator=(const LBlockArena&) = delete;
    ~LBlockArena() { Release(); }

    // size bytes aligned to 8, or null when out of memory.
    void* Allocate(size_t size)
    {
        if (size > (~size_t(0) >> 1))
            return nullptr;
        size = (size + 7) & ~size_t(7);
        char* at = reinterpret_cast<char*>((reinterpret_cast<uintptr_t>(m_cursor) + 7) & ~uintptr_t(7));
        if (at <= m_end && size_t(m_end - at) >= size) {
            m_cursor = at + size;
            return at;
        }
        return AllocateSlow(size);
    }
    // A zero-terminated copy of count units, or null when out of memory. Texts are aligned to their
    // units only and fill the block from its end: a tree's many short texts waste no padding.
    wchar_t* CopyText(const wchar_t* units, size_t count);

    // Frees every block.
    void Release();

    // A block of at least size bytes for a reader's working memory, from the released blocks kept for
    // reuse or the heap; its usable size in granted. Null when out of memory. Goes back through GiveBlock.
    static void* TakeBlock(size_t size, size_t& granted);
    static void GiveBlock(void* block);

private:
    struct Cache;
    void* AllocateSlow(size_t size);

    struct Block {
        Block* next;
        size_t size; // usable bytes after the header
    };
    Block* m_blocks = nullptr;
    char* m_cursor = nullptr;
    char* m_end = nullptr;
    size_t m_nextSize = 16384;
};
