// Finding the changed part of two renders, moving an image's pixels and filling a rectangle.
#include "editor/canvas/ImageChanges.h"
#include "imaging/LImage.h"

#include <gtest/gtest.h>

namespace {

// An image whose pixel (x, y) holds x + 256 * y.
void MakeNumbered(LImage& image, int w, int h)
{
    image.Create(0, w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            reinterpret_cast<uint32_t*>(image.GetPixels() + static_cast<size_t>(y) * image.rowStride0)[x] =
                    static_cast<uint32_t>(x + 256 * y);
}

uint32_t& ChangesPixel(LImage& image, int x, int y)
{
    return reinterpret_cast<uint32_t*>(image.GetPixels() + static_cast<size_t>(y) * image.rowStride0)[x];
}

TEST(ImageChanges, TheChangedRectangleCoversEveryChangeInTheArea)
{
    const struct {
        const char* name;
        RECT area;
        std::vector<POINT> changes;
        RECT expected;
    } cases[] = {
            {"identical", {0, 0, 40, 30}, {}, {0, 0, 0, 0}},
            {"one pixel", {0, 0, 40, 30}, {{5, 7}}, {5, 7, 6, 8}},
            {"two apart", {0, 0, 40, 30}, {{30, 2}, {3, 20}}, {3, 2, 31, 21}},
            {"the last pixel", {0, 0, 40, 30}, {{39, 29}}, {39, 29, 40, 30}},
            {"outside the area", {10, 10, 20, 20}, {{5, 7}}, {0, 0, 0, 0}},
            {"area beyond the image", {-5, -5, 100, 100}, {{0, 0}}, {0, 0, 1, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LImage before;
        LImage after;
        MakeNumbered(before, 40, 30);
        MakeNumbered(after, 40, 30);
        for (const POINT& p : c.changes)
            ChangesPixel(after, p.x, p.y) ^= 0x80000000u;
        RECT changed = {-1, -1, -1, -1};
        ASSERT_TRUE(FindChangedRect(before, after, c.area, changed));
        EXPECT_EQ(c.expected.left, changed.left);
        EXPECT_EQ(c.expected.top, changed.top);
        EXPECT_EQ(c.expected.right, changed.right);
        EXPECT_EQ(c.expected.bottom, changed.bottom);
    }
    // Images of other sizes are not compared.
    LImage small;
    LImage large;
    MakeNumbered(small, 10, 10);
    MakeNumbered(large, 11, 10);
    RECT changed = {1, 2, 3, 4};
    EXPECT_FALSE(FindChangedRect(small, large, RECT{0, 0, 10, 10}, changed));
    EXPECT_EQ(3, changed.right);
}

TEST(ImageChanges, ShiftingMovesEveryCoveredPixelByTheStep)
{
    const POINT steps[] = {{2, -1}, {-3, 2}, {0, 4}, {-1, 0}, {7, 5}};
    for (const POINT& step : steps) {
        SCOPED_TRACE(testing::Message() << step.x << ", " << step.y);
        LImage image;
        MakeNumbered(image, 8, 6);
        ShiftImagePixels(image, step.x, step.y);
        for (int y = 0; y < 6; ++y) {
            for (int x = 0; x < 8; ++x) {
                const int fromX = x - step.x;
                const int fromY = y - step.y;
                if (fromX >= 0 && fromX < 8 && fromY >= 0 && fromY < 6) {
                    EXPECT_EQ(static_cast<uint32_t>(fromX + 256 * fromY), ChangesPixel(image, x, y)) << x << ", " << y;
                }
            }
        }
    }
}

TEST(ImageChanges, FillingIsClippedToTheImage)
{
    LImage image;
    MakeNumbered(image, 8, 6);
    FillImageRect(image, RECT{6, 4, 20, 20}, 0xABCDEFu);
    EXPECT_EQ(0xABCDEFu, ChangesPixel(image, 7, 5));
    EXPECT_EQ(0xABCDEFu, ChangesPixel(image, 6, 4));
    EXPECT_EQ(5u + 256 * 4, ChangesPixel(image, 5, 4));
    EXPECT_EQ(6u + 256 * 3, ChangesPixel(image, 6, 3));
    // Released in the background, the image is empty at once.
    ReleaseImageInBackground(image);
    EXPECT_FALSE(image.IsValid());
}

} // namespace
