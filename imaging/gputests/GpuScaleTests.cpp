#include "GpuTestSupport.h"

#include "imaging/GpuResample.h"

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
