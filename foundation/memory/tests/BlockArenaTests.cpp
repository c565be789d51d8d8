#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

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

// Texts fill a block from its end and records from its start: mixed requests never overlap, records
// stay aligned to 8 with no padding between them, and each text holds what was copied.
TEST(BlockArenaTest, TextsAndRecordsMixedInOneBlockKeepTheirBytes)
{
    LBlockArena arena;
    std::vector<std::pair<void*, size_t>> records;
    std::vector<std::pair<wchar_t*, std::wstring>> texts;
    int adjacent = 0;
    for (int i = 0; i < 20000; ++i) {
        const size_t size = 8 * size_t(1 + i % 7);
        void* record = arena.Allocate(size);
        ASSERT_NE(record, nullptr);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(record) % 8, 0u);
        // Records that follow in one block sit right after each other: texts took no room there.
        if (!records.empty() && static_cast<char*>(records.back().first) + records.back().second == record)
            ++adjacent;
        FillBlockArena(record, size, uint8_t(i));
        records.emplace_back(record, size);
        std::wstring text(size_t(i % 13), wchar_t(L'a' + i % 26));
        wchar_t* copy = arena.CopyText(text.c_str(), text.size());
        ASSERT_NE(copy, nullptr);
        texts.emplace_back(copy, text);
    }
    // Only the first record of each new block follows none.
    EXPECT_GT(adjacent, 19950);
    for (size_t i = 0; i < records.size(); ++i)
        ASSERT_TRUE(Holds(records[i].first, records[i].second, uint8_t(i))) << i;
    for (const auto& text : texts)
        ASSERT_EQ(std::wstring(text.first), text.second);
}
