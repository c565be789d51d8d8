#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "imaging/LImage.h"
#include "imaging/interop/GpuBlurSequence.h"
#include "testsupport/StoppedTaskContext.h"

namespace {

struct PassLog {
    std::vector<int> steps;
    std::vector<float> radii;
    int failAt = -1; // index of the pass that fails
};

bool RecordPass(void* data, int step, float radius)
{
    PassLog& log = *static_cast<PassLog*>(data);
    if (int(log.steps.size()) == log.failAt)
        return false;
    log.steps.push_back(step);
    log.radii.push_back(radius);
    return true;
}

TEST(GpuBlurSequence, PassPairsFollowTheQuarteredRadius)
{
    struct Case {
        float radius;
        std::vector<int> steps;
    };
    const Case cases[] = {
            {10, {0, 1}},               // 10, then 2.5 ends it: one pair
            {20, {0, 1, 2, 1}},         // 20, 5: two pairs
            {-100, {0, 1, 2, 1, 2, 1}}, // 100, 25, 6.25: three
    };
    for (const Case& c : cases) {
        PassLog log;
        EXPECT_EQ(RunGpuBlurSequence(nullptr, c.radius, &RecordPass, &log), kTaskDone) << c.radius;
        EXPECT_EQ(log.steps, c.steps) << c.radius;
    }
    PassLog log;
    RunGpuBlurSequence(nullptr, 20, &RecordPass, &log);
    EXPECT_EQ(log.radii, (std::vector<float>{20, 20, 5, 5}));
}

TEST(GpuBlurSequence, StopsBetweenPairsAndFailsWithAPass)
{
    StoppedContext stopped;
    PassLog log;
    EXPECT_EQ(RunGpuBlurSequence(&stopped, 20, &RecordPass, &log), kTaskStopped);
    EXPECT_EQ(log.steps, (std::vector<int>{0, 1}));
    for (int failAt : {0, 1, 2, 3}) {
        PassLog failing;
        failing.failAt = failAt;
        EXPECT_EQ(RunGpuBlurSequence(nullptr, 20, &RecordPass, &failing), kTaskFailed) << failAt;
    }
}

TEST(GpuBlurSequence, SmallRadiusCopiesAndOtherFormatsFail)
{
    LImage source;
    source.Create(0, 3, 2);
    for (int i = 0; i < 24; ++i)
        source.GetPixels()[i] = uint8_t(i * 9);
    LImage destination;
    ASSERT_EQ(LImage::BlurOnGpu(source, nullptr, destination, 0.5f), kTaskDone);
    ASSERT_TRUE(destination.IsValid());
    EXPECT_EQ(std::memcmp(destination.GetPixels(), source.GetPixels(), 24), 0);

    LImage rgb;
    rgb.Create(1, 3, 2);
    EXPECT_EQ(LImage::BlurOnGpu(rgb, nullptr, destination, 10), kTaskFailed);
}

} // namespace
