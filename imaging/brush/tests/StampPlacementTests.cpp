// The custom brush's stamp places along the straight runs between anchors.
#include <gtest/gtest.h>

#include <iterator>
#include <vector>

#include "imaging/brush/CustomBrushStyle.h"
#include "imaging/brush/DabGenerator.h"
#include "imaging/brush/StampPlacement.h"

namespace {

std::vector<Dab> PlacedDabs(const DabGenerator& generator)
{
    std::vector<Dab> dabs;
    for (const Dab* dab = generator.head; dab; dab = dab->next)
        dabs.push_back(*dab);
    return dabs;
}

} // namespace

TEST(StampPlacement, RunsCarryTheRemainderAndFiguresJump)
{
    // Step 2 x 2 = 4: (0,0), (4,0), (8,0), then 2 left over at the corner: (10,2), (10,6); the jump to
    // (50,50) places a stamp of its own.
    const StampAnchor anchors[] = {
            {{0, 0}, 1.0f, false}, {{10, 0}, 0.5f, false}, {{10, 7}, 0.5f, false}, {{50, 50}, 0.25f, true}};
    DabGenerator generator;
    generator.AddDab(99, 99, 1); // cleared first
    PlaceStampsAlongRuns(anchors, 4, 2.0f, 2.0f, nullptr, generator);
    const std::vector<Dab> dabs = PlacedDabs(generator);
    const float expected[][3] = {{0, 0, 1.0f},  {4, 0, 0.8f},  {8, 0, 0.6f},
                                 {10, 2, 0.5f}, {10, 6, 0.5f}, {50, 50, 0.25f}};
    ASSERT_EQ(dabs.size(), std::size(expected));
    for (size_t i = 0; i < dabs.size(); ++i) {
        EXPECT_NEAR(dabs[i].x, expected[i][0], 1e-4f) << i;
        EXPECT_NEAR(dabs[i].y, expected[i][1], 1e-4f) << i;
        EXPECT_NEAR(dabs[i].weight, expected[i][2], 1e-4f) << i;
    }
    EXPECT_EQ(generator.brushSize, nullptr); // the walk's size does not outlive the call
}

TEST(StampPlacement, SpacingByPressureAndEmptyInput)
{
    const StampAnchor anchors[] = {{{0, 0}, 0.5f, false}, {{20, 0}, 0.5f, false}};
    CustomBrushStyle style;
    style.spacingByPressure = true;
    DabGenerator generator;
    PlaceStampsAlongRuns(anchors, 2, 4.0f, 1.0f, &style, generator);
    EXPECT_EQ(generator.Count(), 11); // step 4 x (1 - 0.5) = 2
    PlaceStampsAlongRuns(anchors, 2, 4.0f, 1.0f, nullptr, generator);
    EXPECT_EQ(generator.Count(), 6);
    PlaceStampsAlongRuns(anchors, 2, 0.0f, 1.0f, nullptr, generator);
    EXPECT_EQ(generator.Count(), 0);
    PlaceStampsAlongRuns(nullptr, 2, 4.0f, 1.0f, nullptr, generator);
    EXPECT_EQ(generator.Count(), 0);
}
