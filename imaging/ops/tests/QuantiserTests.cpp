#include "foundation/memory/LMemory.h"
#include "foundation/threads/LNullTaskContext.h"
#include "imaging/ops/MedianCutQuantiser.h"
#include "imaging/ops/OctreeQuantiser.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <set>
#include <vector>

namespace {

using Colour = std::array<int, 3>;

// Records progress and answers stop checks as told.
class ProgressRecorder : public LNullTaskContext {
public:
    bool IsStopRequested() override { return m_stop; }
    void SetProgress(double fraction) override { m_progress.push_back(fraction); }
    bool m_stop = false;
    std::vector<double> m_progress;
};

std::vector<uint8_t> PlainEntries(const std::vector<Colour>& colours)
{
    std::vector<uint8_t> bytes;
    for (const Colour& c : colours)
        bytes.insert(bytes.end(), {uint8_t(c[0]), uint8_t(c[1]), uint8_t(c[2])});
    return bytes;
}

std::vector<uint8_t> WeightedEntries(const std::vector<std::pair<Colour, uint32_t>>& colours)
{
    std::vector<uint8_t> bytes;
    for (const auto& [c, w] : colours)
        bytes.insert(bytes.end(), {uint8_t(c[0]), uint8_t(c[1]), uint8_t(c[2]), uint8_t(w), uint8_t(w >> 8),
                                   uint8_t(w >> 16), uint8_t(w >> 24)});
    return bytes;
}

// The boxes as (first index, count), in list order.
std::vector<std::pair<uint32_t, uint32_t>> Boxes(const MedianCutQuantiser& q)
{
    std::vector<std::pair<uint32_t, uint32_t>> boxes;
    for (const MedianCutBox* box = q.boxes; box; box = box->next)
        boxes.emplace_back(box->index, box->count);
    return boxes;
}

// Every entry lies in exactly one box, and inside its box's bounds.
void CheckPartition(const MedianCutQuantiser& q, uint32_t entrySize)
{
    std::vector<int> owners(q.entryCount, 0);
    for (const MedianCutBox* box = q.boxes; box; box = box->next) {
        ASSERT_EQ(box->first, q.entries + size_t(box->index) * entrySize);
        for (uint32_t i = 0; i < box->count; ++i) {
            ++owners[box->index + i];
            const uint8_t* e = box->first + size_t(i) * entrySize;
            for (int c = 0; c < 3; ++c) {
                EXPECT_GE(e[c], box->lower[c]);
                EXPECT_LE(e[c], box->upper[c]);
            }
        }
    }
    for (int owner : owners)
        EXPECT_EQ(owner, 1);
}

uint64_t g_available = 0;
uint64_t FakeAvailable()
{
    return g_available;
}

} // namespace

TEST(MedianCut, PlainCutsAtTheMiddleOfTheWidestChannel)
{
    // Channel 0 and 1 both span 100 (the lower channel wins the tie), channel 2 spans 5.
    std::vector<uint8_t> entries = PlainEntries({{90, 0, 0}, {10, 100, 5}, {50, 30, 1}, {0, 50, 2}, {100, 7, 3}});
    MedianCutQuantiser q;
    q.entries = entries.data();
    q.entryCount = 5;
    LNullTaskContext context;
    EXPECT_EQ(q.CutPlain(context, 2), kTaskDone);
    ASSERT_EQ(q.CountBoxes(), 2u);
    CheckPartition(q, kPlainEntrySize);
    // Five entries cut into 3 and 2, sorted by channel 0.
    EXPECT_EQ(entries, PlainEntries({{0, 50, 2}, {10, 100, 5}, {50, 30, 1}, {90, 0, 0}, {100, 7, 3}}));
    auto boxes = Boxes(q);
    std::sort(boxes.begin(), boxes.end());
    EXPECT_EQ(boxes, (std::vector<std::pair<uint32_t, uint32_t>>{{0, 3}, {3, 2}}));
    for (const MedianCutBox* box = q.boxes; box; box = box->next)
        EXPECT_EQ(box->sortedChannel, 0);
    // The list is ordered by extent, the largest first.
    EXPECT_GE(ColourBoxExtent(*q.boxes), ColourBoxExtent(*q.boxes->next));

    // Asking again for the same count keeps the very same boxes.
    const MedianCutBox* first = q.boxes;
    EXPECT_EQ(q.CutPlain(context, 2), kTaskDone);
    EXPECT_EQ(q.boxes, first);
    // One box is the root alone.
    EXPECT_EQ(q.CutPlain(context, 1), kTaskDone);
    EXPECT_EQ(Boxes(q), (std::vector<std::pair<uint32_t, uint32_t>>{{0, 5}}));
}

