// The measures of the layers panel: row zones and their hit order, opacity percents and bytes, list
// heights, drop indexes and the "Layer List" buttons.
#include "editor/layers/LayerPanelGeometry.h"

#include <gtest/gtest.h>

namespace {

int Centre(LONG a, LONG b)
{
    return static_cast<int>((a + b) / 2);
}

} // namespace

TEST(LayerRowZones, ZonesFillTheRowAndHitInOrder)
{
    // 6 pixels a character, 13 a line, a row 300 x 30.
    const LayerRowZones zones = ComputeLayerRowZones(300, 30, 6.0f, 13.0f);
    ASSERT_FALSE(zones.narrow);
    EXPECT_EQ(zones.expand.left, 6);
    EXPECT_EQ(zones.expand.right, 21);     // 1 + 2.5 characters
    EXPECT_EQ(zones.name.left, 27);        // d + 2c
    EXPECT_EQ(zones.lock.right, 300 - 12); // a right margin of two characters
    EXPECT_EQ(zones.eye.right + 12, zones.lock.left);
    EXPECT_EQ(zones.opacityArrow.left, zones.opacityText.right);
    EXPECT_EQ(zones.opacityText.right - zones.opacityText.left, 35); // round(2.5 x 14.04)

    struct Case {
        RECT zone;
        int expected;
    } cases[] = {
            {zones.lock, kLayerZoneLock},           {zones.eye, kLayerZoneEye},
            {zones.name, kLayerZoneName},           {zones.expand, kLayerZoneExpand},
            {zones.opacityText, kLayerZoneOpacity}, {zones.opacityArrow, kLayerZoneOpacity},
    };
    for (const Case& c : cases)
        EXPECT_EQ(HitTestLayerRow(zones, Centre(c.zone.left, c.zone.right), Centre(c.zone.top, c.zone.bottom)),
                  c.expected);
    EXPECT_EQ(HitTestLayerRow(zones, 2, 28), kLayerZoneRow);
    EXPECT_EQ(HitTestLayerRow(zones, 299, 29), kLayerZoneRow);
}

TEST(LayerRowZones, ANarrowRowShowsOnlyTheExpandBox)
{
    // d + 2c = 27 pixels: a row of 27 or less is narrow.
    for (int width : {0, 20, 27}) {
        const LayerRowZones zones = ComputeLayerRowZones(width, 30, 6.0f, 13.0f);
        EXPECT_TRUE(zones.narrow) << width;
        EXPECT_EQ(HitTestLayerRow(zones, 10, 10), kLayerZoneExpand);
        EXPECT_EQ(HitTestLayerRow(zones, 25, 25), kLayerZoneRow);
    }
    EXPECT_FALSE(ComputeLayerRowZones(28, 30, 6.0f, 13.0f).narrow);
}

TEST(LayerOpacity, PercentAndByteRoundHalvesUp)
{
    struct Case {
        uint8_t alpha;
        uint32_t percent;
    } shown[] = {{0, 0}, {1, 0}, {128, 50}, {127, 50}, {254, 100}, {255, 100}};
    for (const Case& c : shown)
        EXPECT_EQ(OpacityPercent(c.alpha), c.percent) << int(c.alpha);
    struct Back {
        int percent;
        uint8_t alpha;
    } chosen[] = {{0, 0}, {50, 128}, {1, 3}, {100, 255}, {-5, 0}, {140, 255}};
    for (const Back& c : chosen)
        EXPECT_EQ(OpacityFromPercent(c.percent), c.alpha) << c.percent;
}

TEST(LayerPanelMeasures, ListsDropsAndButtons)
{
    // An empty expanded list is 4.187 lines; longer lists grow by a row and 2 pixels each.
    EXPECT_EQ(ElementListHeight(0, 16, 13.0f), 54);
    EXPECT_EQ(ElementListHeight(2, 16, 13.0f), 54);
    EXPECT_EQ(ElementListHeight(10, 16, 13.0f), 11 * 18);
    // The top of three rows is position 2 from the bottom, the bottom one 0.
    EXPECT_EQ(IndexFromBottom(0, 3), 2);
    EXPECT_EQ(IndexFromBottom(2, 3), 0);
    // Drop boundaries round to the nearer row edge and stop at the row count.
    struct Drop {
        int y;
        int expected;
    } drops[] = {{-4, 0}, {0, 0}, {8, 0}, {9, 1}, {20, 1}, {25, 2}, {400, 3}};
    for (const Drop& d : drops)
        EXPECT_EQ(ElementDropIndex(d.y, 16, 3), d.expected) << d.y;
    EXPECT_EQ(DragScrollInterval(0), 150u);
    EXPECT_EQ(DragScrollInterval(20), 110u);
    EXPECT_EQ(DragScrollInterval(80), 50u);
    EXPECT_EQ(DragScrollInterval(-10), 150u);

    // 1.5 pixels a horizontal unit, 1.625 a vertical one (6 and 13 a character).
    const LayerButtonsLayout buttons = ComputeLayerButtons(1.5f, 1.625f);
    EXPECT_EQ(buttons.side, 36); // 2.74 lines beat 14 units
    EXPECT_EQ(buttons.top, 7);
    EXPECT_EQ(buttons.left[0], 11);
    EXPECT_EQ(buttons.left[3], 11 + 3 * (6 + 36));
    EXPECT_EQ(LayerListWantedHeight(buttons, 100, 1.625f), 36 + 14 + 100 + 7 + 24);
    EXPECT_EQ(LayerListHeightLimit(1000, 100), 650 - 100 - 28);
}
