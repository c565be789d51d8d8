#include "graphics/ImageDrawingScaler.h"

#include "imaging/ImageScalers.h"
#include "imaging/LImage.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

// A format-0 image, opaque red over opaque blue, converted into the format asked for.
void MakeRedOverBlue(LImage& image, int32_t format, int32_t width, int32_t height)
{
    LImage rgba;
    rgba.Create(0, width, height);
    ASSERT_TRUE(rgba.IsValid());
    for (int32_t y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(rgba.GetPixels() + size_t(rgba.rowStride0) * y);
        for (int32_t x = 0; x < width; ++x)
            row[x] = y < height / 2 ? 0xFFFF0000u : 0xFF0000FFu;
    }
    image.Create(format, width, height);
    ASSERT_TRUE(LImage::CopyConvert(image, rgba));
}

uint32_t PixelAsBgra(LImage& image, int32_t x, int32_t y)
{
    LImage rgba;
    rgba.Create(0, image.format.width, image.format.height);
    if (!LImage::CopyConvert(rgba, image))
        return 0;
    return reinterpret_cast<uint32_t*>(rgba.GetPixels() + size_t(rgba.rowStride0) * y)[x];
}

bool NearImageDrawingScaler(uint32_t a, uint32_t b, int tolerance)
{
    for (int shift = 0; shift < 32; shift += 8)
        if (std::abs(int(a >> shift & 0xFF) - int(b >> shift & 0xFF)) > tolerance)
            return false;
    return true;
}

} // namespace

TEST(ImageDrawingScaler, EveryRgbFormatScalesIntoItsOwnFormatWithSharpOpaqueEdges)
{
    struct Case {
        int32_t from, to, width, height;
    } cases[] = {
            {0, 0, 20, 10}, {1, 1, 20, 10}, {2, 2, 20, 10}, {4, 4, 13, 7},  {5, 5, 20, 10},
            {6, 6, 13, 7},  {0, 5, 20, 10}, {6, 0, 70, 50}, {0, 8, 20, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from << " -> " << c.to << " at " << c.width << "x" << c.height);
        LImage source, destination;
        MakeRedOverBlue(source, c.from, 40, 40);
        destination.format.Init(c.to, c.width, c.height);
        destination.ReallocateInMemory();
        ASSERT_TRUE(ScaleImageByDrawing(destination, source));
        EXPECT_EQ(c.to, destination.format.format);
        EXPECT_EQ(c.width, destination.format.width);
        const int tolerance = c.to == 8 ? 12 : 8; // chroma subsampling and 5-bit channels round
        // Corners stay opaque: the edges are sampled without fading towards transparent.
        EXPECT_TRUE(NearImageDrawingScaler(0xFFFF0000u, PixelAsBgra(destination, 0, 0), tolerance));
        EXPECT_TRUE(NearImageDrawingScaler(0xFFFF0000u, PixelAsBgra(destination, c.width - 1, 0), tolerance));
        EXPECT_TRUE(NearImageDrawingScaler(0xFF0000FFu, PixelAsBgra(destination, 0, c.height - 1), tolerance));
        EXPECT_TRUE(
                NearImageDrawingScaler(0xFF0000FFu, PixelAsBgra(destination, c.width - 1, c.height - 1), tolerance));
    }
}

TEST(ImageDrawingScaler, InstalledItServesScaleWithBestMethodAndRefusesOtherSources)
{
    InstallImageDrawingScaler();
    LImage source, destination;
    MakeRedOverBlue(source, 1, 8, 8);
    destination.Create(1, 3, 5);
    EXPECT_TRUE(LImage::ScaleWithBestMethod(destination, source));
    EXPECT_TRUE(NearImageDrawingScaler(0xFF0000FFu, PixelAsBgra(destination, 1, 4), 8));

    LImage planar;
    planar.Create(8, 8, 8);
    EXPECT_FALSE(ScaleImageByDrawing(destination, planar));
    InstallDrawingImageScaler(nullptr);
}
