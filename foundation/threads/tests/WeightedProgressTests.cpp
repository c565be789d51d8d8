#include "foundation/threads/WeightedProgress.h"
#include "foundation/threads/LNullTaskContext.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Records every progress value passed up.
struct ProgressLog : LNullTaskContext {
    std::vector<double> values;
    void SetProgress(double fraction) override { values.push_back(fraction); }
};

} // namespace

TEST(WeightedProgress, StepsCoverTheirShareOfTheParent)
{
    ProgressLog parent;
    WeightedProgress progress;
    ASSERT_TRUE(progress.Init(5, &parent, 1));
    const uint8_t weights[] = {5, 1, 0, 7, 0};
    for (int i = 0; i < 5; ++i)
        progress.weights[i] = weights[i];
    LTaskContext* step = progress.BeginStep(1);
    step->SetProgress(0.0);
    step->SetProgress(1.0);
    step = progress.BeginStep(3);
    step->SetProgress(0.0);
    step->SetProgress(1.0);
    ASSERT_EQ(4u, parent.values.size());
    EXPECT_DOUBLE_EQ(5.0 / 13, parent.values[0]);
    EXPECT_DOUBLE_EQ(6.0 / 13, parent.values[1]);
    EXPECT_DOUBLE_EQ(6.0 / 13, parent.values[2]);
    EXPECT_DOUBLE_EQ(1.0, parent.values[3]);

    // All weights 0: an empty range, never a division by zero.
    ASSERT_TRUE(progress.Init(2, &parent, 0));
    progress.BeginStep(0)->SetProgress(0.5);
    EXPECT_DOUBLE_EQ(1.0, parent.values.back());
}
