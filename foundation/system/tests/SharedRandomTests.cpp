#include "foundation/system/SharedRandom.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace {

std::vector<int> Draw(uint32_t seed, int count)
{
    SeedSharedRandom(seed);
    std::vector<int> values;
    for (int i = 0; i < count; ++i)
        values.push_back(NextSharedRandom());
    return values;
}

TEST(SharedRandom, SequenceOfTheSeed)
{
    // state x 214013 + 2531011, bits 16 to 30: seed 1 gives 41, 18467, 6334.
    EXPECT_EQ((std::vector<int>{41, 18467, 6334}), Draw(1, 3));
    EXPECT_EQ(Draw(77, 50), Draw(77, 50));
    for (int value : Draw(0xFFFFFFFFu, 1000)) {
        EXPECT_GE(value, 0);
        EXPECT_LE(value, 32767);
    }
}

TEST(SharedRandom, EachThreadHasItsOwnGenerator)
{
    const std::vector<int> expected = Draw(5, 2);
    SeedSharedRandom(5);
    const int first = NextSharedRandom();
    std::vector<int> other;
    std::thread worker([&] { other = Draw(5, 2); });
    worker.join();
    // The worker drew the same sequence and left this thread's generator where it was.
    EXPECT_EQ(expected, other);
    EXPECT_EQ(expected[0], first);
    EXPECT_EQ(expected[1], NextSharedRandom());
}

} // namespace
