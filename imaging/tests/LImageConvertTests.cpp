#include <gtest/gtest.h>

#include <cstring>

#include "imaging/LImage.h"

namespace {

void NumberLImageConvert(LImage& image)
{
    for (int32_t y = 0; y < image.format.height; ++y)
        for (int32_t x = 0; x < image.format.width; ++x) {
            uint8_t* p = image.GetPixels() + size_t(image.rowStride0) * y + 4 * x;
            p[0] = uint8_t(x);
            p[1] = uint8_t(y);
            p[2] = uint8_t(x + 10 * y);
            p[3] = 255;
        }
}

TEST(ImageCopyRect, NegativeDestinationTakesTheBottomRightOfTheSource)
{
    LImage source, destination;
    source.Create(0, 10, 10);
    destination.Create(0, 10, 10);
    NumberLImageConvert(source);
    destination.Clear();
    EXPECT_EQ(kTaskDone, LImage::CopyRect(source, destination, -5, -5, 0, 0, 10, 10));
    for (int32_t y = 0; y < 10; ++y)
        for (int32_t x = 0; x < 10; ++x) {
            const uint8_t* p = destination.GetPixels() + destination.rowStride0 * y + 4 * x;
            if (x < 5 && y < 5) {
                EXPECT_EQ(x + 5, p[0]);
                EXPECT_EQ(y + 5, p[1]);
            } else {
                EXPECT_EQ(0, p[3]) << x << "," << y;
            }
        }
}

TEST(ImageCopyRect, OutsideRectanglesChangeNothingAndOtherFormatsConvert)
{
    LImage source, destination;
    source.Create(0, 4, 4);
    destination.Create(0, 4, 4);
    NumberLImageConvert(source);
    destination.Clear();
    EXPECT_EQ(kTaskDone, LImage::CopyRect(source, destination, 0, 0, 10, 10, 3, 3));
    EXPECT_EQ(0, destination.GetPixels()[3]);
    // Lying wholly outside the source once placed: nothing.
    EXPECT_EQ(kTaskDone, LImage::CopyRect(source, destination, 2, 2, -2, -2, 4, 4));
    EXPECT_EQ(0, destination.GetPixels()[destination.rowStride0 * 2 + 8 + 3]);
    // Partly outside both: source pixels (0, 0) to (1, 1) land at (2, 2) to (3, 3).
    EXPECT_EQ(kTaskDone, LImage::CopyRect(source, destination, 1, 1, -1, -1, 4, 4));
    EXPECT_EQ(0, destination.GetPixels()[destination.rowStride0 * 2 + 8]);
    EXPECT_EQ(1, destination.GetPixels()[destination.rowStride0 * 3 + 12]);
    EXPECT_EQ(255, destination.GetPixels()[destination.rowStride0 * 2 + 8 + 3]);
    EXPECT_EQ(0, destination.GetPixels()[destination.rowStride0 * 1 + 4 + 3]);

    LImage rgb24;
    rgb24.Create(1, 4, 4);
    EXPECT_EQ(kTaskDone, LImage::CopyRect(source, rgb24, 0, 0, 1, 1, 3, 3));
    EXPECT_EQ(1, rgb24.GetPixels()[0]);  // B of source (1, 1)
    EXPECT_EQ(11, rgb24.GetPixels()[2]); // R
    LImage planar;
    planar.Create(8, 4, 4);
    EXPECT_EQ(kTaskFailed, LImage::CopyRect(source, planar, 0, 0, 0, 0, 4, 4));
}

TEST(ImageCopyConvert, TableEntriesAndTheDetourThroughFormatZero)
{
    LImage source, rgba, yuv;
    source.Create(0, 6, 4);
    NumberLImageConvert(source);
    rgba.Create(5, 6, 4);
    ASSERT_TRUE(LImage::CopyConvert(rgba, source));
    EXPECT_EQ(source.GetPixels()[2], rgba.GetPixels()[0]); // R first in format 5

    // 7 to 5 has no entry: it goes 7 -> 0 -> 5.
    yuv.Create(7, 6, 4);
    ASSERT_TRUE(LImage::CopyConvert(yuv, source));
    LImage back;
    back.Create(5, 6, 4);
    EXPECT_TRUE(LImage::CopyConvert(back, yuv));

    LImage empty, none;
    EXPECT_FALSE(LImage::CopyConvert(empty, none));
}

// Refused pairs and sizes fail without touching the destination's pixels; a described destination
// without storage is given memory and converted.
TEST(ImageCopyConvert, RefusedCallsLeaveTheDestinationAndDescribedOnesAreFilled)
{
    LImage source, destination;
    source.Create(0, 6, 4);
    NumberLImageConvert(source);
    destination.Create(1, 5, 4);
    std::memset(destination.GetPixels(), 0x77, size_t(destination.rowStride0) * 4);
    uint8_t* before = destination.GetPixels();
    EXPECT_FALSE(LImage::CopyConvert(destination, source));
    EXPECT_EQ(before, destination.GetPixels());
    EXPECT_EQ(0x77, destination.GetPixels()[0]);
    EXPECT_EQ(0x77, destination.GetPixels()[size_t(destination.rowStride0) * 3 + 14]);

    LImage described;
    described.format.Init(1, 6, 4);
    ASSERT_FALSE(described.IsValid());
    ASSERT_TRUE(LImage::CopyConvert(described, source));
    ASSERT_TRUE(described.IsValid());
    EXPECT_EQ(source.GetPixels()[2], described.GetPixels()[2]);
    EXPECT_EQ(source.GetPixels()[source.rowStride0 * 3 + 4 * 5], described.GetPixels()[described.rowStride0 * 3 + 15]);
}

} // namespace
