#include "imaging/LImage.h"
#include "imaging/PixelFormat.h"
#include "imaging/ops/ImageSkew.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

// A 32-bit picture whose every pixel tells where it lies: red x, green y, blue 7, alpha 255.
void MakeCoordinatePicture(LImage& picture, int width, int height)
{
    picture.Create(kPixelFormatBGRA32, width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            reinterpret_cast<uint32_t*>(picture.GetPixels() + y * picture.format.stride0)[x] =
                    0xFF000000u | static_cast<uint32_t>(x) << 16 | static_cast<uint32_t>(y) << 8 | 7u;
}

uint32_t PixelOf(LImage& image, int x, int y)
{
    return reinterpret_cast<const uint32_t*>(image.GetPixels() + y * image.format.stride0)[x];
}

bool SamePixels(LImage& a, LImage& b)
{
    if (a.format.width != b.format.width || a.format.height != b.format.height)
        return false;
    for (int y = 0; y < a.format.height; ++y)
        for (int x = 0; x < a.format.width; ++x)
            if (PixelOf(a, x, y) != PixelOf(b, x, y))
                return false;
    return true;
}

} // namespace

TEST(ImageSkew, ShearsGrowTheImageAndLeaveTransparentBlackOutside)
{
    LImage picture;
    MakeCoordinatePicture(picture, 20, 10);
    LImage sheared;
    // 0.3 pixels down: one row more, no row moved, the new row transparent black.
    ASSERT_TRUE(SkewImage(picture, sheared, 0.0f, 0.3f, false));
    EXPECT_EQ(20, sheared.format.width);
    EXPECT_EQ(11, sheared.format.height);
    for (int y = 0; y < 10; ++y)
        EXPECT_EQ(PixelOf(picture, 5, y), PixelOf(sheared, 5, y)) << y;
    EXPECT_EQ(0u, PixelOf(sheared, 5, 10));

    // Ten pixels to the right: the top row moves by ten, the bottom row stays; the corner it leaves
    // is transparent black.
    ASSERT_TRUE(SkewImage(picture, sheared, 10.0f, 0.0f, false));
    EXPECT_EQ(30, sheared.format.width);
    EXPECT_EQ(10, sheared.format.height);
    EXPECT_EQ(PixelOf(picture, 0, 0), PixelOf(sheared, 10, 0));
    EXPECT_EQ(0u, PixelOf(sheared, 5, 0));
    EXPECT_EQ(0u, PixelOf(sheared, 25, 9));
    // A negative shear moves the bottom row instead.
    ASSERT_TRUE(SkewImage(picture, sheared, -10.0f, 0.0f, false));
    EXPECT_EQ(PixelOf(picture, 0, 0), PixelOf(sheared, 0, 0));
    EXPECT_EQ(0u, PixelOf(sheared, 25, 0));

    // Not a 32-bit source: refused, the destination left empty.
    LImage rgb;
    rgb.Create(kPixelFormatBGR24, 4, 4);
    EXPECT_FALSE(SkewImage(rgb, sheared, 1.0f, 0.0f, false));
    EXPECT_FALSE(sheared.IsValid());
}

TEST(ImageSkew, DistortingOntoItsOwnCornersOrATaperOfNothingReproducesThePicture)
{
    LImage picture;
    MakeCoordinatePicture(picture, 16, 12);
    const LPointF own[4] = {{0, 0}, {16, 0}, {16, 12}, {0, 12}};
    for (bool bilinear : {false, true}) {
        SCOPED_TRACE(bilinear);
        LImage distorted, tapered;
        ASSERT_TRUE(DistortImage(picture, distorted, bilinear, own));
        EXPECT_TRUE(SamePixels(picture, distorted));
        ASSERT_TRUE(TaperImage(picture, tapered, 0.0f, 0.0f, bilinear));
        EXPECT_TRUE(SamePixels(picture, tapered));
    }

    // A taper narrows the top: its corners lie outside the quadrilateral, transparent white.
    LImage tapered;
    ASSERT_TRUE(TaperImage(picture, tapered, 4.0f, 0.0f, false));
    EXPECT_EQ(16, tapered.format.width);
    EXPECT_EQ(0x00FFFFFFu, PixelOf(tapered, 0, 0));
    EXPECT_EQ(0x00FFFFFFu, PixelOf(tapered, 15, 0));
    EXPECT_EQ(PixelOf(picture, 8, 0) & 0xFF00FFu, PixelOf(tapered, 8, 10) & 0xFF00FFu); // the middle column stays

    // The box comes from the corners; one beyond the picture limits is refused.
    const LPointF moved[4] = {{10.5f, 20}, {30, 20.5f}, {30, 40}, {10, 40}};
    LImage shifted;
    ASSERT_TRUE(DistortImage(picture, shifted, false, moved));
    EXPECT_EQ(20, shifted.format.width);
    EXPECT_EQ(20, shifted.format.height);
    const LPointF huge[4] = {{0, 0}, {4e9f, 0}, {4e9f, 12}, {0, 12}};
    EXPECT_FALSE(DistortImage(picture, shifted, false, huge));
    EXPECT_FALSE(shifted.IsValid());
    // All four corners on one point: a box of nothing.
    const LPointF point[4] = {{5, 5}, {5, 5}, {5, 5}, {5, 5}};
    EXPECT_FALSE(DistortImage(picture, shifted, false, point));
}

TEST(ImageSkew, SamplingTable)
{
    LImage picture;
    picture.Create(kPixelFormatBGRA32, 2, 2);
    reinterpret_cast<uint32_t*>(picture.GetPixels())[0] = 0xFF000000u;
    reinterpret_cast<uint32_t*>(picture.GetPixels())[1] = 0xFFC8C8C8u;
    reinterpret_cast<uint32_t*>(picture.GetPixels() + picture.format.stride0)[0] = 0x00646464u;
    reinterpret_cast<uint32_t*>(picture.GetPixels() + picture.format.stride0)[1] = 0xFF0A0A0Au;
    const struct {
        float x, y;
        bool bilinear, ok;
        uint32_t expected;
    } cases[] = {
            {1, 0, true, true, 0xFFC8C8C8u},       // a whole point is its pixel exactly
            {0, 1, true, true, 0x00646464u},       //
            {0.5f, 0, true, true, 0xFF646464u},    // half way along the top row
            {0.5f, 0.5f, true, true, 0xBF4D4D4Du}, // (0 + 200 + 100 + 10) / 4, alpha 191.25
            {1.5f, 0, true, false, 0},             // a neighbour outside
            {0.6f, 0.4f, false, true, 0xFFC8C8C8u},
            {0.5f, 0.5f, false, true, 0xFF0A0A0Au}, // halves round up
            {-0.6f, 0, false, false, 0},
    };
    for (const auto& row : cases) {
        uint32_t out = 0x12345678u;
        const bool ok =
                row.bilinear ? SampleBilinear(picture, row.x, row.y, out) : SampleNearest(picture, row.x, row.y, out);
        EXPECT_EQ(row.ok, ok) << row.x << "," << row.y;
        EXPECT_EQ(row.ok ? row.expected : 0x12345678u, out) << row.x << "," << row.y;
    }
}