TEST(MedianCut, WeightedCutStopsOneEntryShortOfTheEnd)
{
    std::vector<uint8_t> entries = WeightedEntries({{{0, 0, 0}, 1}, {{1, 0, 0}, 1}, {{2, 0, 0}, 10}});
    MedianCutQuantiser q;
    q.entries = entries.data();
    q.entryCount = 3;
    LNullTaskContext context;
    EXPECT_EQ(q.CutWeighted(context, 2), kTaskDone);
    auto boxes = Boxes(q);
    std::sort(boxes.begin(), boxes.end());
    EXPECT_EQ(boxes, (std::vector<std::pair<uint32_t, uint32_t>>{{0, 2}, {2, 1}}));

    // A heavy first entry goes alone into the first part.
    entries = WeightedEntries({{{0, 0, 0}, 50}, {{1, 0, 0}, 1}, {{2, 0, 0}, 1}, {{3, 0, 0}, 1}});
    q.entries = entries.data();
    q.entryCount = 4;
    q.FreeBoxes();
    EXPECT_EQ(q.CutWeighted(context, 2), kTaskDone);
    boxes = Boxes(q);
    std::sort(boxes.begin(), boxes.end());
    EXPECT_EQ(boxes, (std::vector<std::pair<uint32_t, uint32_t>>{{0, 1}, {1, 3}}));
    CheckPartition(q, kWeightedEntrySize);
}

TEST(MedianCut, EndsWhenTheLargestBoxHoldsOneEntry)
{
    LNullTaskContext context;
    // All entries of one colour: extent 0 everywhere, still cut at the median until a single entry
    // comes first.
    std::vector<uint8_t> same = PlainEntries({{7, 7, 7}, {7, 7, 7}, {7, 7, 7}, {7, 7, 7}});
    MedianCutQuantiser q;
    q.entries = same.data();
    q.entryCount = 4;
    EXPECT_EQ(q.CutPlain(context, 10), kTaskDone);
    EXPECT_EQ(Boxes(q), (std::vector<std::pair<uint32_t, uint32_t>>{{3, 1}, {2, 1}, {0, 2}}));

    // Fewer distinct colours than boxes asked for: each colour gets a box of its own.
    std::vector<Colour> colours = {{1, 2, 3}, {200, 10, 10}, {30, 90, 250}, {0, 0, 0}, {255, 255, 255}};
    std::vector<uint8_t> distinct = PlainEntries(colours);
    MedianCutQuantiser few;
    few.entries = distinct.data();
    few.entryCount = 5;
    EXPECT_EQ(few.CutPlain(context, 256), kTaskDone);
    EXPECT_EQ(few.CountBoxes(), 5u);
    std::set<Colour> seen;
    for (const MedianCutBox* box = few.boxes; box; box = box->next) {
        ASSERT_EQ(box->count, 1u);
        seen.insert({box->first[0], box->first[1], box->first[2]});
    }
    EXPECT_EQ(seen, std::set<Colour>(colours.begin(), colours.end()));
}

