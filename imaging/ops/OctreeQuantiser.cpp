#include "imaging/ops/OctreeQuantiser.h"

#include "foundation/memory/LMemory.h"

#include <algorithm>
#include <cstring>

LOctreeNodeFactory::~LOctreeNodeFactory()
{
    if (!children)
        return;
    for (int i = 0; i < 8; ++i)
        delete children[i];
    LFree(children);
}

bool LOctreeNodeFactory::HasChildren() const
{
    if (!children)
        return false;
    for (int i = 0; i < 8; ++i) {
        if (children[i])
            return true;
    }
    return false;
}

bool LOctreeNodeFactory::Insert(const LOctreeColourKey& key, uint32_t depth)
{
    LOctreeNodeFactory* node = this;
    while (depth != 8) {
        if (node->count > 0) {
            if (node->colour == key) {
                ++node->count;
                return false;
            }
            // Split: the old colour moves one level down, the node turns interior.
            if (!node->children) {
                node->children = static_cast<LOctreeNodeFactory**>(LMalloc(8 * sizeof(LOctreeNodeFactory*)));
                if (!node->children)
                    return false;
                std::memset(node->children, 0, 8 * sizeof(LOctreeNodeFactory*));
            }
            LOctreeNodeFactory* moved = node->CreateNode();
            if (!moved)
                return false;
            moved->colour = node->colour;
            moved->count = node->count;
            LOctreeNodeFactory*& slot = node->children[node->colour.ChildIndex(depth)];
            delete slot;
            slot = moved;
            node->count = 0;
        }
        if (!node->HasChildren()) {
            node->colour = key;
            node->count = 1;
            return true;
        }
        LOctreeNodeFactory*& slot = node->children[key.ChildIndex(depth)];
        if (!slot) {
            LOctreeNodeFactory* child = node->CreateNode();
            if (!child)
                return false;
            slot = child;
            child->Insert(key, depth + 1);
            return true;
        }
        node = slot;
        ++depth;
    }
    // Only an identical colour reaches the last level.
    node->colour = key;
    ++node->count;
    return false;
}

void LOctreeNodeFactory::Merge()
{
    if (!children)
        return;
    LOctreeNodeFactory* list = nullptr;
    for (int i = 0; i < 8; ++i) {
        LOctreeNodeFactory* child = children[i];
        if (!child)
            continue;
        children[i] = nullptr;
        child->Merge();
        count += child->count;
        child->next = list;
        list = child;
    }
    if (!list)
        return;
    Average(list);
    while (list) {
        LOctreeNodeFactory* next = list->next;
        delete list;
        list = next;
    }
}

void LOctreeNodeFactory::CountLeaves(uint32_t& leaves, uint64_t& pixels) const
{
    if (count > 0) {
        ++leaves;
        pixels += count;
        return;
    }
    if (!children)
        return;
    for (int i = 0; i < 8; ++i) {
        if (children[i])
            children[i]->CountLeaves(leaves, pixels);
    }
}

void LOctreeNodeFactory::CollectPalette(ColourPalette& palette, uint32_t& index) const
{
    if (count > 0) {
        if (index < palette.capacity) {
            uint8_t* entry = palette.entries + size_t(index) * 3;
            entry[0] = colour.blue;
            entry[1] = colour.green;
            entry[2] = colour.red;
        }
        ++index;
        return;
    }
    if (!children)
        return;
    for (int i = 0; i < 8; ++i) {
        if (children[i])
            children[i]->CollectPalette(palette, index);
    }
}

LOctreeNodeFactory* LOctreeColourNode::CreateNode()
{
    return new LOctreeColourNode();
}

void LOctreeColourNode::Average(LOctreeNodeFactory* list)
{
    uint32_t nodes = 0, blue = 0, green = 0, red = 0;
    for (LOctreeNodeFactory* node = list; node; node = node->next) {
        ++nodes;
        blue += node->colour.blue;
        green += node->colour.green;
        red += node->colour.red;
    }
    if (nodes == 0)
        return;
    colour.blue = uint8_t(blue / nodes);
    colour.green = uint8_t(green / nodes);
    colour.red = uint8_t(red / nodes);
}

