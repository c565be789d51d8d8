// The memory rule of new and resized canvases, and the whole pixels per metric unit.
#include "newproject/CanvasMemory.h"
#include "newproject/ResizeUnits.h"
#include "newproject/SizeUnits.h"
#include "newproject/tests/NewProjectTestSupport.h"

#include <gtest/gtest.h>

using newprojecttest::AvailableMemoryScope;

TEST(CanvasMemory, ShrinkSizeFitsMemory)
{
    struct Case {
        const char* name;
        uint64_t available;
        uint32_t width, height;
        bool affordable;
        uint32_t shrunkWidth, shrunkHeight;
    };
    const Case cases[] = {
            {"1000 x 1000 in 100 MB: 48 MB", 100000000, 1000, 1000, true, 1020, 1020},
            {"2000 x 2000 in 100 MB: 192 MB", 100000000, 2000, 2000, false, 1020, 1020},
            {"16000 x 9000 in 1.28 GB", 1280000000, 16000, 9000, false, 4867, 2738},
            {"4 GB of pixels never fit", 0xFFFFFFFFFFull, 10000, 10000, false, 9459, 9459},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AvailableMemoryScope memory(c.available);
        EXPECT_EQ(c.affordable, IsImageSizeAffordable(c.width, c.height));
        uint32_t width = c.width;
        uint32_t height = c.height;
        ShrinkSizeToMemory(height, width);
        EXPECT_EQ(c.shrunkWidth, width);
        EXPECT_EQ(c.shrunkHeight, height);
        // The shrunk size is what the rule affords.
        EXPECT_TRUE(IsImageSizeAffordable(width, height));
    }
    AvailableMemoryScope memory(100000000);
    uint32_t width = 0;
    uint32_t height = 50;
    ShrinkSizeToMemory(height, width);
    EXPECT_EQ(0u, width);
    EXPECT_EQ(50u, height);
}

TEST(CanvasMemory, MetricPixelsPerUnitAreWholeAndNeverZero)
{
    struct Case {
        double resolution, perCentimetre, perMillimetre;
    };
    const Case cases[] = {{72, 28, 3}, {300, 118, 12}, {10, 4, 1}, {1, 1, 1}, {25, 10, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.resolution);
        EXPECT_EQ(c.perCentimetre, PixelsPerCentimetre(c.resolution));
        EXPECT_EQ(c.perMillimetre, PixelsPerMillimetre(c.resolution));
        EXPECT_EQ(c.perMillimetre, ResizePixelsPerUnit(kResizeMillimeters, c.resolution, 500));
    }
    EXPECT_DOUBLE_EQ(5.0, ResizePixelsPerUnit(kResizePercentage, 72, 500));
    EXPECT_NEAR(2.834645669, CanvasPixelsPerUnit(kResizeMillimeters, 72, 500), 1e-9);
}

TEST(CanvasMemory, AnchorsKeepTheContentInTheirCorner)
{
    struct Case {
        int anchor, x, y;
    };
    // 100 x 50 grown to 300 x 250.
    const Case cases[] = {{114, 0, 0},     {115, 100, 0}, {116, 200, 0},   {118, 0, 100},  {119, 100, 100},
                          {120, 200, 100}, {122, 0, 200}, {123, 100, 200}, {124, 200, 200}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.anchor);
        int x = -1;
        int y = -1;
        AnchorOffset(c.anchor, 100, 50, 300, 250, x, y);
        EXPECT_EQ(c.x, x);
        EXPECT_EQ(c.y, y);
    }
}
