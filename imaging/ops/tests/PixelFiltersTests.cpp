#include <gtest/gtest.h>

#include "foundation/memory/LMemory.h"
#include "foundation/threads/LNullTaskContext.h"
#include "imaging/LImage.h"
#include "imaging/PackedPixels.h"
#include "imaging/ops/BlendModes.h"
#include "imaging/ops/BoxGaussianFilter.h"
#include "imaging/ops/GreyImage.h"

#include "testsupport/StoppedTaskContext.h"

#include <cstring>

namespace {

// Pure red, green and blue in every format 0 to 5: the grey bytes 76, 155 and 25 (the 16-bit formats
// keep what their fields keep of them, and the alpha bit of 1-5-5-5).
TEST(PixelFilters, GreyOfPureColoursInFormatsZeroToFive)
{
    const uint8_t expectedGrey[3] = {76, 155, 25};
    for (int32_t format = 0; format <= 5; ++format) {
        LImage image;
        image.Create(format, 3, 1);
        ASSERT_TRUE(image.IsValid()) << format;
        uint8_t* p = image.GetPixels();
        const uint8_t bgra[3][4] = {{0, 0, 255, 200}, {0, 255, 0, 0}, {255, 0, 0, 255}};
        for (int x = 0; x < 3; ++x) {
            const uint8_t* c = bgra[x];
            switch (format) {
            case 0:
                std::memcpy(p + 4 * x, c, 4);
                break;
            case 1:
                std::memcpy(p + 3 * x, c, 3);
                break;
            case 2:
                StoreWord16(p + 2 * x, PackBGRTo565(c));
                break;
            case 3:
                StoreWord16(p + 2 * x, PackBGRATo1555(c));
                break;
            case 4:
                StoreWord16(p + 2 * x, uint16_t(PackBGRTo555(c, 0) | 0x8000));
                break;
            default: {
                const uint8_t rgba[4] = {c[2], c[1], c[0], c[3]};
                std::memcpy(p + 4 * x, rgba, 4);
            }
            }
        }
        ASSERT_EQ(ConvertToGreyscale(image), kTaskDone);
        for (int x = 0; x < 3; ++x) {
            const uint8_t g = expectedGrey[x];
            const uint8_t grey[4] = {g, g, g, bgra[x][3]};
            switch (format) {
            case 0:
                EXPECT_EQ(std::memcmp(p + 4 * x, grey, 4), 0) << x;
                break;
            case 1:
                EXPECT_EQ(std::memcmp(p + 3 * x, grey, 3), 0) << x;
                break;
            case 2:
                EXPECT_EQ(LoadWord16(p + 2 * x), PackBGRTo565(grey)) << x;
                break;
            case 3:
                EXPECT_EQ(LoadWord16(p + 2 * x), PackBGRATo1555(grey)) << x;
                break;
            case 4:
                EXPECT_EQ(LoadWord16(p + 2 * x), uint16_t(PackBGRTo555(grey, 0) | 0x8000)) << x;
                break;
            default:
                EXPECT_EQ(p[4 * x], g);
                EXPECT_EQ(p[4 * x + 3], bgra[x][3]);
            }
        }
    }
    LImage planar;
    planar.Create(8, 4, 4);
    planar.Fill(0xFFFF0000u);
    LImage before;
    before.Create(8, 4, 4);
    before.Fill(0xFFFF0000u);
    EXPECT_EQ(ConvertToGreyscale(planar), kTaskDone); // other formats stay as they are
    EXPECT_EQ(std::memcmp(planar.GetPixels(), before.GetPixels(), 16), 0);
    LImage empty;
    EXPECT_EQ(ConvertToGreyscale(empty), kTaskFailed);
}

TEST(PixelFilters, BoxSetsFollowTheRadius)
{
    for (double radius : {-0.5, 1.0, -3.0, 6.0, 20.0, -200.0}) {
        BoxGaussianFilter filter;
        filter.SetRadius(radius);
        ASSERT_GT(filter.boxCount, 0) << radius;
        ASSERT_LE(filter.boxCount, BoxGaussianFilter::kMaxBoxes);
        uint32_t sum = 0;
        for (int32_t k = 0; k < filter.boxCount; ++k) {
            sum += filter.weight[k];
            if (k > 0)
                EXPECT_GT(filter.halfWidth[k], filter.halfWidth[k - 1]);
            EXPECT_EQ(filter.pixelWeight[k], filter.weight[k] / uint32_t(2 * filter.halfWidth[k] + 1));
        }
        EXPECT_EQ(sum, 0xFFFFu) << radius;
        EXPECT_EQ(filter.halfWidth[filter.boxCount - 1], int32_t(std::ceil(std::fabs(radius))));
    }
    BoxGaussianFilter none;
    none.SetRadius(0);
    EXPECT_EQ(none.boxCount, 0);
    EXPECT_EQ(BoxGaussianFadeFactor(-3), 128);
    EXPECT_EQ(BoxGaussianFadeFactor(2), 85);
    EXPECT_EQ(BoxGaussianFadeFactor(-6), 257);
    EXPECT_EQ(BoxGaussianFadeFactor(40), 257);
}

// A box of half-width 2 alone: at a line's ends it averages the 3 or 4 pixels that exist.
TEST(PixelFilters, BoxAveragesOnlyExistingPixelsAtLineEnds)
{
    BoxGaussianFilter filter;
    filter.boxCount = 1;
    filter.halfWidth[0] = 2;
    filter.weight[0] = 0xFFFF;
    filter.pixelWeight[0] = 0xFFFF / 5;
    uint8_t line[6 * 4];
    for (int x = 0; x < 6; ++x)
        for (int c = 0; c < 4; ++c)
            line[4 * x + c] = uint8_t(30 * (x + 1));
    uint8_t out[6 * 4];
    filter.BlurRow32(line, out, 6);
    EXPECT_NEAR(out[0], 60, 1);      // (30 + 60 + 90) / 3, not / 5
    EXPECT_NEAR(out[4], 75, 1);      // (30 + 60 + 90 + 120) / 4
    EXPECT_NEAR(out[8], 90, 1);      // a whole box
    EXPECT_NEAR(out[5 * 4], 150, 1); // (120 + 150 + 180) / 3
    filter.SharpenRow32(line, out, 6);
    EXPECT_NEAR(out[0], 0, 1);  // 2 x 30 - 60
    EXPECT_NEAR(out[8], 90, 1); // a straight ramp stays
}

TEST(PixelFilters, GaussianFilterFadesBelowRadiusSixAndCopiesAtZero)
{
    LNullTaskContext task;
    LImage source;
    source.Create(0, 9, 1);
    uint8_t* p = source.GetPixels();
    for (int x = 0; x < 9; ++x)
        for (int c = 0; c < 4; ++c)
            p[4 * x + c] = x < 4 ? 0 : 240;
    BoxGaussianFilter filter;
    filter.SetRadius(-3);
    uint8_t full[9 * 4];
    filter.BlurRow32(p, full, 9);
    LImage faded;
    faded.Create(0, 9, 1);
    ASSERT_EQ(BoxGaussianFilter32(filter, task, faded, source), kTaskDone);
    for (int i = 0; i < 9 * 4; ++i) // one row: the column pass leaves it alone
        EXPECT_EQ(faded.GetPixels()[i], uint8_t(p[i] + (((full[i] - p[i]) * 128) >> 8))) << i;
    EXPECT_GT(faded.GetPixels()[3 * 4], 0);

    BoxGaussianFilter copy;
    LImage copied;
    copied.Create(0, 9, 1);
    ASSERT_EQ(BoxGaussianFilter32(copy, task, copied, source), kTaskDone);
    EXPECT_EQ(std::memcmp(copied.GetPixels(), p, 36), 0);
}

// A 24-bit image filters its colour bytes like a 32-bit one; flat areas stay flat both ways.
TEST(PixelFilters, TwentyFourBitFilterMatchesThirtyTwoBit)
{
    LNullTaskContext task;
    for (double radius : {-8.0, 4.0}) {
        LImage wide, narrow;
        wide.Create(0, 23, 17);
        narrow.Create(1, 23, 17);
        for (int32_t y = 0; y < 17; ++y)
            for (int32_t x = 0; x < 23; ++x)
                for (int c = 0; c < 3; ++c) {
                    const uint8_t v = uint8_t((x * 37 + y * 11 + c * 70) % 256);
                    wide.GetPixels()[y * wide.rowStride0 + 4 * x + c] = v;
                    narrow.GetPixels()[y * narrow.rowStride0 + 3 * x + c] = v;
                    wide.GetPixels()[y * wide.rowStride0 + 4 * x + 3] = 255;
                }
        BoxGaussianFilter filter;
        filter.SetRadius(radius);
        ASSERT_EQ(BoxGaussianFilter32(filter, task, wide, wide), kTaskDone);
        ASSERT_EQ(BoxGaussianFilter24(filter, task, narrow, narrow), kTaskDone);
        for (int32_t y = 0; y < 17; ++y)
            for (int32_t x = 0; x < 23; ++x)
                for (int c = 0; c < 3; ++c)
                    ASSERT_EQ(wide.GetPixels()[y * wide.rowStride0 + 4 * x + c],
                              narrow.GetPixels()[y * narrow.rowStride0 + 3 * x + c]);
    }
    LImage flat, out;
    flat.Create(0, 40, 30);
    flat.Fill(0xFF808080u);
    out.format = flat.format; // a descriptor without pixels is allocated
    BoxGaussianFilter blur;
    blur.SetRadius(-12);
    ASSERT_EQ(BoxGaussianFilter32(blur, task, out, flat), kTaskDone);
    for (int32_t y = 0; y < 30; ++y)
        for (int32_t x = 0; x < 40; ++x)
            ASSERT_NEAR(out.GetPixels()[y * out.rowStride0 + 4 * x], 0x80, 1);
}

TEST(PixelFilters, GaussianFilterRefusesMismatchesAndStops)
{
    LNullTaskContext task;
    BoxGaussianFilter filter;
    filter.SetRadius(-5);
    LImage a, b, c, rgb;
    a.Create(0, 10, 10);
    b.Create(0, 11, 10);
    rgb.Create(1, 10, 10);
    EXPECT_EQ(BoxGaussianFilter32(filter, task, b, a), kTaskFailed);
    EXPECT_EQ(BoxGaussianFilter32(filter, task, rgb, a), kTaskFailed);
    EXPECT_EQ(BoxGaussianFilter24(filter, task, a, a), kTaskFailed);
    EXPECT_EQ(BoxGaussianFilter32(filter, task, a, c), kTaskFailed);
    StoppedContext stopped;
    EXPECT_EQ(BoxGaussianFilter32(filter, stopped, a, a), kTaskStopped);
}

TEST(PixelFilters, InvertingTwiceRestores)
{
    LImage wide, narrow;
    wide.Create(0, 5, 3);
    narrow.Create(1, 5, 3);
    wide.Fill(0x40102030u);
    narrow.Fill(0xFF102030u);
    ASSERT_EQ(InvertColours32(wide), kTaskDone);
    ASSERT_EQ(InvertColours24(narrow), kTaskDone);
    EXPECT_EQ(wide.GetPixels()[0], 255 - 0x30);
    EXPECT_EQ(wide.GetPixels()[3], 0x40);
    EXPECT_EQ(narrow.GetPixels()[2], 255 - 0x10);
    ASSERT_EQ(InvertColours32(wide), kTaskDone);
    ASSERT_EQ(InvertColours24(narrow), kTaskDone);
    EXPECT_EQ(wide.GetPixels()[0], 0x30);
    EXPECT_EQ(narrow.GetPixels()[2], 0x10);
    EXPECT_EQ(InvertColours24(wide), kTaskFailed);

    uint32_t* row = NewOpaqueBlackRow(3);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row[2], 0xFF000000u);
    LFree(row);
    EXPECT_EQ(NewOpaqueBlackRow(0), nullptr);
}

} // namespace
