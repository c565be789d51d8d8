#include "testsupport/GpuTestSupport.h"

#include <cmath>

#include "imaging/gpu/GpuResample.h"
#include "imaging/gpu/GpuShaders.h"

namespace {

// Bilinear fetch of one channel at a source position in pixels (clamped at the edges).
double Fetch(LImage& image, double x, double y, int channel)
{
    auto at = [&](int32_t px, int32_t py) {
        px = std::min(std::max(px, 0), image.format.width - 1);
        py = std::min(std::max(py, 0), image.format.height - 1);
        return double(image.GetPixels()[size_t(image.rowStride0) * py + 4 * px + channel]);
    };
    double fx = std::floor(x - 0.5), fy = std::floor(y - 0.5);
    double ax = x - 0.5 - fx, ay = y - 0.5 - fy;
    int32_t ix = int32_t(fx), iy = int32_t(fy);
    return (1 - ay) * ((1 - ax) * at(ix, iy) + ax * at(ix + 1, iy)) +
           ay * ((1 - ax) * at(ix, iy + 1) + ax * at(ix + 1, iy + 1));
}

// The processor's twin of one filtered direction: the same paired taps, one bilinear fetch per pair.
void FilterOnCpu(LImage& out, LImage& in, int32_t width, int32_t height, bool horizontal)
{
    ResampleConstants block;
    uint32_t from = horizontal ? uint32_t(in.format.width) : uint32_t(in.format.height);
    uint32_t to = horizontal ? uint32_t(width) : uint32_t(height);
    float sum = BuildResampleTaps(block, from, to, horizontal);
    out.Create(0, width, height);
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x)
            for (int channel = 0; channel < 4; ++channel) {
                double u = (x + 0.5) / width, v = (y + 0.5) / height, total = 0;
                for (auto& tap : block.taps)
                    total += tap[2] *
                             Fetch(in, (u + tap[0]) * in.format.width, (v + tap[1]) * in.format.height, channel);
                out.GetPixels()[size_t(out.rowStride0) * y + 4 * x + channel] =
                        uint8_t(std::lround(std::min(255.0, std::max(0.0, total / sum))));
            }
}

TEST(GpuResample, TwoPassReductionMatchesTheProcessorTwin)
{
    REQUIRE_GPU();
    LImage source, resized;
    MakeGradient(source, 120, 90);
    ASSERT_TRUE(ResizeOnGpu(resized, source, 40, 36));
    EXPECT_TRUE(resized.IsGpuHeld());
    ASSERT_EQ(40, resized.format.width);
    ASSERT_EQ(36, resized.format.height);

    LImage middle, expected;
    FilterOnCpu(middle, source, 40, 90, true);
    FilterOnCpu(expected, middle, 40, 36, false);
    EXPECT_LE(MaxDifference(expected, resized), 3);
}

TEST(GpuResample, EnlargingUsesTheBilinearPassAndEqualSizesCopy)
{
    REQUIRE_GPU();
    LImage source, larger, same;
    MakeGradient(source, 16, 8);
    ASSERT_TRUE(ResizeOnGpu(larger, source, 32, 20));
    LImage expected;
    expected.Create(0, 32, 20);
    for (int32_t y = 0; y < 20; ++y)
        for (int32_t x = 0; x < 32; ++x)
            for (int c = 0; c < 4; ++c)
                expected.GetPixels()[size_t(expected.rowStride0) * y + 4 * x + c] =
                        uint8_t(std::lround(Fetch(source, (x + 0.5) * 16 / 32, (y + 0.5) * 8 / 20, c)));
    EXPECT_LE(MaxDifference(expected, larger), 2);

    MakePattern(source, 1, 1);
    ASSERT_TRUE(ResizeOnGpu(same, source, 1, 1));
    EXPECT_EQ(0, MaxDifference(source, same));
}

TEST(GpuResample, DeclinedCasesLeaveTheWorkToTheProcessor)
{
    REQUIRE_GPU();
    LImage planar, out, rgb;
    planar.Create(8, 8, 8);
    EXPECT_FALSE(ResizeOnGpu(out, planar, 4, 4));
    MakePattern(rgb, 8, 8);
    EXPECT_FALSE(ResizeOnGpu(out, rgb, 0, 4));
    EXPECT_FALSE(ResizeOnGpu(rgb, rgb, 4, 4));
    EXPECT_EQ(&GpuPass::copyPlanar, &SelectCopyShader(8));
    EXPECT_EQ(&GpuPass::copyNv12, &SelectCopyShader(10));
    EXPECT_EQ(&GpuPass::copy, &SelectCopyShader(1));
}

} // namespace
