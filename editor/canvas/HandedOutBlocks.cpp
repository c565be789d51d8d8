// HandedOutBlocks: the ledger of blocks handed out in notifications.
#include "editor/canvas/HandedOutBlocks.h"

HandedOutBlocks::~HandedOutBlocks()
{
    for (Entry& entry : m_blocks)
        entry.free(entry.block);
}

bool HandedOutBlocks::Add(void* block, FreeFunction free)
{
    if (!block || !free)
        return false;
    m_blocks.push_back(Entry{block, free});
    return true;
}

bool HandedOutBlocks::Take(const void* block)
{
    if (!block)
        return false;
    for (size_t i = 0; i < m_blocks.size(); ++i) {
        if (m_blocks[i].block == block) {
            m_blocks.erase(m_blocks.begin() + static_cast<std::ptrdiff_t>(i));
            return true;
        }
    }
    return false;
}

void HandedOutBlocks::FreeIfUntaken(void* block)
{
    for (size_t i = 0; i < m_blocks.size(); ++i) {
        if (m_blocks[i].block == block) {
            const FreeFunction free = m_blocks[i].free;
            m_blocks.erase(m_blocks.begin() + static_cast<std::ptrdiff_t>(i));
            free(block);
            return;
        }
    }
}

bool HandedOutBlocks::Holds(const void* block) const
{
    for (const Entry& entry : m_blocks)
        if (entry.block == block)
            return true;
    return false;
}
