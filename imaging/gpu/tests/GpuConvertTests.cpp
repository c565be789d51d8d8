#include "testsupport/GpuTestSupport.h"

#include "imaging/convert/PixelConverterTable.h"

namespace {

TEST(GpuConvert, GpuHeldDestinationOfARgb24SourceTakesProcessorPixels)
{
    REQUIRE_GPU();
    LImage source, rgb24, destination;
    MakeGradient(source, 9, 5);
    rgb24.Create(1, 9, 5);
    ASSERT_TRUE(GetPixelConverter(0, 1)(rgb24, source));
    destination.Create(0, 9, 5);
    ASSERT_TRUE(destination.MoveToGpu(nullptr));
    ASSERT_TRUE(LImage::CopyConvert(destination, rgb24));
    EXPECT_FALSE(destination.IsGpuHeld());
    EXPECT_EQ(0, MaxDifference(source, destination));
}

TEST(GpuConvert, PlanarToRgbPassMatchesTheConversionTable)
{
    REQUIRE_GPU();
    LImage source, planar, onCpu, onGpu, gpuReference;
    // One colour, so that the GPU's filtered chroma and the table's nearest chroma agree.
    source.Create(0, 16, 8);
    source.Fill(0xFF2080C0u);
    planar.Create(8, 16, 8);
    ASSERT_TRUE(GetPixelConverter(0, 8)(planar, source));
    onCpu.Create(0, 16, 8);
    ASSERT_TRUE(GetPixelConverter(8, 0)(onCpu, planar));
    // A GPU-held destination takes the GPU route.
    onGpu.Create(0, 16, 8);
    ASSERT_TRUE(onGpu.MoveToGpu(nullptr));
    ASSERT_TRUE(LImage::CopyConvert(onGpu, planar));
    EXPECT_TRUE(onGpu.IsGpuHeld());
    EXPECT_LE(MaxDifference(onCpu, onGpu), 2);
}

// A conversion the CPU cannot serve (the sizes differ) fails before either image is touched: a
// GPU-held destination keeps its texture and pixels, a GPU-held source stays on the GPU.
TEST(GpuConvert, RefusedConversionLeavesGpuHeldImagesAsTheyWere)
{
    REQUIRE_GPU();
    LImage pattern, rgb24;
    MakePattern(pattern, 9, 5, 3);
    rgb24.Create(1, 7, 5);
    ASSERT_TRUE(rgb24.IsValid());

    LImage destination;
    ASSERT_TRUE(destination.UploadFrom(pattern, nullptr));
    EXPECT_FALSE(LImage::CopyConvert(destination, rgb24));
    EXPECT_TRUE(destination.IsGpuHeld());
    EXPECT_TRUE(destination.HasMatchingGpuTexture());
    EXPECT_LE(MaxDifference(pattern, destination), 0);

    LImage source;
    ASSERT_TRUE(source.UploadFrom(pattern, nullptr));
    EXPECT_FALSE(LImage::CopyConvert(rgb24, source));
    EXPECT_TRUE(source.IsGpuHeld());
    EXPECT_EQ(7, rgb24.format.width);
}

} // namespace
