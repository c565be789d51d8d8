#include <gtest/gtest.h>

#include "imaging/LImage.h"
#include "imaging/ops/GreyImage.h"

namespace {

TEST(GreyImage, WeightsRedGreenBlueAndKeepsAlpha)
{
    LImage image;
    image.Create(0, 3, 1);
    ASSERT_TRUE(image.IsValid());
    uint8_t* p = image.GetPixels();
    const uint8_t pixels[12] = {0, 0, 255, 40, 0, 255, 0, 255, 255, 0, 0, 7}; // red, green, blue
    for (int i = 0; i < 12; ++i)
        p[i] = pixels[i];
    ASSERT_EQ(ConvertToGreyscale(image), kTaskDone);
    const uint8_t expected[3] = {76, 155, 25};
    const uint8_t alphas[3] = {40, 255, 7};
    for (int x = 0; x < 3; ++x) {
        EXPECT_EQ(p[x * 4], expected[x]);
        EXPECT_EQ(p[x * 4 + 1], expected[x]);
        EXPECT_EQ(p[x * 4 + 2], expected[x]);
        EXPECT_EQ(p[x * 4 + 3], alphas[x]);
    }
}

TEST(GreyImage, Rgb24RowsAndOtherFormatsAgree)
{
    LImage rgb;
    rgb.Create(1, 2, 2);
    LImage wide;
    wide.Create(5, 2, 2); // read and written through the pixel codec
    ASSERT_TRUE(rgb.IsValid() && wide.IsValid());
    rgb.Fill(0xFF2080C0u);
    wide.Fill(0xFF2080C0u);
    ASSERT_EQ(ConvertToGreyscale(rgb), kTaskDone);
    ASSERT_EQ(ConvertToGreyscale(wide), kTaskDone);
    const uint8_t grey = uint8_t((76 * 0x20 + 155 * 0x80 + 25 * 0xC0 + 255) >> 8);
    EXPECT_EQ(rgb.GetPixels()[0], grey);
    EXPECT_EQ(rgb.GetPixels()[rgb.rowStride0 + 5], grey);
    LImage back;
    back.Create(1, 2, 2);
    ASSERT_TRUE(LImage::CopyConvert(back, wide));
    EXPECT_NEAR(back.GetPixels()[1], grey, 1);

    LImage empty;
    EXPECT_EQ(ConvertToGreyscale(empty), kTaskFailed);
}

} // namespace