TEST(MedianCut, ReportsProgressAndStops)
{
    std::vector<Colour> colours;
    for (int i = 0; i < 1000; ++i)
        colours.push_back({(i * 37) & 255, (i * 11) & 255, (i * 101) & 255});
    std::vector<uint8_t> entries = PlainEntries(colours);
    MedianCutQuantiser q;
    q.entries = entries.data();
    q.entryCount = 1000;
    ProgressRecorder context;
    EXPECT_EQ(q.CutPlain(context, 20), kTaskDone);
    EXPECT_EQ(context.m_progress, (std::vector<double>{0.1, 0.9 * 10 / 20, 0.9 * 20 / 20}));
    CheckPartition(q, kPlainEntrySize);

    ProgressRecorder stopping;
    stopping.m_stop = true;
    EXPECT_EQ(q.CutPlain(stopping, 30), kTaskStopped);
    EXPECT_EQ(q.CountBoxes(), 1u); // the root made before the stop
}

TEST(MedianCut, EntryArraysAreGuardedAgainstLowMemory)
{
    AvailableMemoryQuery previous = SetAvailableMemoryQueryForTesting(FakeAvailable);
    uint8_t* slot = nullptr;
    g_available = 2399999;
    EXPECT_FALSE(AllocatePlainEntries(slot, 400000)); // 1,200,000 bytes are more than half
    EXPECT_EQ(slot, nullptr);
    g_available = 2400000;
    EXPECT_TRUE(AllocatePlainEntries(slot, 400000));
    EXPECT_NE(slot, nullptr);
    EXPECT_TRUE(AllocateWeightedEntries(slot, 10));           // frees the old array first
    EXPECT_FALSE(AllocateWeightedEntries(slot, 0x40000000u)); // 7 x n passes 32 bits
    EXPECT_EQ(slot, nullptr);
    SetAvailableMemoryQueryForTesting(previous);
}

namespace {

LOctreeColourKey Key(int blue, int green, int red)
{
    LOctreeColourKey key;
    key.blue = uint8_t(blue), key.green = uint8_t(green), key.red = uint8_t(red);
    return key;
}

void Add(LOctreeColourNodeFactory& root, const LOctreeColourKey& key, int times = 1)
{
    for (int i = 0; i < times; ++i) {
        if (root.Insert(key, 0))
            ++root.leafCount;
    }
}

std::vector<Colour> Palette(LOctreeColourNodeFactory& root)
{
    ColourPalette palette;
    EXPECT_TRUE(palette.Allocate(root.leafCount));
    uint32_t index = 0;
    root.CollectPalette(palette, index);
    EXPECT_EQ(index, root.leafCount);
    std::vector<Colour> colours;
    for (uint32_t i = 0; i < palette.count; ++i)
        colours.push_back({palette.entries[3 * i], palette.entries[3 * i + 1], palette.entries[3 * i + 2]});
    return colours;
}

int LeafDepth(const LOctreeNodeFactory& node, int depth)
{
    if (node.count > 0)
        return depth;
    for (int i = 0; node.children && i < 8; ++i) {
        if (node.children[i]) {
            int found = LeafDepth(*node.children[i], depth + 1);
            if (found >= 0)
                return found;
        }
    }
    return -1;
}

} // namespace

TEST(Octree, ChildIndexTakesRedGreenBlueBitsFromTheTop)
{
    LOctreeColourKey key = Key(0x80, 0x00, 0x81); // blue 1000 0000, red 1000 0001
    EXPECT_EQ(key.ChildIndex(0), 4u + 1u);
    EXPECT_EQ(key.ChildIndex(7), 4u);
    EXPECT_EQ(Key(0, 0xFF, 0).ChildIndex(3), 2u);
}

TEST(Octree, OneColourIsTheRootAndRepeatsOnlyCount)
{
    LOctreeColourNodeFactory root;
    root.target = 256;
    Add(root, Key(10, 20, 30), 5);
    EXPECT_EQ(root.leafCount, 1u);
    EXPECT_EQ(root.count, 5u);
    EXPECT_EQ(Palette(root), (std::vector<Colour>{{10, 20, 30}}));
}

