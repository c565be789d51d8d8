// LJsonArena: the block arena that holds the members and element blocks of a JSON tree as it is read.
//
// Reading a document of many small values would otherwise ask the heap for every member and every
// array; the arena hands out pieces of large chunks instead. Values that own pieces of an arena hold a
// reference on it, so that a part of the tree moved elsewhere keeps its memory after the rest is gone;
// the last reference frees every chunk. Pieces are never freed one by one: a value that gives up an
// arena piece (a grown element block) leaves it to the arena.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>

class LJsonArena {
public:
    // A new arena with one reference (the caller's); null when out of memory.
    static LJsonArena* Create();

    void AddRef() { m_references.fetch_add(1, std::memory_order_relaxed); }
    // Drops a reference; the last one frees the arena and every piece handed out.
    void Release();

    // A piece of size bytes aligned to 8, or null when out of memory. Not for use by two threads at once.
    void* Allocate(size_t size);

    // A block of at least size bytes for a reader's working memory, from the chunks kept for reuse or
    // the heap; its usable size in granted. Null when out of memory. Goes back through GiveBlock.
    static void* TakeBlock(size_t size, size_t& granted);
    static void GiveBlock(void* block);

    struct Chunk;

private:
    static Chunk* TakeChunk(size_t size);
    static void FreeChunk(Chunk* chunk);

    LJsonArena() = default;
    ~LJsonArena();
    LJsonArena(const LJsonArena&) = delete;
    LJsonArena& operator=(const LJsonArena&) = delete;

    void* AllocateSlow(size_t size);

    std::atomic<int32_t> m_references{1};
    Chunk* m_chunks = nullptr; // newest first
    char* m_next = nullptr;    // free room of the newest chunk
    char* m_end = nullptr;
    size_t m_nextChunkSize = 0;
};

inline void* LJsonArena::Allocate(size_t size)
{
    size = (size + 7) & ~size_t(7);
    if (size_t(m_end - m_next) >= size) {
        void* piece = m_next;
        m_next += size;
        return piece;
    }
    return AllocateSlow(size);
}
