#include <gtest/gtest.h>

#include "imaging/gpu/GpuResample.h"

namespace {

TEST(GpuResampleTaps, HalvingUsesTwoPairsOfTheCubicKernel)
{
    EXPECT_DOUBLE_EQ(0.2265625, CubicWeight(0.75));
    EXPECT_DOUBLE_EQ(0.8671875, CubicWeight(0.25));
    EXPECT_DOUBLE_EQ(1.0, CubicWeight(0.0));
    EXPECT_DOUBLE_EQ(0.0, CubicWeight(1.0));

    ResampleConstants block;
    float sum = BuildResampleTaps(block, 1000, 500, true);
    EXPECT_FLOAT_EQ(2.1875f, sum);
    EXPECT_FLOAT_EQ(1.09375f, block.taps[0][2]);
    EXPECT_FLOAT_EQ(1.09375f, block.taps[1][2]);
    EXPECT_EQ(0.0f, block.taps[2][2]);
    // Each pair is fetched at about -0.7071 and +0.7071 source pixels, on x only.
    EXPECT_NEAR(-0.70714, block.taps[0][0] * 1000, 1e-4);
    EXPECT_NEAR(0.70714, block.taps[1][0] * 1000, 1e-4);
    EXPECT_EQ(0.0f, block.taps[0][1]);

    float vertical = BuildResampleTaps(block, 1000, 500, false);
    EXPECT_EQ(sum, vertical);
    EXPECT_EQ(0.0f, block.taps[0][0]);
    EXPECT_NEAR(-0.70714, block.taps[0][1] * 1000, 1e-4);
}

TEST(GpuResampleTaps, WindowsOfOddWidthAndLargeReductions)
{
    ResampleConstants block;
    // 300 to 200: three taps, one pair (-1 and 0); the tap at +1 is left out.
    float sum = BuildResampleTaps(block, 300, 200, true);
    EXPECT_FLOAT_EQ(float(CubicWeight(1.0 / 1.5) + 1.0), sum);
    EXPECT_EQ(0.0f, block.taps[1][2]);

    // 100 : 1 fills all 27 pairs (a window of 55 taps).
    BuildResampleTaps(block, 10000, 100, true);
    for (int i = 0; i < 27; ++i)
        EXPECT_GT(block.taps[i][2], 0.0f) << i;

    // No reduction: one pair around the centre. Sizes of 0 give one entry of weight 1.
    EXPECT_FLOAT_EQ(1.125f, BuildResampleTaps(block, 100, 100, true)); // taps at -0.5 and +0.5
    EXPECT_EQ(1.0f, BuildResampleTaps(block, 0, 100, true));
    EXPECT_EQ(1.0f, block.taps[0][2]);
    EXPECT_EQ(0.0f, block.taps[0][0]);
}

TEST(GpuResampleTaps, FitQuadKeepsTheAspectRatio)
{
    struct Case {
        int32_t w, h, targetW, targetH;
        double left, top, right, bottom;
    } cases[] = {
            {200, 100, 100, 100, -1, 0.5, 1, -0.5}, // wider than the target
            {100, 200, 100, 100, -0.5, 1, 0.5, -1}, // taller
            {100, 100, 50, 50, -1, 1, 1, -1},       // same proportion
            {1000, 10, 50, 1, -1, 0.5, 1, -0.5},    // a strip: half the target's one row
    };
    for (const Case& c : cases) {
        double quad[4];
        FitQuadToAspect(c.h, c.w, quad, c.targetW, c.targetH);
        EXPECT_DOUBLE_EQ(c.left, quad[0]) << c.w << "x" << c.h;
        EXPECT_DOUBLE_EQ(c.top, quad[1]);
        EXPECT_DOUBLE_EQ(c.right, quad[2]);
        EXPECT_DOUBLE_EQ(c.bottom, quad[3]);
    }
}

} // namespace
