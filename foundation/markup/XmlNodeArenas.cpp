#include "foundation/markup/XmlNodeArenas.h"

#include "foundation/markup/LXmlNode.h"
#include "foundation/memory/LBlockArena.h"
#include "foundation/memory/LMemory.h"

#include <cstdint>
#include <cstring>
#include <new>

namespace {

// An open-addressing table of owners and their arenas, under one lock: it is touched once per parse
// and once per freed document.
struct Entry {
    const LXmlNode* owner;
    LBlockArena* arena;
};

SRWLOCK g_lock = SRWLOCK_INIT;
Entry* g_slots = nullptr;
uint32_t g_mask = 0;
uint32_t g_count = 0;

uint32_t SlotOf(const LXmlNode* owner, uint32_t mask)
{
    const uint64_t bits = uint64_t(reinterpret_cast<uintptr_t>(owner)) >> 3;
    return uint32_t((bits * 0x9E3779B97F4A7C15ull) >> 32) & mask;
}

// The slot holding owner, or the empty slot where it would go; -1 without a table.
int64_t Find(const LXmlNode* owner)
{
    if (!g_slots)
        return -1;
    for (uint32_t i = SlotOf(owner, g_mask);; i = (i + 1) & g_mask) {
        if (!g_slots[i].owner || g_slots[i].owner == owner)
            return i;
    }
}

bool Grow()
{
    const uint32_t slots = g_slots ? (g_mask + 1) * 2 : 16;
    if (slots == 0)
        return false;
    auto* grown = static_cast<Entry*>(LMalloc(size_t(slots) * sizeof(Entry)));
    if (!grown)
        return false;
    std::memset(grown, 0, size_t(slots) * sizeof(Entry));
    for (uint32_t k = 0; g_slots && k <= g_mask; ++k) {
        if (!g_slots[k].owner)
            continue;
        uint32_t i = SlotOf(g_slots[k].owner, slots - 1);
        while (grown[i].owner)
            i = (i + 1) & (slots - 1);
        grown[i] = g_slots[k];
    }
    LFree(g_slots);
    g_slots = grown;
    g_mask = slots - 1;
    return true;
}

// Takes the entry at i out, moving later entries of the same run back so that every lookup still
// meets its entry before an empty slot.
void RemoveAt(uint32_t i)
{
    g_slots[i] = Entry{nullptr, nullptr};
    --g_count;
    for (uint32_t j = (i + 1) & g_mask; g_slots[j].owner; j = (j + 1) & g_mask) {
        const uint32_t home = SlotOf(g_slots[j].owner, g_mask);
        // The entry at j may move to i when its home is not cyclically within (i, j].
        const bool between = i <= j ? (home > i && home <= j) : (home > i || home <= j);
        if (!between) {
            g_slots[i] = g_slots[j];
            g_slots[j] = Entry{nullptr, nullptr};
            i = j;
        }
    }
}

} // namespace

LBlockArena* XmlArenaOf(LXmlNode& node, bool make)
{
    if (!(node.placement & kXmlOwnsArena) && !make)
        return nullptr;
    AcquireSRWLockExclusive(&g_lock);
    LBlockArena* arena = nullptr;
    int64_t at = Find(&node);
    if (at >= 0 && g_slots[at].owner) {
        arena = g_slots[at].arena;
    } else if (make) {
        if ((g_count + 1) * 2 > g_mask + 1 || !g_slots) {
            if (Grow())
                at = Find(&node);
            else
                at = -1;
        }
        if (at >= 0) {
            arena = new (std::nothrow) LBlockArena;
            if (arena) {
                g_slots[at] = Entry{&node, arena};
                ++g_count;
                node.placement |= kXmlOwnsArena;
            }
        }
    }
    ReleaseSRWLockExclusive(&g_lock);
    return arena;
}

void FreeXmlArena(LXmlNode& node)
{
    if (!(node.placement & kXmlOwnsArena))
        return;
    node.placement &= uint8_t(~kXmlOwnsArena);
    LBlockArena* arena = nullptr;
    AcquireSRWLockExclusive(&g_lock);
    const int64_t at = Find(&node);
    if (at >= 0 && g_slots[at].owner) {
        arena = g_slots[at].arena;
        RemoveAt(uint32_t(at));
    }
    ReleaseSRWLockExclusive(&g_lock);
    delete arena;
}
