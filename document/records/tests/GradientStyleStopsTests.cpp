#include "document/records/PaintValue.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

GradientStyle BlackToWhite()
{
    GradientStyle gradient;
    gradient.Init({0, 0.5f}, {1, 0.5f}, LColor{0x000000, 255}, LColor{0xFFFFFF, 255});
    return gradient;
}

std::vector<float> StopPositions(const GradientStyle& gradient)
{
    return std::vector<float>(gradient.stopPositions.items, gradient.stopPositions.items + gradient.stopCount);
}

} // namespace

TEST(GradientStyleStops, AddStopKeepsTheOrderAndTheEnds)
{
    GradientStyle gradient = BlackToWhite();
    EXPECT_EQ(1, gradient.AddStop(0.5f, LColor{0x0000FF, 255}));
    EXPECT_EQ(1, gradient.AddStop(0.2f, LColor{0x00FF00, 255}));
    EXPECT_EQ((std::vector<float>{0.0f, 0.2f, 0.5f, 1.0f}), StopPositions(gradient));
    EXPECT_EQ((LColor{0x0000FF, 255}), gradient.stopColours[2]);
    // The ends are never taken: 0 and 1 become 0.01 and 0.99.
    EXPECT_EQ(1, gradient.AddStop(0.0f, LColor{1, 255}));
    EXPECT_EQ(4, gradient.AddStop(1.0f, LColor{2, 255}));
    EXPECT_EQ((std::vector<float>{0.0f, 0.01f, 0.2f, 0.5f, 0.99f, 1.0f}), StopPositions(gradient));
    // An equal position goes after the stop already there.
    EXPECT_EQ(4, gradient.AddStop(0.5f, LColor{3, 255}));
    // Past the ten entries of the arrays they grow.
    for (int i = 0; i < 10; ++i)
        EXPECT_GE(gradient.AddStop(0.6f, LColor{4, 255}), 0);
    EXPECT_EQ(17u, gradient.stopCount);
    EXPECT_FLOAT_EQ(1.0f, gradient.stopPositions[16]);
    EXPECT_EQ((LColor{0xFFFFFF, 255}), gradient.stopColours[16]);
}

TEST(GradientStyleStops, RemoveAndReverse)
{
    GradientStyle gradient = BlackToWhite();
    gradient.AddStop(0.3f, LColor{0x00FF00, 100});
    gradient.Reverse();
    EXPECT_EQ((std::vector<float>{0.0f, 0.7f, 1.0f}), StopPositions(gradient));
    EXPECT_EQ((LColor{0xFFFFFF, 255}), gradient.stopColours[0]);
    EXPECT_EQ((LColor{0x00FF00, 100}), gradient.stopColours[1]);
    EXPECT_EQ((LColor{0x000000, 255}), gradient.stopColours[2]);
    EXPECT_EQ(3u, gradient.stopColours.count); // exactly the stops in use
    gradient.RemoveStop(5);
    EXPECT_EQ(3u, gradient.stopCount);
    gradient.RemoveStop(1);
    EXPECT_EQ((std::vector<float>{0.0f, 1.0f}), StopPositions(gradient));
    // Adding after a reverse grows the exact-size arrays again.
    EXPECT_EQ(1, gradient.AddStop(0.4f, LColor{5, 255}));
    EXPECT_EQ(3u, gradient.stopCount);
}

TEST(GradientStyleStops, ColourAtInterpolatesBetweenNeighbours)
{
    GradientStyle gradient = BlackToWhite();
    EXPECT_EQ((LColor{0x808080, 255}), gradient.ColourAt(0.5f)); // round(255 x 0.5) = 128
    gradient.AddStop(0.5f, LColor{RGB(10, 20, 30), 100});
    EXPECT_EQ((LColor{RGB(10, 20, 30), 100}), gradient.ColourAt(0.5f)); // a stop's own colour
    // Between 0.5 and 1, a quarter of the way: each channel and alpha a quarter of the difference.
    EXPECT_EQ((LColor{RGB(71, 79, 86), 139}), gradient.ColourAt(0.625f));
    // Clamped like AddStop: 0 reads at 0.01.
    EXPECT_EQ((LColor{RGB(0, 0, 1), 252}), gradient.ColourAt(0.0f));
}
