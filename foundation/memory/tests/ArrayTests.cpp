#include "foundation/memory/LArray.h"
#include "foundation/memory/LArrayAllocation.h"
#include "foundation/memory/LFixedArray.h"
#include "foundation/text/LTextSlot.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

// An element type with a constructor and destructor: its blocks carry the count word, and every
// slot is constructed once and destroyed once.
struct Tracked {
    static int alive;
    int value;
    Tracked() : value(-1) { ++alive; }
    Tracked(const Tracked& other) : value(other.value) { ++alive; }
    Tracked& operator=(const Tracked& other) = default;
    ~Tracked() { --alive; }
};
int Tracked::alive = 0;

void Fill(LArray<uint32_t>& array, uint32_t n)
{
    ASSERT_TRUE(array.SetCount(n));
    for (uint32_t i = 0; i < n; ++i)
        array[i] = 100 + i;
}

} // namespace

TEST(Array, SetCountGrowsToLargerOfCountAndTwiceCapacity)
{
    struct Case {
        uint32_t capacity, n, expectCapacity;
    } cases[] = {
            {4, 5, 8}, {4, 9, 9}, {4, 4, 4}, {0, 1, 1}, {4, 3, 4},
    };
    for (const Case& c : cases) {
        LArray<uint32_t> array;
        ASSERT_TRUE(array.SetCapacity(c.capacity));
        ASSERT_TRUE(array.SetCount(c.n));
        EXPECT_EQ(array.capacity, c.expectCapacity) << c.capacity << " " << c.n;
        EXPECT_EQ(array.count, c.n);
    }
}

TEST(Array, SetCapacityKeepsLeadingElementsAndNewSlotsAreZero)
{
    LArray<uint32_t> array;
    Fill(array, 5);
    ASSERT_TRUE(array.SetCapacity(2));
    EXPECT_EQ(array.count, 2u);
    EXPECT_EQ(array.capacity, 2u);
    EXPECT_EQ(array[0], 100u);
    EXPECT_EQ(array[1], 101u);

    ASSERT_TRUE(array.SetCount(4));
    EXPECT_EQ(array[1], 101u);
    EXPECT_EQ(array[2], 0u);
    EXPECT_EQ(array[3], 0u);

    ASSERT_TRUE(array.SetCapacity(0));
    EXPECT_EQ(array.items, nullptr);
    EXPECT_EQ(array.count, 0u);
}

TEST(Array, RefusedGrowthLeavesArrayUnchanged)
{
    LArray<uint32_t> array;
    Fill(array, 3);
    uint32_t* block = array.items;
    // 2^30 four-byte elements do not fit a 32-bit byte size.
    EXPECT_FALSE(array.SetCapacity(1u << 30));
    EXPECT_FALSE(array.SetCount(1u << 30));
    EXPECT_EQ(array.items, block);
    EXPECT_EQ(array.count, 3u);
    EXPECT_EQ(array.capacity, 3u);
    EXPECT_EQ(array[2], 102u);

    // The count word in front of constructed elements counts too: (2^30 - 1) x 4 + 4 bytes is 2^32.
    LArray<Tracked> tracked;
    EXPECT_FALSE(tracked.SetCapacity((1u << 30) - 1));
    EXPECT_EQ(tracked.items, nullptr);
}

TEST(Array, ConstructedElementsLiveOnceAndCountWordPrecedesThem)
{
    {
        LArray<Tracked> array;
        ASSERT_TRUE(array.SetCount(3));
        EXPECT_EQ(Tracked::alive, 3);
        EXPECT_EQ(reinterpret_cast<uint32_t*>(array.items)[-1], 3u);
        EXPECT_EQ(array[2].value, -1);
        array[0].value = 7;
        ASSERT_TRUE(array.SetCount(4)); // grows to 6 slots
        EXPECT_EQ(Tracked::alive, 6);
        EXPECT_EQ(array[0].value, 7);

        LArray<Tracked> copy;
        ASSERT_TRUE(copy.Assign(array));
        EXPECT_EQ(copy.count, 4u);
        EXPECT_EQ(copy[0].value, 7);
    }
    EXPECT_EQ(Tracked::alive, 0);
}

TEST(Array, SetFromGrowsInsteadOfOverrunning)
{
    const uint32_t source[6] = {1, 2, 3, 4, 5, 6};
    LArray<uint32_t> array;
    ASSERT_TRUE(array.SetCapacity(2));
    ASSERT_TRUE(array.SetFrom(source, 6));
    EXPECT_EQ(array.count, 6u);
    EXPECT_GE(array.capacity, 6u);
    EXPECT_EQ(array[5], 6u);
    // A null source sets the count but copies nothing.
    ASSERT_TRUE(array.SetFrom(nullptr, 2));
    EXPECT_EQ(array.count, 2u);
    EXPECT_EQ(array[1], 2u);
}

