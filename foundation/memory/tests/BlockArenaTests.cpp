#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "foundation/memory/LBlockArena.h"

namespace {

// Fills size bytes with a pattern of seed and checks it is still there.
void FillBlockArena(void* block, size_t size, uint8_t seed)
{
    std::memset(block, seed, size);
}

bool Holds(const void* block, size_t size, uint8_t seed)
{
    const auto* bytes = static_cast<const uint8_t*>(block);
    for (size_t i = 0; i < size; ++i)
        if (bytes[i] != seed)
            return false;
    return true;
}

} // namespace

// Released blocks go on to the next arena: every request is still served with its whole size, aligned,
// and never overlapping another of the same arena, whatever sizes the earlier arena left behind.
TEST(BlockArenaTest, BlocksHandedOnServeWholeRequests)
{
    const size_t kSizes[] = {1, 24, 5000, 16384, 70000, size_t(1) << 20, size_t(3) << 20, 9, size_t(5) << 20};
    for (int round = 0; round < 3; ++round) {
        LBlockArena arena;
        void* blocks[sizeof(kSizes) / sizeof(kSizes[0])];
        for (size_t i = 0; i < sizeof(kSizes) / sizeof(kSizes[0]); ++i) {
            blocks[i] = arena.Allocate(kSizes[i]);
            ASSERT_NE(blocks[i], nullptr);
            EXPECT_EQ(reinterpret_cast<uintptr_t>(blocks[i]) % 8, 0u);
            FillBlockArena(blocks[i], kSizes[i], uint8_t(i + 1 + round));
        }
        for (size_t i = 0; i < sizeof(kSizes) / sizeof(kSizes[0]); ++i)
            EXPECT_TRUE(Holds(blocks[i], kSizes[i], uint8_t(i + 1 + round))) << "request " << i << " round " << round;
        wchar_t* text = arena.CopyText(L"kept", 4);
        ASSERT_NE(text, nullptr);
        EXPECT_STREQ(text, L"kept");
    }
}