namespace {

struct ReduceEntry {
    LOctreeNodeFactory* node;
    uint32_t depth;
    uint64_t pixels;
};

uint32_t CountInterior(const LOctreeNodeFactory& node)
{
    uint32_t total = 0;
    if (!node.children)
        return 0;
    for (int i = 0; i < 8; ++i) {
        const LOctreeNodeFactory* child = node.children[i];
        if (child && child->count == 0)
            total += 1 + CountInterior(*child);
    }
    return total;
}

void CollectInterior(LOctreeNodeFactory& node, uint32_t depth, ReduceEntry*& out)
{
    if (!node.children)
        return;
    for (int i = 0; i < 8; ++i) {
        LOctreeNodeFactory* child = node.children[i];
        if (!child || child->count != 0)
            continue;
        uint32_t leaves = 0;
        uint64_t pixels = 0;
        child->CountLeaves(leaves, pixels);
        *out++ = ReduceEntry{child, depth + 1, pixels};
        CollectInterior(*child, depth + 1, out);
    }
}

} // namespace

void LOctreeColourNodeFactory::Reduce()
{
    if (leafCount <= target)
        return;
    const uint32_t interior = CountInterior(*this);
    if (interior == 0)
        return;
    auto* list = static_cast<ReduceEntry*>(LMalloc(size_t(interior) * sizeof(ReduceEntry)));
    if (!list)
        return;
    ReduceEntry* end = list;
    CollectInterior(*this, 0, end);
    // Fewest pixels first; on equal sums the deeper node first, so a node follows its descendants.
    std::stable_sort(list, end, [](const ReduceEntry& a, const ReduceEntry& b) {
        return a.pixels != b.pixels ? a.pixels < b.pixels : a.depth > b.depth;
    });
    for (ReduceEntry* entry = list; entry != end && leafCount > target; ++entry) {
        uint32_t leaves = 0;
        uint64_t pixels = 0;
        entry->node->CountLeaves(leaves, pixels);
        entry->node->Merge();
        leafCount = leafCount + 1 - leaves;
    }
    LFree(list);
}

ColourPalette::~ColourPalette()
{
    LFree(entries);
}

bool ColourPalette::Allocate(uint32_t newCount)
{
    LFree(entries);
    entries = nullptr;
    count = 0;
    capacity = 0;
    uint64_t bytes = uint64_t(newCount) * 3;
    if (bytes > 0xFFFFFFFFu)
        return false;
    entries = static_cast<uint8_t*>(LMalloc(size_t(bytes ? bytes : 1)));
    if (!entries)
        return false;
    count = newCount;
    capacity = newCount;
    return true;
}

void ColourPalette::CopyEntries(uint32_t newCount, const uint8_t* source)
{
    if (newCount == 0) {
        count = 0;
        return;
    }
    if (!source || !entries)
        return;
    count = newCount < capacity ? newCount : capacity;
    std::memcpy(entries, source, size_t(count) * 3);
}

bool ColourPalette::AppendTransparentColour(uint8_t blue, uint8_t green, uint8_t red)
{
    uint64_t bytes = (uint64_t(count) + 1) * 3;
    if (bytes > 0xFFFFFFFFu)
        return false;
    auto* grown = static_cast<uint8_t*>(LMalloc(size_t(bytes)));
    if (!grown)
        return false;
    if (count)
        std::memcpy(grown, entries, size_t(count) * 3);
    LFree(entries);
    entries = grown;
    transparentIndex = count;
    entries[size_t(count) * 3] = blue;
    entries[size_t(count) * 3 + 1] = green;
    entries[size_t(count) * 3 + 2] = red;
    ++count;
    capacity = count;
    return true;
}
