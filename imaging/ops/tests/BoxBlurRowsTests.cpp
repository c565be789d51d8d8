#include "imaging/ops/BoxBlurRows.h"

#include <gtest/gtest.h>

#include <vector>

TEST(BoxBlurRows, ShortReciprocalsDivideExactlyUpToTheLongestWindow)
{
    // Every window count, with the sums just below and at each multiple of the count up to 255 x count:
    // where a rounding error of the reciprocal would first show.
    const int32_t bytes = 2 * 255 + 3; // a 16-byte tail left to the plain loop
    std::vector<uint32_t> sums(bytes);
    std::vector<uint8_t> row(bytes), expected(bytes);
    for (uint32_t count = 2; count <= kShortReciprocalWindowLimit; ++count) {
        for (int32_t i = 0; i < bytes; ++i) {
            const uint32_t q = uint32_t(i / 2 + 1) > 255 ? 255 : uint32_t(i / 2 + 1);
            sums[i] = q * count - (i % 2 == 0 ? 1 : 0);
            expected[i] = uint8_t(sums[i] / count);
        }
        ColumnStep step{sums.data(), row.data(), nullptr, nullptr, nullptr, bytes, count};
        StepColumnsShortWindows(step, ShortReciprocal(count));
        ASSERT_EQ(row, expected) << "count " << count;
    }
}

TEST(BoxBlurRows, ColumnStepKeepsTheRowAndMovesTheSums)
{
    struct Case {
        bool keep, enter, leave;
    } cases[] = {{true, true, true}, {false, true, false}, {true, false, true}, {false, false, false}};
    const int32_t bytes = 37;
    for (const Case& c : cases) {
        for (bool plain : {false, true}) {
            SCOPED_TRACE(testing::Message() << c.keep << c.enter << c.leave << " plain " << plain);
            std::vector<uint32_t> sums(bytes);
            std::vector<uint8_t> row(bytes), saved(bytes, 0), entering(bytes), leaving(bytes);
            for (int32_t i = 0; i < bytes; ++i) {
                sums[i] = uint32_t(i * 13 + 40);
                row[i] = uint8_t(200 - i);
                entering[i] = uint8_t(i * 7);
                leaving[i] = uint8_t(i);
            }
            const std::vector<uint8_t> original = row;
            ColumnStep step{sums.data(),
                            row.data(),
                            c.keep ? saved.data() : nullptr,
                            c.enter ? entering.data() : nullptr,
                            c.leave ? leaving.data() : nullptr,
                            bytes,
                            5};
            if (plain)
                StepColumnsPlain(step);
            else
                StepColumnsShortWindows(step, ShortReciprocal(5));
            for (int32_t i = 0; i < bytes; ++i) {
                const uint32_t before = uint32_t(i * 13 + 40);
                EXPECT_EQ(row[i], before / 5) << i;
                EXPECT_EQ(saved[i], c.keep ? original[i] : 0) << i;
                EXPECT_EQ(sums[i], before + (c.enter ? entering[i] : 0) - (c.leave ? leaving[i] : 0)) << i;
            }
        }
    }
}
