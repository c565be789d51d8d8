// LJsonArena: the block arena that holds the members and element blocks of a JSON tree as it is read.
//
// Reading a document of many small values would otherwise ask the heap for every member and every
// array; the arena hands out pieces of large blocks instead (an LBlockArena, whose released blocks are
// kept for the next document). Values that own pieces of an arena hold a reference on it, so that a part
// of the tree moved elsewhere keeps its memory after the rest is gone; the last reference frees every
// block. Pieces are never freed one by one: a value that gives up an arena piece (a grown element block)
// leaves it to the arena.
//
// While a document is read, the arena is reachable only from the reading thread, and the values it
// fills take their references from a stock bought in large batches (one atomic step per batch); the
// reader gives back what is left when it is done, before the tree can reach another thread.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>

#include "foundation/memory/LBlockArena.h"

class LJsonArena {
public:
    // A new arena with one reference (the caller's); null when out of memory.
    static LJsonArena* Create();

    void AddRef() { m_references.fetch_add(1, std::memory_order_relaxed); }
    // Drops count references; the last one frees the arena and every piece handed out.
    void Release(int32_t count = 1);

    // A reference for a value the reading thread fills, taken from the stock.
    void AddReaderRef()
    {
        if (m_stock == 0) {
            m_references.fetch_add(kStockBatch, std::memory_order_relaxed);
            m_stock = kStockBatch;
        }
        --m_stock;
    }
    // Gives back the references left in the stock, and the caller's own one; the reader's last step.
    void ReleaseWithStock()
    {
        int32_t count = m_stock + 1;
        m_stock = 0;
        Release(count);
    }

    // A piece of size bytes aligned to 8, or null when out of memory. Not for use by two threads at once.
    void* Allocate(size_t size) { return m_blocks.Allocate(size); }

    // A block for a reader's working memory: LBlockArena's kept blocks or the heap.
    static void* TakeBlock(size_t size, size_t& granted) { return LBlockArena::TakeBlock(size, granted); }
    static void GiveBlock(void* block) { LBlockArena::GiveBlock(block); }

private:
    LJsonArena() = default;
    ~LJsonArena() = default;
    LJsonArena(const LJsonArena&) = delete;
    LJsonArena& operator=(const LJsonArena&) = delete;

    static constexpr int32_t kStockBatch = 1 << 16;

    std::atomic<int32_t> m_references{1};
    int32_t m_stock = 0; // references bought for the reader and not yet handed to a value
    LBlockArena m_blocks;
};
