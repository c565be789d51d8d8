#include "testsupport/GpuTestSupport.h"

#include "imaging/gpu/GpuResample.h"

TEST(GpuScale, GpuHeldSourcesAreResampledOnTheGpuIntoTheDestinationsFormat)
{
    REQUIRE_GPU();
    LImage source, expected;
    MakeGradient(source, 120, 90);
    ASSERT_TRUE(source.MoveToGpu(nullptr));
    ASSERT_TRUE(ResizeOnGpu(expected, source, 40, 30));
    ASSERT_TRUE(expected.DownloadFromGpu());

    LImage same;
    same.Create(0, 40, 30);
    ASSERT_TRUE(LImage::ScaleWithBestMethod(same, source));
    ASSERT_TRUE(same.DownloadFromGpu());
    EXPECT_EQ(0, MaxDifference(expected, same));

    // Another format: resampled on the GPU, then converted; it keeps its own format and size.
    LImage rgb24;
    rgb24.Create(1, 40, 30);
    ASSERT_TRUE(LImage::ScaleWithBestMethod(rgb24, source));
    EXPECT_EQ(1, rgb24.format.format);
    LImage back;
    back.Create(0, 40, 30);
    ASSERT_TRUE(LImage::CopyConvert(back, rgb24));
    EXPECT_EQ(0, MaxDifference(expected, back));
}

TEST(GpuScale, TwoPlaneDestinationsTakeTheGpuPathFirst)
{
    REQUIRE_GPU();
    LImage source, nv12;
    MakeGradient(source, 64, 48);
    nv12.format.Init(10, 32, 24);
    // No processor scaler is installed in this program: only the GPU can make it.
    bool scaled = LImage::ScaleWithBestMethod(nv12, source);
    EXPECT_EQ(10, nv12.format.format);
    EXPECT_EQ(32, nv12.format.width);
    if (!HasSharedNv12()) {
        // A device without two-plane textures (Wine's software device) cannot; the failure is reported.
        EXPECT_FALSE(scaled);
        return;
    }
    ASSERT_TRUE(scaled);
    LImage back, expected;
    back.Create(0, 32, 24);
    ASSERT_TRUE(LImage::CopyConvert(back, nv12));
    ASSERT_TRUE(ResizeOnGpu(expected, source, 32, 24));
    ASSERT_TRUE(expected.DownloadFromGpu());
    EXPECT_LE(MaxDifference(expected, back), 12); // through 4:2:0 chroma and back
}
