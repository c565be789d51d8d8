#include "testsupport/GpuTestSupport.h"

#include <cstring>

namespace {

// One white pixel on black spreads into its neighbours along rows and columns alike.
TEST(GpuBlur, AWhiteDotSpreadsEvenly)
{
    REQUIRE_GPU();
    LImage source;
    source.Create(0, 33, 33);
    std::memset(source.GetPixels(), 0, size_t(source.rowStride0) * 33);
    uint8_t* centre = source.GetPixels() + 16 * source.rowStride0 + 16 * 4;
    std::memset(centre, 255, 4);
    LImage blurred;
    ASSERT_EQ(LImage::BlurOnGpu(source, nullptr, blurred, 10), kTaskDone);
    EXPECT_TRUE(blurred.IsGpuHeld());
    auto green = [&blurred](int x, int y) { return int(blurred.GetPixels()[y * blurred.rowStride0 + x * 4 + 1]); };
    EXPECT_LT(green(16, 16), 255);
    EXPECT_GT(green(16, 16), 0);
    EXPECT_GT(green(18, 18), 0) << "the second pass blurs what the first spread";
    EXPECT_EQ(green(16, 13), green(13, 16)) << "rows and columns weigh alike";
    EXPECT_EQ(green(0, 0), 0);
}

} // namespace
