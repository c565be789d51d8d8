// FastCopy on both of its paths (vector moves in the cache, streaming stores past it) against a plain
// byte loop, at every small size and at odd addresses.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "foundation/memory/LMemory.h"
#include "foundation/system/CpuFeatures.h"

namespace {

constexpr unsigned char kGuard = 0xEE;
constexpr size_t kGuardBytes = 64;

// Copies size bytes from sourceOffset of a patterned block to destinationOffset of a guarded one,
// and checks the bytes against a plain loop and the guards on both sides as untouched.
using CopyFunction = void* (*)(void*, const void*, size_t);

void ExpectCopy(size_t destinationOffset, size_t sourceOffset, size_t size, CopyFunction copy = FastCopy)
{
    // Allocations of 64-byte aligned size keep the offsets meaningful relative to 16 and 32.
    std::vector<unsigned char> source(size + sourceOffset + 64);
    for (size_t i = 0; i < source.size(); ++i)
        source[i] = static_cast<unsigned char>(i * 131 + (i >> 9) + 1);
    std::vector<unsigned char> destination(size + destinationOffset + 2 * kGuardBytes, kGuard);
    unsigned char* out = destination.data() + kGuardBytes + destinationOffset;
    const unsigned char* in = source.data() + sourceOffset;

    ASSERT_EQ(copy(out, in, size), out);
    size_t wrong = size;
    for (size_t i = 0; i < size && wrong == size; ++i)
        if (out[i] != in[i])
            wrong = i;
    EXPECT_EQ(wrong, size) << "first wrong byte of " << size << " at offsets " << destinationOffset << "/"
                           << sourceOffset;
    for (size_t i = 0; i < kGuardBytes; ++i) {
        ASSERT_EQ(out[-1 - static_cast<ptrdiff_t>(i)], kGuard) << "wrote before the start, size " << size;
        ASSERT_EQ(out[size + i], kGuard) << "wrote past the end, size " << size;
    }
}

// Offsets of destination and source: equal, differing, and around the 16- and 32-byte boundaries.
const std::pair<size_t, size_t> kOffsets[] = {{0, 0}, {1, 0}, {0, 3}, {5, 5}, {7, 13}, {31, 1}, {16, 48}};

} // namespace

TEST(FastCopyPaths, EverySmallSizeAtOddAddressesMatchesAPlainLoop)
{
    std::vector<size_t> sizes;
    for (size_t size = 0; size <= 300; ++size)
        sizes.push_back(size);
    // Around the group of four 32-byte moves, around the switch to REP MOVSB, and past it.
    for (size_t size : {383, 384, 385, 511, 512, 513, 1000, 4095, 4097, 32767, 32768, 65537})
        sizes.push_back(size);
    // FastCopy inlines the short copies; its out-of-line part takes any size too.
    for (CopyFunction copy : {CopyFunction(FastCopy), CopyFunction(FastCopyLong)})
        for (auto [destinationOffset, sourceOffset] : kOffsets)
            for (size_t size : sizes)
                ExpectCopy(destinationOffset, sourceOffset, size, copy);
}

TEST(FastCopyPaths, StreamsFromTheThresholdOnWithTheSameResult)
{
    EXPECT_GE(FastCopyStreamingThreshold(), size_t(4) << 20);
    const bool sse2 = QueryCpuFeatures().sse2;
    bool saved = g_CpuHasSse2;
    g_CpuHasSse2 = sse2;
    size_t previous = SetFastCopyStreamingThresholdForTesting(2048);
    EXPECT_EQ(FastCopyStreamingThreshold(), 2048u);
    alignas(16) static unsigned char a[8192];
    alignas(16) static unsigned char b[8192];
    struct Case {
        size_t destinationOffset, sourceOffset, size;
        bool streams;
    };
    const Case cases[] = {
            {0, 0, 2047, false},     // below the threshold
            {0, 0, 2048, true},      // from it on, same alignment
            {3, 3, 2049, true},      // a plain head up to the 16-byte boundary
            {3, 4, 5000, false},     // alignments differ: vector moves
            {9, 9, 70003, true},     // many blocks and a tail
            {16, 48, 4096 + 1, true} // aligned to 16 on both sides, not to 32
    };
    for (const Case& c : cases) {
        if (c.size <= sizeof(a) - 64) {
            EXPECT_EQ(FastCopyStreams(a + c.destinationOffset, b + c.sourceOffset, c.size), c.streams && sse2)
                    << c.size;
        }
        ExpectCopy(c.destinationOffset, c.sourceOffset, c.size);
    }
    SetFastCopyStreamingThresholdForTesting(previous);
    g_CpuHasSse2 = saved;
    // The threshold put back, medium copies take the vector moves again.
    EXPECT_FALSE(FastCopyStreams(a, b, 4096));
    ExpectCopy(0, 0, 4096);
    ExpectCopy(3, 3, 2049);
}

TEST(CopyBytes, CopiesOrDoesNothingWhenAnArgumentIsNullOrZero)
{
    const char source[] = "abcdef";
    struct Case {
        bool destination, source;
        size_t count;
        const char* expected;
    } cases[] = {
            {true, true, 4, "abcd...."},
            {true, true, 0, "........"},
            {false, true, 4, "........"},
            {true, false, 4, "........"},
    };
    for (const Case& c : cases) {
        char target[9] = "........";
        CopyBytes(c.destination ? target : nullptr, c.source ? source : nullptr, c.count);
        EXPECT_STREQ(target, c.expected) << c.destination << c.source << c.count;
    }
}