TEST(Array, NextSlotGrowsWhenTheIndexReachesTheEnd)
{
    LArray<uint32_t> array;
    Fill(array, 4);
    uint32_t index = 2;
    EXPECT_EQ(array.NextSlot(index), &array.items[2]);
    EXPECT_EQ(index, 3u);
    EXPECT_EQ(array.count, 4u);
    uint32_t* slot = array.NextSlot(index);
    EXPECT_EQ(array.count, 8u);
    EXPECT_EQ(slot, &array.items[3]);
    EXPECT_EQ(*slot, 103u);
    EXPECT_EQ(index, 4u);

    LArray<uint32_t> empty;
    uint32_t first = 0;
    ASSERT_NE(empty.NextSlot(first), nullptr);
    EXPECT_EQ(empty.count, 1u);
}

TEST(Array, PointerArrayAdd)
{
    LPointerArray array;
    int a = 0, b = 0, c = 0;
    EXPECT_TRUE(array.Add(&a));
    EXPECT_TRUE(array.Add(&b));
    EXPECT_TRUE(array.Add(&c));
    EXPECT_EQ(array.count, 3u);
    EXPECT_EQ(array.capacity, 4u);
    EXPECT_EQ(array[2], &c);
}

TEST(Array, PlainBlocks)
{
    uint32_t* values = nullptr;
    ASSERT_TRUE(AllocateUInt32Array(4, values));
    values[3] = 9;
    ASSERT_TRUE(ReallocateUInt32Array(values, 8));
    values[7] = 1;
    EXPECT_FALSE(ReallocateUInt32Array(values, 1u << 30));
    EXPECT_EQ(values, nullptr);

    LPointF* points = nullptr;
    ASSERT_TRUE(NewPointArray(3, points));
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(points[i].Equals(LPointF{0, 0}));
    LFree(points);

    LFixedArray<float> fixed;
    ASSERT_TRUE(fixed.Allocate(20));
    EXPECT_EQ(fixed.count, 20u);
    fixed.items[19] = 1.0f;
    EXPECT_FALSE(fixed.Allocate(1u << 30));
    EXPECT_EQ(fixed.items, nullptr);
    EXPECT_EQ(fixed.count, 1u << 30);
}

TEST(Array, TextSlotsStartEmpty)
{
    LTextSlot* slots = new LTextSlot[3];
    ASSERT_NE(slots, nullptr);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(slots[i].text[0], 0);
    delete[] slots;
}

namespace {

// A plain record that owns a heap block, freed through the drop callback.
struct OwningPair {
    uint32_t key;
    uint32_t* owned;
};
std::vector<uint32_t> g_droppedKeys;
void DropPair(OwningPair& record)
{
    g_droppedKeys.push_back(record.key);
    LFree(record.owned);
}

} // namespace

TEST(Array, ShrinkingCallsTheDropCallbackOnlyForRecordsCut)
{
    struct Case {
        uint32_t count, capacity, newCapacity;
        std::vector<uint32_t> dropped;
    } cases[] = {
            {4, 4, 2, {2, 3}},    {4, 6, 6, {}}, // the current capacity does nothing
            {2, 6, 3, {}},                       // slots past the count are not records
            {3, 3, 8, {}},                       // growth drops nothing
            {3, 3, 0, {0, 1, 2}},
    };
    for (const Case& c : cases) {
        g_droppedKeys.clear();
        LArray<OwningPair> array;
        ASSERT_TRUE(array.SetCapacity(c.capacity));
        ASSERT_TRUE(array.SetCount(c.count));
        for (uint32_t i = 0; i < c.count; ++i)
            array[i] = {i, static_cast<uint32_t*>(LMalloc(4))};
        uint32_t* keptBlock = c.count > 0 ? array[0].owned : nullptr;
        ASSERT_TRUE(array.SetCapacity(c.newCapacity, DropPair));
        EXPECT_EQ(g_droppedKeys, c.dropped) << c.count << " " << c.newCapacity;
        EXPECT_EQ(array.capacity, c.newCapacity);
        if (array.count > 0) {
            EXPECT_EQ(array[0].owned, keptBlock); // kept records are copied, not destroyed
        }
        for (uint32_t i = array.count; i < array.capacity; ++i)
            EXPECT_EQ(array[i].owned, nullptr); // new records are zeroed
        for (uint32_t i = 0; i < array.count; ++i)
            LFree(array[i].owned);
    }
}
