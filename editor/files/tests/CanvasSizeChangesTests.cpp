#include "editor/files/CanvasSizeChanges.h"
#include "editor/files/InsertedImagePlacement.h"

#include "foundation/memory/LMemory.h"

#include <gtest/gtest.h>

namespace {

struct AspectCase {
    int index;
    int32_t width, height;
    int32_t expectedWidth, expectedHeight;
};

TEST(CanvasSizeChangesTest, AspectRatiosKeepTheLongerSideAndStopAt5000)
{
    const AspectCase cases[] = {
            {10, 1000, 1000, 1000, 563},                              // "16 : 9": 1000 / 1.7777778 = 562.5 as a float
            {10, 600, 900, 1600, 900},   {3, 4000, 3000, 3333, 5000}, // "2 : 3 / 4 : 6" would give 4000 x 6000
            {2, 800, 600, 800, 800},     {5, 6000, 1000, 5000, 3750}, // the width over 5000 comes back first
    };
    for (const AspectCase& c : cases) {
        int32_t w = 0, h = 0;
        ASSERT_TRUE(SizeForAspectRatio(c.index, c.width, c.height, w, h)) << c.index;
        EXPECT_EQ(c.expectedWidth, w) << AspectRatioName(c.index) << " on " << c.width << " x " << c.height;
        EXPECT_EQ(c.expectedHeight, h) << AspectRatioName(c.index) << " on " << c.width << " x " << c.height;
    }
    int32_t w = 7, h = 7;
    EXPECT_FALSE(SizeForAspectRatio(12, 100, 100, w, h));
    EXPECT_FALSE(SizeForAspectRatio(-1, 100, 100, w, h));
    EXPECT_EQ(7, w);
    EXPECT_STREQ(L"16 : 9", AspectRatioName(10));
}

TEST(CanvasSizeChangesTest, AnchorsPlaceTheOldCanvasInTheNewOne)
{
    struct AnchorCase {
        int button;
        LRectF expected;
    };
    const AnchorCase cases[] = {
            {119, {-100, -100, 900, 700}}, {114, {0, 0, 1000, 800}},    {116, {-200, 0, 800, 800}},
            {124, {-200, -200, 800, 600}}, {118, {0, -100, 1000, 700}}, {123, {-100, -200, 900, 600}},
    };
    for (const AnchorCase& c : cases) {
        const LRectF rect = CanvasRectForAnchor(c.button, 800, 600, 1000, 800);
        EXPECT_EQ(c.expected.left, rect.left) << c.button;
        EXPECT_EQ(c.expected.top, rect.top) << c.button;
        EXPECT_EQ(c.expected.right, rect.right) << c.button;
        EXPECT_EQ(c.expected.bottom, rect.bottom) << c.button;
    }
}

TEST(InsertedImagePlacementTest, LargePictureShrinksToTheCanvasAndIsCentred)
{
    ImagePlacementState state;
    const LRectF view{0, 0, 1000, 1000};
    const LRectF rect = PlaceInsertedImage(state, 1000, 1000, 4000, 2000, view, nullptr, true);
    EXPECT_FLOAT_EQ(0.0f, rect.left);
    EXPECT_FLOAT_EQ(250.0f, rect.top);
    EXPECT_FLOAT_EQ(1000.0f, rect.Width());
    EXPECT_FLOAT_EQ(500.0f, rect.Height());
    EXPECT_FLOAT_EQ(500.0f, state.largestHeight);
}

TEST(InsertedImagePlacementTest, CanvasSizedPictureIsHalvedOnlyAmongSeveral)
{
    ImagePlacementState state;
    const LRectF view{0, 0, 800, 600};
    LRectF alone = PlaceInsertedImage(state, 800, 600, 800, 600, view, nullptr, true);
    EXPECT_FLOAT_EQ(800.0f, alone.Width());
    LRectF first = PlaceInsertedImage(state, 800, 600, 800, 600, view, nullptr, false);
    EXPECT_FLOAT_EQ(400.0f, first.Width());
    EXPECT_FLOAT_EQ(300.0f, first.Height());
}

TEST(InsertedImagePlacementTest, SeveralPicturesCascadeAndStartNewRows)
{
    ImagePlacementState state;
    const LRectF view{0, 0, 1000, 800};
    const LRectF first = PlaceInsertedImage(state, 1000, 800, 300, 100, view, nullptr, false);
    EXPECT_FLOAT_EQ(0.0f, first.left);
    const LRectF second = PlaceInsertedImage(state, 1000, 800, 300, 100, view, &first, false);
    EXPECT_FLOAT_EQ(300.0f, second.left);
    EXPECT_FLOAT_EQ(0.0f, second.top);
    const LRectF third = PlaceInsertedImage(state, 1000, 800, 300, 100, view, &second, false);
    EXPECT_FLOAT_EQ(600.0f, third.left);
    // 900 + 300 > 1000, the middle 750 + 225 fits.
    const LRectF fourth = PlaceInsertedImage(state, 1000, 800, 300, 100, view, &third, false);
    EXPECT_FLOAT_EQ(750.0f, fourth.left);
    // Neither fits: a new row indented by 5 % of the view, lower by the clamped 20 % of the tallest.
    const LRectF fifth = PlaceInsertedImage(state, 1000, 800, 300, 100, view, &fourth, false);
    EXPECT_FLOAT_EQ(50.0f, fifth.left);
    EXPECT_FLOAT_EQ(40.0f, fifth.top); // 20 % of 100 is below 5 % of 800
    // The same indent again is halved.
    const LRectF sixth = PlaceInsertedImage(state, 1000, 800, 300, 100, view, &fourth, false);
    EXPECT_FLOAT_EQ(25.0f, sixth.left);
}

TEST(InsertedImagePlacementTest, AffordabilityFollowsTheAvailableMemory)
{
    const AvailableMemoryQuery old = SetAvailableMemoryQueryForTesting([]() -> uint64_t { return 400000000u; });
    EXPECT_TRUE(IsImageAffordableToLoad(1000, 1000, nullptr));  // 20 MB of 200 MB
    EXPECT_FALSE(IsImageAffordableToLoad(4000, 3000, nullptr)); // 240 MB
    SetAvailableMemoryQueryForTesting(old);
}

} // namespace
