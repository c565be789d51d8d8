// The brush import lists free every node and every block a node owns.
#include "imaging/brush/BrushImportLists.h"

#include <gtest/gtest.h>

#include <malloc.h>
#include <windows.h>

#include <cstdint>

namespace {

// Busy blocks of the runtime's heap, which LMalloc draws from and LFree returns to.
int CountHeapBlocks()
{
    const HANDLE heap = reinterpret_cast<HANDLE>(_get_heap_handle());
    int busy = 0;
    if (!HeapLock(heap))
        return -1;
    PROCESS_HEAP_ENTRY entry = {};
    while (HeapWalk(heap, &entry)) {
        if (entry.wFlags & PROCESS_HEAP_ENTRY_BUSY)
            ++busy;
    }
    HeapUnlock(heap);
    return busy;
}

struct SampledBrush { // a node that owns its pixels and its name
    SampledBrush* next;
    uint8_t* pixels;
    wchar_t* name;
};

struct PixelBrush { // a node that owns its pixels only
    int32_t depth;
    PixelBrush* next;
    uint8_t* pixels;
};

template <typename Node>
Node* NewNode(Node* next)
{
    auto* node = static_cast<Node*>(LMalloc(sizeof(Node)));
    *node = {};
    node->next = next;
    return node;
}

TEST(BrushImportLists, EveryNodeAndEveryOwnedBlockIsFreed)
{
    const int before = CountHeapBlocks();
    ASSERT_GE(before, 0);

    SampledBrush* sampled = nullptr;
    for (int i = 0; i < 3; ++i) {
        sampled = NewNode(sampled);
        sampled->pixels = static_cast<uint8_t*>(LMalloc(96));
        // The middle brush has no name: a missing block is skipped.
        sampled->name = i == 1 ? nullptr : static_cast<wchar_t*>(LMalloc(40));
    }
    PixelBrush* pixels = nullptr;
    for (int i = 0; i < 2; ++i) {
        pixels = NewNode(pixels);
        pixels->pixels = static_cast<uint8_t*>(LMalloc(128));
    }
    EXPECT_EQ(before + 3 + 5 + 2 + 2, CountHeapBlocks());

    FreeBrushImportList(sampled, &SampledBrush::next, &SampledBrush::pixels, &SampledBrush::name);
    EXPECT_EQ(nullptr, sampled);
    FreeBrushImportBlockList(pixels, &PixelBrush::next, &PixelBrush::pixels);
    EXPECT_EQ(nullptr, pixels);
    EXPECT_EQ(before, CountHeapBlocks());

    // Empty lists stay empty.
    FreeBrushImportList(sampled, &SampledBrush::next, &SampledBrush::pixels, &SampledBrush::name);
    FreeBrushImportBlockList(pixels, &PixelBrush::next, &PixelBrush::pixels);
    EXPECT_EQ(nullptr, sampled);
}

} // namespace