TEST(Octree, CollidingColoursSinkToTheLevelWhereTheyDiffer)
{
    LOctreeColourNodeFactory root;
    root.target = 1;
    Add(root, Key(0, 0, 0), 3);
    Add(root, Key(1, 0, 0));
    EXPECT_EQ(root.leafCount, 2u);
    EXPECT_EQ(LeafDepth(root, 0), 8); // the chain of one-child interior nodes ends at depth 8
    root.Reduce();
    EXPECT_EQ(root.leafCount, 1u);
    EXPECT_EQ(Palette(root), (std::vector<Colour>{{0, 0, 0}})); // truncated mean of blue 0 and 1
}

TEST(Octree, MergingTakesTheUnweightedMean)
{
    LOctreeColourNodeFactory root;
    root.target = 1;
    Add(root, Key(0, 0, 0), 1000);
    Add(root, Key(0, 0, 10), 1); // differs in red bit 3
    root.Reduce();
    EXPECT_EQ(Palette(root), (std::vector<Colour>{{0, 0, 5}}));
    uint32_t leaves = 0;
    uint64_t pixels = 0;
    root.CountLeaves(leaves, pixels);
    EXPECT_EQ(leaves, 1u);
    EXPECT_EQ(pixels, 1001u);
}

TEST(Octree, RootChildrenAreNeverMergedAway)
{
    LOctreeColourNodeFactory root;
    root.target = 2;
    for (int octant = 0; octant < 8; ++octant) {
        int red = (octant & 4) ? 200 : 10, green = (octant & 2) ? 200 : 10, blue = (octant & 1) ? 200 : 10;
        Add(root, Key(blue, green, red), octant + 1);
        Add(root, Key(blue + 1, green, red)); // a second colour in the same octant
    }
    EXPECT_EQ(root.leafCount, 16u);
    root.Reduce();
    EXPECT_EQ(root.leafCount, 8u);
    EXPECT_EQ(Palette(root).size(), 8u);
}

TEST(Octree, EqualPixelSumsMergeTheDeeperSubtreeFirst)
{
    LOctreeColourNodeFactory root;
    root.target = 3;
    Add(root, Key(0, 0, 0)); // octant 0: two colours that part at depth 7
    Add(root, Key(1, 0, 0));
    Add(root, Key(255, 255, 255)); // octant 7: two colours that part at depth 1
    Add(root, Key(191, 255, 255));
    EXPECT_EQ(root.leafCount, 4u);
    root.Reduce();
    EXPECT_EQ(Palette(root), (std::vector<Colour>{{0, 0, 0}, {191, 255, 255}, {255, 255, 255}}));
}

TEST(Octree, ReduceMergesTheSmallestPixelSumFirstAndStopsAtTheTarget)
{
    // Octant 0: blue 0 and 1, five pixels each, part at depth 7 under a chain of interior nodes of sum
    // 10. Octant 7: blue 255 and 191, one pixel each, part at depth 1 under one node of sum 2. The
    // shallow node of the smaller sum goes first (mean blue (255 + 191) / 2 = 223); then the chain from
    // its deepest node; the walk ends as soon as the target is reached.
    struct Case {
        uint32_t target;
        std::vector<Colour> palette;
    };
    const Case cases[] = {
            {4, {{0, 0, 0}, {1, 0, 0}, {191, 255, 255}, {255, 255, 255}}},
            {3, {{0, 0, 0}, {1, 0, 0}, {223, 255, 255}}},
            {2, {{0, 0, 0}, {223, 255, 255}}}, // (0 + 1) / 2 truncated
            {1, {{0, 0, 0}, {223, 255, 255}}}, // the root's children stay
    };
    for (const Case& c : cases) {
        LOctreeColourNodeFactory root;
        root.target = c.target;
        Add(root, Key(0, 0, 0), 5);
        Add(root, Key(1, 0, 0), 5);
        Add(root, Key(255, 255, 255));
        Add(root, Key(191, 255, 255));
        root.Reduce();
        EXPECT_EQ(root.leafCount, uint32_t(c.palette.size())) << c.target;
        EXPECT_EQ(Palette(root), c.palette) << c.target;
    }
}

