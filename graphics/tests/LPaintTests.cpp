#include "graphics/LPaint.h"

#include <gtest/gtest.h>

TEST(LPaint, InitialisersSetTheDefaults)
{
    LPaint paint;
    EXPECT_EQ(LPaint::KindNone, paint.kind);
    EXPECT_EQ((LColor{0, 255}), paint.colour);
    EXPECT_EQ(20u, paint.StopCapacity());
    EXPECT_EQ(20u, paint.stopColours.capacity);
    EXPECT_EQ(0u, paint.stopCount);
    EXPECT_EQ(1, paint.mirror);
    EXPECT_EQ(1.0f, paint.matrix.m[0]);
    EXPECT_EQ(1.0f, paint.matrix.m[15]);

    paint.InitSolid(LColor{0x0000FF, 128});
    EXPECT_EQ(LPaint::KindSolid, paint.kind);
    EXPECT_EQ((LColor{0x0000FF, 128}), paint.colour);
}

TEST(LPaint, StopCountKeepsOrReplacesTheArrays)
{
    LPaint paint;
    float* positions = paint.stopPositions.items;
    paint.SetStopCount(3);
    EXPECT_EQ(3u, paint.stopCount);
    EXPECT_EQ(20u, paint.StopCapacity());
    EXPECT_EQ(positions, paint.stopPositions.items);

    paint.SetStopCount(5);
    for (uint32_t i = 0; i < 5; ++i)
        paint.SetStopColor(i, LColor{0x123456, 7});
    // Stop 5 of 5 does not exist.
    paint.SetStopColor(5, LColor{0xFFFFFF, 1});
    EXPECT_EQ((LColor{0, 255}), paint.stopColours[5]);

    paint.SetStopCount(25);
    EXPECT_EQ(25u, paint.stopCount);
    EXPECT_EQ(25u, paint.StopCapacity());
    EXPECT_EQ(25u, paint.stopColours.capacity);
    for (uint32_t i = 0; i < 25; ++i)
        EXPECT_EQ((LColor{0, 255}), paint.stopColours[i]) << i;
}

TEST(LPaint, RefusedStopArraysRecordNoCapacity)
{
    LPaint paint;
    paint.SetStopCount(0x7FFFFFFFu);
    EXPECT_EQ(0u, paint.StopCapacity());
    EXPECT_EQ(0u, paint.stopCount);
    paint.SetStopColor(0, LColor{1, 1}); // nothing to write into
    paint.SetStopCount(2);
    EXPECT_EQ(2u, paint.stopCount);
}

TEST(LPaint, ImagePaintHasNoStopsAndAssignCopiesStops)
{
    LImage picture;
    picture.Create(1, 4, 3);
    LPaint imagePaint;
    imagePaint.InitImage(picture);
    EXPECT_EQ(LPaint::KindImage, imagePaint.kind);
    EXPECT_EQ(0u, imagePaint.StopCapacity());
    EXPECT_EQ(nullptr, imagePaint.stopColours.items);

    LPaint gradient;
    gradient.kind = LPaint::KindLinear;
    gradient.SetStopCount(2);
    gradient.stopPositions.items[1] = 1.0f;
    gradient.SetStopColor(1, LColor{0xFF, 255});
    imagePaint.Assign(gradient);
    EXPECT_EQ(LPaint::KindLinear, imagePaint.kind);
    ASSERT_EQ(2u, imagePaint.stopCount);
    EXPECT_EQ(1.0f, imagePaint.stopPositions.items[1]);
    EXPECT_EQ((LColor{0xFF, 255}), imagePaint.stopColours[1]);
    EXPECT_FALSE(imagePaint.image.IsValid());
}

TEST(LPaint, SetPatternImageCopiesOrFreesThePicture)
{
    LImage picture;
    picture.Create(1, 4, 3);
    LPaint paint;
    paint.InitSolid(LColor{0x00FF00, 255});
    paint.SetPatternImage(picture);
    ASSERT_TRUE(paint.image.IsValid());
    EXPECT_EQ(4, paint.image.format.width);
    EXPECT_EQ(3, paint.image.format.height);
    EXPECT_EQ(LPaint::KindSolid, paint.kind); // only the picture changes

    LImage empty;
    paint.SetPatternImage(empty);
    EXPECT_FALSE(paint.image.IsValid());
}
