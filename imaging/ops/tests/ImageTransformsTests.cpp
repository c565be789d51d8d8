#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "imaging/ops/ImageTransforms.h"
#include "imaging/LImage.h"

namespace {

void Number(LImage& image)
{
    for (int32_t y = 0; y < image.format.height; ++y)
        for (int32_t x = 0; x < image.format.width; ++x) {
            uint8_t* p = image.GetPixels() + size_t(image.rowStride0) * y + 4 * x;
            p[0] = uint8_t(x);
            p[1] = uint8_t(y);
            p[2] = 0;
            p[3] = 255;
        }
}

const uint8_t* At(LImage& image, int32_t x, int32_t y)
{
    return image.GetPixels() + size_t(image.rowStride0) * y + 4 * x;
}

TEST(ImageRotate, QuarterTurnsOfOddSizes)
{
    LImage source, turned;
    source.Create(0, 3, 2);
    Number(source);
    for (double turns : {0.25, 1.25}) {
        ASSERT_EQ(kTaskDone, LImage::RotateSilently(source, turns, turned));
        ASSERT_EQ(2, turned.format.width);
        ASSERT_EQ(3, turned.format.height);
        EXPECT_EQ(0, At(turned, 1, 0)[0]); // the top-right pixel is the source's top-left
        EXPECT_EQ(0, At(turned, 1, 0)[1]);
        EXPECT_EQ(2, At(turned, 0, 2)[0]); // bottom-left is the source's bottom-right
        EXPECT_EQ(1, At(turned, 0, 2)[1]);
    }
    ASSERT_EQ(kTaskDone, LImage::RotateSilently(source, -0.25, turned)); // counter-clockwise quarter
    EXPECT_EQ(2, At(turned, 0, 0)[0]);
    EXPECT_EQ(0, At(turned, 0, 0)[1]);
    ASSERT_EQ(kTaskDone, LImage::RotateSilently(source, 0.5, turned));
    EXPECT_EQ(2, At(turned, 0, 0)[0]);
    EXPECT_EQ(1, At(turned, 0, 0)[1]);
}

TEST(ImageTransforms, DispatchByFormat)
{
    LImage image, mirrored;
    image.Create(0, 5, 3);
    Number(image);
    mirrored.Create(0, 5, 3);
    ASSERT_EQ(kTaskDone, LImage::TransformTo(mirrored, image, 1));
    EXPECT_EQ(4, At(mirrored, 0, 1)[0]);
    EXPECT_EQ(kTaskFailed, LImage::TransformTo(mirrored, image, 5));
    ASSERT_EQ(kTaskDone, LImage::TransformInPlace(image, 3));
    EXPECT_EQ(4, At(image, 0, 0)[0]);
    EXPECT_EQ(2, At(image, 0, 0)[1]);

    LImage rgb24;
    rgb24.Create(6, 4, 4);
    EXPECT_EQ(kTaskFailed, LImage::TransformInPlace(rgb24, 3));
    LImage planar, planarOut;
    planar.Create(8, 4, 4);
    planarOut.Create(8, 4, 4);
    EXPECT_EQ(kTaskFailed, LImage::TransformTo(planarOut, planar, 1));
    EXPECT_EQ(kTaskDone, LImage::TransformTo(planarOut, planar, 2));
}

TEST(ImageTransforms, PackedRowsMirrorInTwoPixelGroups)
{
    LImage packed, out;
    packed.Create(7, 4, 1);
    const uint8_t row[8] = {10, 20, 11, 30, 12, 21, 13, 31}; // Y0 Cb Y1 Cr | Y2 Cb' Y3 Cr'
    memcpy(packed.GetPixels(), row, 8);
    out.Create(7, 4, 1);
    ASSERT_EQ(kTaskDone, LImage::TransformTo(out, packed, 1));
    const uint8_t expected[8] = {13, 21, 12, 31, 11, 20, 10, 30};
    EXPECT_EQ(0, memcmp(expected, out.GetPixels(), 8));
    ASSERT_EQ(kTaskDone, LImage::TransformInPlace(packed, 1));
    EXPECT_EQ(0, memcmp(expected, packed.GetPixels(), 8));

    uint8_t bytes[5] = {1, 2, 3, 4, 5};
    ReverseBytes(bytes, 5);
    EXPECT_EQ(5, bytes[0]);
    EXPECT_EQ(1, bytes[4]);
}

} // namespace

namespace {

TEST(ImageRotate, AnyOtherAngleGivesTheBoundingSizeWithTransparentCorners)
{
    LImage source, turned;
    source.Create(0, 40, 20);
    source.Fill(0xFF2040C0u);
    ASSERT_EQ(kTaskDone, LImage::RotateSilently(source, 0.125, turned));
    int32_t side = int32_t(std::ceil(40 * 0.70710678 + 20 * 0.70710678));
    EXPECT_EQ(side, turned.format.width);
    EXPECT_EQ(side, turned.format.height);
    EXPECT_EQ(0, turned.GetPixels()[3]); // top-left corner stays transparent
    const uint8_t* centre = turned.GetPixels() + size_t(turned.rowStride0) * (side / 2) + 4 * (side / 2);
    EXPECT_EQ(0xFF, centre[3]);
    EXPECT_NEAR(0xC0, centre[0], 2);
}

} // namespace
