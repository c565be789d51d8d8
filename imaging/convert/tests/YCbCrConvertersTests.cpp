#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "testsupport/PixelTestSupport.h"
#include "imaging/LImage.h"
#include "imaging/convert/YCbCrConverters.h"
#include "imaging/convert/YCbCrKernels.h"

TEST(YCbCrConverters, WholeImagesMatchTheFrameKernels)
{
    for (bool full : {false, true}) {
        LImage rgb, yuv, back;
        rgb.Create(6, 5, 3);
        FillRandom(rgb, 3);
        yuv.Create(full ? 9 : 8, 5, 3);
        ASSERT_TRUE(GetYuv420Encoder(6, full)(yuv, rgb));

        LImage expected;
        expected.Create(8, 5, 3);
        YuvPlanes planes{expected.GetPixels(),         expected.GetPlane1(),         expected.GetPlane2(),
                         int32_t(expected.rowStride0), int32_t(expected.rowStride1), int32_t(expected.rowStride2)};
        ASSERT_TRUE(EncodeYuv420Frame(6, full, rgb.GetPixels(), int32_t(rgb.rowStride0), 5, 3, planes));
        EXPECT_EQ(std::memcmp(yuv.GetPixels(), expected.GetPixels(), yuv.GetByteSize32()), 0);

        back.Create(1, 5, 3);
        ASSERT_TRUE(GetYuv420Decoder(1, full)(back, yuv));
        std::vector<uint8_t> decoded(back.GetByteSize32());
        YuvPlanes source{yuv.GetPixels(),         yuv.GetPlane1(),         yuv.GetPlane2(),
                         int32_t(yuv.rowStride0), int32_t(yuv.rowStride1), int32_t(yuv.rowStride2)};
        ASSERT_TRUE(DecodeYuv420Frame(1, full, source, 5, 3, decoded.data(), int32_t(back.rowStride0)));
        EXPECT_EQ(std::memcmp(back.GetPixels(), decoded.data(), decoded.size()), 0);
    }

    LImage bgra, packed, again;
    bgra.Create(0, 5, 2);
    FillRandom(bgra, 9);
    packed.Create(7, 5, 2);
    ASSERT_EQ(packed.rowStride0, 12u);
    ASSERT_TRUE(GetYuv422Encoder(0)(packed, bgra));
    std::vector<uint8_t> expected(24);
    ASSERT_TRUE(EncodeYuv422Frame(0, bgra.GetPixels(), 20, 5, 2, expected.data(), 12));
    EXPECT_EQ(std::memcmp(packed.GetPixels(), expected.data(), 24), 0);
    again.Create(0, 5, 2);
    ASSERT_TRUE(GetYuv422Decoder(0)(again, packed));
    EXPECT_EQ(again.GetPixels()[4 * 4 + 3], 255);
}

TEST(YCbCrConverters, RefuseOtherFormatsAndSizes)
{
    LImage rgb, yuv, wrongSize;
    rgb.Create(0, 4, 4);
    yuv.Create(8, 4, 4);
    wrongSize.Create(8, 4, 2);
    EXPECT_FALSE(GetYuv420Encoder(1, false)(yuv, rgb)); // the routine serves format 1 only
    EXPECT_FALSE(GetYuv420Encoder(0, false)(wrongSize, rgb));
    EXPECT_TRUE(GetYuv420Encoder(0, false)(yuv, rgb));
    EXPECT_FALSE(GetYuv422Encoder(0)(yuv, rgb));
    EXPECT_FALSE(GetYuv420Decoder(1, true)(rgb, yuv));  // full range reads format 9
    EXPECT_FALSE(GetYuv420Decoder(1, false)(rgb, yuv)); // the routine writes format 1
    EXPECT_EQ(GetYuv420Decoder(0, false), nullptr);
    EXPECT_EQ(GetYuv422Decoder(5), nullptr);
    EXPECT_EQ(GetYuv422Encoder(7), nullptr);
    LImage empty;
    EXPECT_FALSE(GetYuv422Decoder(0)(rgb, empty));
}
