#include "testsupport/GpuTestSupport.h"

#include <cmath>

#include "imaging/gpu/GpuConstants.h"
#include "imaging/gpu/GpuImagePass.h"
#include "imaging/gpu/GpuShaders.h"
#include "imaging/gpu/GpuTextures.h"

namespace {

const double kWholeSource[4] = {0, 0, 1, 1};
const double kWholeTarget[4] = {-1, 1, 1, -1};

TEST(GpuPasses, CopyPassReproducesTheSource)
{
    REQUIRE_GPU();
    LImage source, copy;
    MakePattern(source, 13, 7);
    ASSERT_TRUE(DrawImageRectOnGpu(copy, source, kWholeSource, kWholeTarget, source));
    EXPECT_TRUE(copy.IsGpuHeld());
    EXPECT_EQ(13, copy.format.width);
    EXPECT_LE(MaxDifference(source, copy), 1);
}

TEST(GpuPasses, RectangleDrawTakesTheChosenPartOfTheSource)
{
    REQUIRE_GPU();
    LImage source, half, reference;
    MakePattern(source, 8, 4);
    reference.Create(0, 4, 4);
    // The left half of the source, drawn over the whole of a 4 x 4 target: one texel per pixel.
    const double leftHalf[4] = {0, 0, 0.5, 1};
    ASSERT_TRUE(DrawImageRectOnGpu(half, source, leftHalf, kWholeTarget, reference));
    ASSERT_EQ(4, half.format.width);
    int worst = 0;
    for (int32_t y = 0; y < 4; ++y)
        for (int32_t x = 0; x < 16; ++x)
            worst = std::max(worst, abs(int(half.GetPixels()[half.rowStride0 * y + x]) -
                                        int(source.GetPixels()[source.rowStride0 * y + x])));
    EXPECT_LE(worst, 1);
}

TEST(GpuPasses, InversionMatchesTheProcessorResult)
{
    REQUIRE_GPU();
    LImage source, inverted, expected;
    MakePattern(source, 17, 9, 5);
    expected.Create(0, 17, 9);
    for (int32_t y = 0; y < 9; ++y)
        for (int32_t x = 0; x < 17; ++x) {
            const uint8_t* s = source.GetPixels() + source.rowStride0 * y + 4 * x;
            uint8_t* e = expected.GetPixels() + expected.rowStride0 * y + 4 * x;
            e[0] = uint8_t(255 - s[0]);
            e[1] = uint8_t(255 - s[1]);
            e[2] = uint8_t(255 - s[2]);
            e[3] = s[3];
        }
    ASSERT_TRUE(RunImagePass(inverted, GpuPass::inversion, source, source));
    EXPECT_LE(MaxDifference(expected, inverted), 1);

    // In place through a new image.
    ASSERT_TRUE(FilterImageOnGpu(GpuPass::inversion, source));
    EXPECT_LE(MaxDifference(expected, source), 1);
}

TEST(GpuPasses, MixingRgbAndYuvOrUnsupportedFormatsFails)
{
    REQUIRE_GPU();
    LImage rgb, nv12Reference, out;
    MakePattern(rgb, 4, 4);
    nv12Reference.Create(10, 4, 4);
    EXPECT_FALSE(DrawImageRectOnGpu(out, rgb, kWholeSource, kWholeTarget, nv12Reference));
    LImage rgb24;
    rgb24.Create(1, 4, 4);
    EXPECT_FALSE(DrawImageRectOnGpu(out, rgb24, kWholeSource, kWholeTarget, rgb));
    EXPECT_FALSE(RunImagePass(out, GpuPass::inversion, rgb24, rgb24));
    EXPECT_FALSE(out.IsGpuHeld());
}

TEST(GpuPasses, ConstantsBeyondTheBufferAreNeverDrawn)
{
    REQUIRE_GPU();
    LImage source, out;
    MakePattern(source, 4, 4);
    GpuConstants constants;
    uint8_t block[512] = {};
    ASSERT_EQ(0, constants.AppendBlock(sizeof(block), block));
    // 512 bytes fit the pass constant buffer.
    EXPECT_TRUE(RunImagePassWithConstants(out, GpuPass::inversion, &constants, source, source));
    constants.length = 528; // as if one register more had been forced in
    EXPECT_FALSE(RunImagePassWithConstants(out, GpuPass::inversion, &constants, source, source));
}

// BT.601 video range from 8-bit R, G, B (the matrices the conversion passes are given).
void RgbToYuv(int r, int g, int b, double& y, double& cb, double& cr)
{
    y = (0.25678822 * r + 0.5041294 * g + 0.09790588 * b) + 16;
    cb = (-0.14822291 * r - 0.2909928 * g + 0.4392157 * b) + 128;
    cr = (0.4392157 * r - 0.36778834 * g - 0.071427375 * b) + 128;
}

TEST(GpuPasses, Nv12DestinationsWorkOnlyWithShareableNv12)
{
    REQUIRE_GPU();
    LImage source, nv12, reference;
    MakeGradient(source, 10, 6);
    reference.Create(10, 10, 6);
    LImage flat;
    flat.Create(0, 10, 6);
    flat.Fill(0xFF336699u);
    GpuConstants constants;
    constants.AppendFloats(0.25678822f, 0.5041294f, 0.09790588f, 0.0627451f);
    constants.AppendFloats(-0.14822291f, -0.2909928f, 0.4392157f, 0.5019608f);
    constants.AppendFloats(0.4392157f, -0.36778834f, -0.071427375f, 0.5019608f);
    bool done = RunImagePassWithConstants(nv12, GpuPass::rgbToNv12, &constants, flat, reference);
    if (!HasSharedNv12()) {
        EXPECT_FALSE(done); // the CPU path converts instead
        return;
    }
    ASSERT_TRUE(done);
    ASSERT_NE(nullptr, nv12.GetPixels());
    double y, cb, cr;
    RgbToYuv(0x33, 0x66, 0x99, y, cb, cr);
    EXPECT_NEAR(y, nv12.GetPixels()[0], 1.5);
    EXPECT_NEAR(cb, nv12.GetPlane1()[0], 1.5);
    EXPECT_NEAR(cr, nv12.GetPlane1()[1], 1.5);
}

} // namespace
