// HandedOutBlocks: the heap blocks the canvas hands to the editor inside notifications (drag paths, the
// pointer's point and colour). A receiver acts on a block only when Take finds it here, so a message
// with a pointer the canvas never handed out, or one already taken, changes nothing; blocks nobody
// took are freed by the sender after a sent notification, and with the ledger at the end.
#pragma once

#include <cstddef>
#include <vector>

class HandedOutBlocks {
public:
    using FreeFunction = void (*)(void* block);

    HandedOutBlocks() = default;
    HandedOutBlocks(const HandedOutBlocks&) = delete;
    HandedOutBlocks& operator=(const HandedOutBlocks&) = delete;
    // Frees every block still held.
    ~HandedOutBlocks();

    // Records a block and how it is freed; false (nothing recorded) for a null block or function.
    bool Add(void* block, FreeFunction free);
    // True when the block was handed out and not yet taken; it is forgotten (the caller owns it now).
    bool Take(const void* block);
    // Frees the block when nobody took it (after a sent notification returned).
    void FreeIfUntaken(void* block);
    bool Holds(const void* block) const;
    size_t Count() const { return m_blocks.size(); }

private:
    struct Entry {
        void* block;
        FreeFunction free;
    };
    std::vector<Entry> m_blocks;
};
