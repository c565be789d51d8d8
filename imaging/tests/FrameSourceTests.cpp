#include <gtest/gtest.h>

#include "imaging/FrameSource.h"

namespace {

class TwoFrames : public FrameSource {
public:
    TwoFrames() : FrameSource(7) {}
    int Open(LTaskContext*) override
    {
        LImageFormat a, b;
        a.Init(0, 640, 480);
        b.Init(1, 32, 16);
        return AppendFrame(a, 32) && AppendFrame(b, 24) ? kTaskDone : kTaskFailed;
    }
    int ReadFrame(LTaskContext*, uint32_t, LImage&) override { return kTaskFailed; }
    void Close() override {}
};

TEST(FrameSource, FramesAreCountedFromOneAndOutOfRangeAnswersAreEmpty)
{
    TwoFrames source;
    ASSERT_EQ(kTaskDone, source.Open(nullptr));
    EXPECT_EQ(2u, source.GetFrameCount());
    EXPECT_EQ(640, source.GetFrameFormat(1).width);
    EXPECT_EQ(1, source.GetFrameFormat(2).format);
    EXPECT_EQ(24, source.GetFrameBitDepth(2));
    EXPECT_EQ(-1, source.GetFrameFormat(0).format);
    EXPECT_EQ(-1, source.GetFrameFormat(3).format);
    EXPECT_EQ(0, source.GetFrameBitDepth(3));
    EXPECT_EQ(0u, source.GetFrameExtra(1));
    EXPECT_FALSE(source.SupportsExtra());
    FrameSourcePair pair;
    source.GetSelfPair(pair);
    EXPECT_EQ(&source, pair.source);
    EXPECT_EQ(1u, pair.value);
    EXPECT_NE(nullptr, source.GetBlock());
}

} // namespace
