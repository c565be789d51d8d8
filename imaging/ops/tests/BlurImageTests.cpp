#include <gtest/gtest.h>

#include "foundation/threads/LNullTaskContext.h"
#include "imaging/LImage.h"
#include "imaging/ops/BlurImage.h"

#include "testsupport/StoppedTaskContext.h"

#include <cstring>

namespace {

// An opaque black 32-bit image with a white square of 2 x half + 1 pixels in the middle.
void MakeDotImage(LImage& image, int32_t side, int32_t half)
{
    image.Create(0, side, side);
    ASSERT_TRUE(image.IsValid());
    image.Fill(0xFF000000u);
    for (int32_t y = side / 2 - half; y <= side / 2 + half; ++y)
        for (int32_t x = side / 2 - half; x <= side / 2 + half; ++x) {
            uint8_t* p = image.GetPixels() + y * image.rowStride0 + x * 4;
            p[0] = p[1] = p[2] = 255;
        }
}

uint8_t BlueAt(LImage& image, int32_t x, int32_t y)
{
    return image.GetPixels()[y * image.rowStride0 + x * 4];
}

TEST(BlurImage, SettingGivesBoxRadiusAndMixWeight)
{
    struct Row {
        float radius;
        uint32_t boxRadius;
        uint32_t mixWeight;
    } rows[] = {
            {0.0f, 0, 0},      // no blur
            {0.625f, 1, 27},   // round(0.625 x 42.67) = 27
            {5.0f, 5, 213},    // round(213.35)
            {5.99f, 6, 256},   // round(255.59) reaches 256: the blur alone
            {6.25f, 6, 256},   // from 6 up the blur alone
            {-15.0f, 15, 256}, // a negative radius by its magnitude
    };
    for (const Row& row : rows) {
        BlurSetting setting;
        setting.SetRadius(row.radius);
        EXPECT_EQ(setting.radius, row.radius);
        EXPECT_EQ(setting.boxRadius, row.boxRadius) << row.radius;
        EXPECT_EQ(setting.mixWeight, row.mixWeight) << row.radius;
    }
}

TEST(BlurImage, SpreadsADotAndMixesSmallRadii)
{
    LImage dot;
    MakeDotImage(dot, 41, 3);
    LNullTaskContext context;

    BlurSetting strong;
    strong.SetRadius(8.0f);
    LImage blurred;
    ASSERT_EQ(BlurImage(strong, context, blurred, dot), kTaskDone);
    ASSERT_TRUE(LImage::SameSize(blurred, dot));
    EXPECT_LT(BlueAt(blurred, 20, 20), 200);                               // the square spread out...
    EXPECT_GT(BlueAt(blurred, 30, 20), 0);                                 // ...well past its edge
    EXPECT_EQ(blurred.GetPixels()[3 + 20 * blurred.rowStride0 + 80], 255); // alpha stays opaque

    // A light blur keeps most of the dot: 256 - 27 of it stays where it was.
    BlurSetting light;
    light.SetRadius(0.625f);
    LImage lightly;
    ASSERT_EQ(BlurImage(light, context, lightly, dot), kTaskDone);
    EXPECT_EQ(BlueAt(lightly, 20, 20), 255);
    EXPECT_GE(BlueAt(lightly, 23, 20), (255 * (256 - 27)) / 256); // the edge keeps most of itself
    EXPECT_GT(BlueAt(lightly, 24, 20), 0);                        // and lends a little outside
    EXPECT_LT(BlueAt(lightly, 24, 20), 27);

    // Both signs of a radius give the same pixels.
    BlurSetting negative;
    negative.SetRadius(-8.0f);
    LImage again;
    ASSERT_EQ(BlurImage(negative, context, again, dot), kTaskDone);
    for (int32_t y = 0; y < 41; ++y)
        EXPECT_EQ(0, std::memcmp(again.GetPixels() + y * again.rowStride0, blurred.GetPixels() + y * blurred.rowStride0,
                                 41 * 4));
}

TEST(BlurImage, ZeroRadiusCopiesAndBadInputFails)
{
    LImage dot;
    MakeDotImage(dot, 9, 0);
    LNullTaskContext context;
    BlurSetting none;
    none.SetRadius(0.0f);
    LImage copy;
    ASSERT_EQ(BlurImage(none, context, copy, dot), kTaskDone);
    EXPECT_EQ(BlueAt(copy, 4, 4), 255);
    EXPECT_EQ(BlueAt(copy, 3, 4), 0);

    BlurSetting some;
    some.SetRadius(3.0f);
    LImage empty, out;
    EXPECT_EQ(BlurImage(some, context, out, empty), kTaskFailed);
    LImage rgb;
    rgb.Create(1, 4, 4);
    EXPECT_EQ(BlurImage(some, context, out, rgb), kTaskFailed);

    StoppedContext stopped;
    EXPECT_EQ(BlurImage(some, stopped, out, dot), kTaskStopped);
}

} // namespace
