#include "testsupport/GpuTestSupport.h"

#include "imaging/gpu/GpuImagePass.h"
#include "imaging/gpu/GpuShaders.h"
#include "imaging/gpu/GpuTextures.h"

namespace {

// Without a display no device can be made: every GPU entry declines and the images keep working
// on the CPU.
TEST(WithoutGpu, EveryEntryDeclinesAndTheCpuPathsServe)
{
    if (!ExpectNoGpu())
        GTEST_SKIP() << "run with a display";
    EXPECT_FALSE(LGpuDevice::IsAvailable());
    EXPECT_FALSE(IsGpuLevel11());
    EXPECT_FALSE(FloatPassesAvailable());
    EXPECT_EQ(0u, GetGpuMaxTextureSize());

    LImage image, other;
    MakePattern(image, 6, 4);
    EXPECT_FALSE(image.MoveToGpu(nullptr));
    EXPECT_FALSE(image.IsGpuHeld());
    EXPECT_FALSE(other.UploadFrom(image, nullptr));
    EXPECT_FALSE(other.CreateOnGpuLike(image, nullptr));
    EXPECT_FALSE(RunImagePass(other, GpuPass::inversion, image, image));
    EXPECT_FALSE(FillImageOnGpu(image, 0));
    EXPECT_FALSE(other.IsGpuHeld());

    // The CPU paths: filling and copying still work.
    EXPECT_EQ(kTaskDone, image.Fill(0xFF0000FFu));
    EXPECT_EQ(0xFF, image.GetPixels()[0]);
    EXPECT_EQ(0x00, image.GetPixels()[2]);
    EXPECT_TRUE(other.CopyFrom(image));
    EXPECT_EQ(0, MaxDifference(image, other));
}

} // namespace
