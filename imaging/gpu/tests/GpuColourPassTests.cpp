#include "testsupport/GpuTestSupport.h"

#include "imaging/gpu/GpuColourPasses.h"
#include "imaging/ops/GreyImage.h"

#include <algorithm>
#include <cstring>
#include <functional>

namespace {

// A GPU-held copy of a pattern and its processor twin.
void MakeHeldPair(LImage& held, LImage& cpu)
{
    MakePattern(cpu, 37, 21, 5);
    ASSERT_TRUE(held.CopyFrom(cpu));
    ASSERT_TRUE(held.MoveToGpu(nullptr));
}

TEST(GpuColourPasses, GreySaturationAndBoundsMatchTheirFormulas)
{
    REQUIRE_GPU();
    LImage held, cpu;
    MakeHeldPair(held, cpu);
    // Grey of a GPU-held image runs on the GPU and agrees with the processor's within rounding.
    ASSERT_EQ(ConvertToGreyscale(held), kTaskDone);
    EXPECT_TRUE(held.IsGpuHeld());
    LImage grey;
    ASSERT_TRUE(grey.CopyFrom(cpu));
    ASSERT_EQ(ConvertToGreyscale(grey), kTaskDone);
    ASSERT_TRUE(held.DownloadFromGpu());
    EXPECT_LE(MaxDifference(held, grey), 1);

    struct Row {
        const char* name;
        std::function<bool(LImage&, LImage&)> pass;
        std::function<void(const uint8_t*, uint8_t*)> expected;
    } rows[] = {
            {"saturation 0 is the luma grey", [](LImage& d, LImage& s) { return SaturateOnGpu(d, s, 0.0f); },
             [](const uint8_t* p, uint8_t* e) {
                 const double y = 0.299 * p[2] + 0.587 * p[1] + 0.114 * p[0];
                 e[0] = e[1] = e[2] = uint8_t(y + 0.5);
                 e[3] = p[3];
             }},
            {"saturation 1 keeps the colours", [](LImage& d, LImage& s) { return SaturateOnGpu(d, s, 1.0f); },
             [](const uint8_t* p, uint8_t* e) { std::memcpy(e, p, 4); }},
            {"bounds clamp each colour",
             [](LImage& d, LImage& s) {
                 const float lower[3] = {0.25f, 0.0f, 0.5f}, upper[3] = {0.75f, 0.5f, 1.0f};
                 return ClampColoursOnGpu(d, s, lower, upper);
             },
             [](const uint8_t* p, uint8_t* e) {
                 auto clamp = [](int v, int lo, int hi) { return uint8_t(v < lo ? lo : v > hi ? hi : v); };
                 e[2] = clamp(p[2], 64, 191);
                 e[1] = clamp(p[1], 0, 128);
                 e[0] = clamp(p[0], 128, 255);
                 e[3] = p[3];
             }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        LImage source, cpuSource, out;
        MakeHeldPair(source, cpuSource);
        ASSERT_TRUE(row.pass(out, source));
        ASSERT_TRUE(out.IsGpuHeld());
        ASSERT_TRUE(out.DownloadFromGpu());
        int worst = 0;
        for (int32_t y = 0; y < 21; ++y)
            for (int32_t x = 0; x < 37; ++x) {
                uint8_t e[4];
                row.expected(PixelAt(cpuSource, x, y), e);
                for (int c = 0; c < 4; ++c)
                    worst = std::max(worst, std::abs(PixelAt(out, x, y)[c] - e[c]));
            }
        EXPECT_LE(worst, 1);
    }
}

TEST(GpuColourPasses, WithoutGpuTheyDeclineAndGreyRunsOnTheProcessor)
{
    if (!ExpectNoGpu())
        GTEST_SKIP() << "run with a display";
    LImage image, out;
    MakePattern(image, 6, 4);
    const float matrix[16] = {};
    EXPECT_FALSE(TransformColoursOnGpu(out, image, matrix));
    EXPECT_FALSE(SaturateOnGpu(out, image, 0.5f));
    EXPECT_FALSE(GreyImageOnGpu(image));
    EXPECT_FALSE(out.IsValid());
    ASSERT_EQ(ConvertToGreyscale(image), kTaskDone);
    EXPECT_EQ(image.GetPixels()[0], image.GetPixels()[1]);
}

} // namespace
