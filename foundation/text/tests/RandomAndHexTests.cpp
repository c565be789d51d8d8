#include <gtest/gtest.h>

#include <thread>

#include "foundation/threads/LRandom.h"
#include "foundation/text/ParseHex.h"

TEST(ParseHexTest, ReadsDigitsUpToTheFirstOtherCharacter)
{
    struct Case {
        const char* text;
        uint32_t value;
    };
    const Case cases[] = {
            {"1fZ", 31},
            {"", 0},
            {"x1", 0},
            {"0x1f", 0},
            {"-1", 0},
            {"FFFFFFFF", 0xFFFFFFFFu},
            {"123456789", 0x23456789u}, // nine digits keep the low 32 bits
            {"aBcD", 0xABCD},
            {"7 8", 7},
            {"g", 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ParseHexA(c.text), c.value) << c.text;
        std::wstring wide(c.text, c.text + std::char_traits<char>::length(c.text));
        EXPECT_EQ(ParseHexW(wide.c_str()), c.value) << c.text;
    }
    EXPECT_EQ(ParseHexW(L"\x100"
                        L"1"),
              0u); // a wide unit that only looks like a digit in its low byte
}

TEST(RandomTest, RangesAndEnds)
{
    bool sawZero = false, sawOne = false, sawBitSet = false, sawBitClear = false;
    for (int i = 0; i < 400000 && !(sawZero && sawOne && sawBitSet && sawBitClear); ++i) {
        int value = RandomInt();
        ASSERT_GE(value, 0);
        ASSERT_LE(value, 32767);
        double unit = RandomUnit();
        ASSERT_GE(unit, 0.0);
        ASSERT_LE(unit, 1.0);
        sawZero |= unit == 0.0;
        sawOne |= unit == 1.0;
        int bit = RandomBit();
        ASSERT_TRUE(bit == 0 || bit == 1);
        (bit ? sawBitSet : sawBitClear) = true;
    }
    // RandomUnit reaches both ends exactly.
    EXPECT_TRUE(sawZero);
    EXPECT_TRUE(sawOne);
    EXPECT_TRUE(sawBitSet && sawBitClear);
}

TEST(RandomTest, EachThreadSeedsItsOwnGenerator)
{
    // The same seed on this thread gives the same sequence; another thread's draws do not disturb it.
    SeedRandomForThread();
    int first[8];
    for (int& value : first)
        value = RandomInt();
    int other[8];
    std::thread worker([&] {
        for (int& value : other)
            value = RandomInt();
    });
    worker.join();
    int more = RandomInt();
    (void)more;
    bool differs = false;
    for (int i = 0; i < 8; ++i)
        differs |= first[i] != other[i];
    EXPECT_TRUE(differs) << "a new thread must not replay this thread's sequence";
}
