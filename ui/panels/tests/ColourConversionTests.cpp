#include "ui/panels/ColourPicker.h"

#include <gtest/gtest.h>

TEST(ColourConversions, RgbToHsvAndTheControlSteps)
{
    struct Case {
        COLORREF colour;
        int hue, saturation, value;
    } cases[] = {
            {RGB(0, 0, 0), 0, 0, 0},           {RGB(128, 128, 128), 0, 0, 50}, // grey: hue and saturation 0
            {RGB(255, 0, 0), 0, 100, 100},     {RGB(0, 255, 0), 120, 100, 100},      {RGB(0, 0, 255), 240, 100, 100},
            {RGB(255, 0, 255), 300, 100, 100}, {RGB(0x1A, 0x20, 0x00), 71, 100, 13}, {RGB(200, 100, 50), 20, 75, 78},
    };
    for (const Case& c : cases) {
        const HsvSteps steps = ColourToHsvSteps(c.colour);
        EXPECT_EQ(c.hue, steps.hue) << std::hex << c.colour;
        EXPECT_EQ(c.saturation, steps.saturation) << std::hex << c.colour;
        EXPECT_EQ(c.value, steps.value) << std::hex << c.colour;
    }
    const HsvColour exact = RgbToHsv(255, 128, 0);
    EXPECT_NEAR(128.0 / 255.0 / 6.0, exact.hue, 1e-9);
    EXPECT_DOUBLE_EQ(1.0, exact.saturation);
    EXPECT_EQ(255, exact.value);
}

TEST(ColourConversions, HsvToRgbWrapsTheHueAndRoundsEachChannel)
{
    EXPECT_EQ(HsvStepsToColour(0, 100, 100), HsvStepsToColour(360, 100, 100));
    EXPECT_EQ(RGB(255, 0, 0), HsvStepsToColour(360, 100, 100));
    EXPECT_EQ(RGB(128, 128, 128), HsvToRgb(0.7, 0.0, 128.0 / 255.0));
    EXPECT_EQ(RGB(255, 255, 255), HsvStepsToColour(0, 0, 100));
    // Every step of the six sectors lands on its corner colour.
    const COLORREF corners[6] = {RGB(255, 0, 0),   RGB(255, 255, 0), RGB(0, 255, 0),
                                 RGB(0, 255, 255), RGB(0, 0, 255),   RGB(255, 0, 255)};
    for (int sector = 0; sector < 6; ++sector)
        EXPECT_EQ(corners[sector], HsvStepsToColour(sector * 60, 100, 100)) << sector;
    // A colour read into the controls' steps comes back within the steps' rounding.
    const COLORREF back = HsvStepsToColour(20, 75, 78);
    EXPECT_NEAR(200, GetRValue(back), 2);
    EXPECT_NEAR(100, GetGValue(back), 3);
    EXPECT_NEAR(50, GetBValue(back), 2);
}