TEST(Octree, FewerColoursThanTheTargetStayExactly)
{
    LOctreeColourNodeFactory root;
    root.target = 256;
    std::vector<Colour> colours = {{1, 2, 3}, {200, 10, 10}, {30, 90, 250}, {0, 0, 0}, {255, 255, 255}, {1, 2, 4}};
    for (const Colour& c : colours)
        Add(root, Key(c[0], c[1], c[2]), 3);
    root.Reduce();
    std::vector<Colour> palette = Palette(root);
    std::sort(palette.begin(), palette.end());
    std::sort(colours.begin(), colours.end());
    EXPECT_EQ(palette, colours);
}

TEST(ColourPalette, AllocationCopyAndTransparentEntry)
{
    ColourPalette palette;
    EXPECT_FALSE(palette.Allocate(1431655766u)); // 3 x count passes 32 bits
    EXPECT_EQ(palette.entries, nullptr);
    ASSERT_TRUE(palette.Allocate(2));
    const uint8_t source[6] = {1, 2, 3, 4, 5, 6};
    palette.CopyEntries(5, source); // never more than the room there is
    EXPECT_EQ(palette.count, 2u);
    palette.CopyEntries(2, nullptr);
    EXPECT_EQ(palette.count, 2u);
    ASSERT_TRUE(palette.AppendTransparentColour(9, 8, 7));
    EXPECT_EQ(palette.count, 3u);
    EXPECT_EQ(palette.transparentIndex, 2u);
    EXPECT_EQ(std::vector<uint8_t>(palette.entries, palette.entries + 9),
              (std::vector<uint8_t>{1, 2, 3, 4, 5, 6, 9, 8, 7}));
}

TEST(ColourBoxOrders, ComparatorsOrderByTheirByteAndExtentIsTheWidestRange)
{
    // Each comparator sorts the same entries ascending by its byte alone.
    struct Case {
        int (*compare)(const void*, const void*);
        int byte;
    };
    const Case cases[] = {{CompareColoursByByte2, 2}, {CompareColoursByByte0, 0}, {CompareColoursByByte1, 1}};
    for (const Case& c : cases) {
        std::vector<uint8_t> entries = PlainEntries({{9, 200, 3}, {255, 0, 128}, {0, 255, 0}, {7, 7, 255}, {1, 2, 3}});
        std::qsort(entries.data(), entries.size() / 3, 3, c.compare);
        for (size_t i = 3; i < entries.size(); i += 3)
            EXPECT_LE(entries[i - 3 + c.byte], entries[i + c.byte]) << "byte " << c.byte << " entry " << i / 3;
        const uint8_t low[3] = {10, 20, 30}, high[3] = {10, 21, 30};
        EXPECT_EQ(c.compare(low, high) < 0, c.byte == 1);
        EXPECT_EQ(c.compare(high, low) > 0, c.byte == 1);
        EXPECT_EQ(c.compare(low, low), 0);
    }

    struct ExtentCase {
        std::array<uint8_t, 3> lower, upper;
        uint32_t extent;
    };
    const ExtentCase extents[] = {
            {{0, 0, 0}, {0, 0, 0}, 0},          {{0, 0, 0}, {255, 255, 255}, 255}, {{10, 20, 30}, {12, 90, 31}, 70},
            {{100, 0, 50}, {101, 1, 250}, 200}, {{5, 5, 5}, {200, 5, 5}, 195},
    };
    for (const ExtentCase& e : extents) {
        MedianCutBox box;
        std::copy(e.lower.begin(), e.lower.end(), box.lower);
        std::copy(e.upper.begin(), e.upper.end(), box.upper);
        EXPECT_EQ(ColourBoxExtent(box), e.extent);
    }
}
