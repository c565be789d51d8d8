// Octree colour quantiser: every pixel's colour goes into an octree whose leaves hold distinct colours
// with their pixel counts; while there are too many leaves, the subtrees with the fewest pixels are
// folded into single leaves of their children's mean colour; the leaves then make the palette.
#pragma once

#include <cstdint>

// A colour as blue, green, red.
struct LOctreeColourKey {
    uint8_t blue = 0;
    uint8_t green = 0;
    uint8_t red = 0;

    // red bit x 4 + green bit x 2 + blue bit, the bits at position 7 - depth.
    uint32_t ChildIndex(uint32_t depth) const
    {
        const uint32_t shift = 7 - depth;
        return ((red >> shift) & 1) << 2 | ((green >> shift) & 1) << 1 | ((blue >> shift) & 1);
    }
    bool operator==(const LOctreeColourKey& other) const
    {
        return blue == other.blue && green == other.green && red == other.red;
    }
};

struct ColourPalette;

// A node of the tree. A node whose count is above 0 is a leaf holding one colour; a node with count 0
// is interior. Children are made by CreateNode and deleted by their parent.
class LOctreeNodeFactory {
public:
    LOctreeNodeFactory* next = nullptr; // links nodes while they are collected in lists
    LOctreeColourKey colour;
    uint32_t count = 0;
    LOctreeNodeFactory** children = nullptr; // 8 slots, made on first need

    LOctreeNodeFactory() = default;
    virtual ~LOctreeNodeFactory();
    LOctreeNodeFactory(const LOctreeNodeFactory&) = delete;
    LOctreeNodeFactory& operator=(const LOctreeNodeFactory&) = delete;

    virtual LOctreeNodeFactory* CreateNode() = 0;
    // Sets the node's colour from the nodes of the list (linked through next); an empty list keeps it.
    virtual void Average(LOctreeNodeFactory* list) = 0;

    // Inserts one colour at or below the node at the given depth (0 at the root). True when a new leaf
    // came into being; a colour lives at the shallowest level where it is alone.
    bool Insert(const LOctreeColourKey& key, uint32_t depth);
    // Folds the subtree below the node into the node, which becomes a leaf.
    void Merge();
    void CountLeaves(uint32_t& leaves, uint64_t& pixels) const;
    // Writes every leaf's colour in depth-first order from entry index on.
    void CollectPalette(ColourPalette& palette, uint32_t& index) const;

    bool IsLeaf() const { return count > 0; }
    bool HasChildren() const;
};

// The node of the colour quantiser: its average is the unweighted mean of the listed colours.
class LOctreeColourNode : public LOctreeNodeFactory {
public:
    LOctreeNodeFactory* CreateNode() override;
    void Average(LOctreeNodeFactory* list) override;
};

// The root of one quantisation. Whoever inserts counts the leaves: a true Insert adds one.
class LOctreeColourNodeFactory : public LOctreeColourNode {
public:
    uint32_t target = 0;    // palette size to reach
    uint32_t leafCount = 0; // leaves of the tree now

    // Merges the interior nodes with the fewest pixels below them (the deeper first on equal sums)
    // until there are at most target leaves; the root itself is never merged.
    void Reduce();
};

// Palette entries of 3 bytes each: blue, green, red.
struct ColourPalette {
    uint8_t* entries = nullptr;
    uint32_t count = 0;
    uint32_t capacity = 0;
    uint32_t transparentIndex = 0xFFFFFFFFu; // none

    ColourPalette() = default;
    ~ColourPalette();
    ColourPalette(const ColourPalette&) = delete;
    ColourPalette& operator=(const ColourPalette&) = delete;

    // Frees the entries and makes room for count entries (count set); false and no entries on failure.
    bool Allocate(uint32_t newCount);
    // Sets the count and copies count entries; at most the room there is. Nothing for a null source.
    void CopyEntries(uint32_t newCount, const uint8_t* source);
    // Adds the colour as the last entry and records its index as the transparent one. False, with the
    // palette unchanged, when there is no memory.
    bool AppendTransparentColour(uint8_t blue, uint8_t green, uint8_t red);
};
