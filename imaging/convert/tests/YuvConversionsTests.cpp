#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "testsupport/PixelTestSupport.h"
#include "imaging/LImage.h"
#include "imaging/convert/YuvConversions.h"
#include "imaging/convert/YuvToBgraRows.h"

namespace {

int Clamp(int v)
{
    return std::clamp(v, 0, 255);
}

// B, G, R of one pixel by the five-bit equations.
void RefYuvToBgr(bool full, int y, int u, int v, uint8_t* out)
{
    int d = u - 128, e = v - 128;
    if (full) {
        out[0] = uint8_t(Clamp((32 * y + 57 * d) >> 5));
        out[1] = uint8_t(Clamp((32 * y - 11 * d - 23 * e) >> 5));
        out[2] = uint8_t(Clamp((32 * y + 45 * e) >> 5));
    } else {
        int l = 37 * (y - 16);
        out[0] = uint8_t(Clamp((l + 65 * d + 16) >> 5));
        out[1] = uint8_t(Clamp((l - 13 * d - 26 * e + 16) >> 5));
        out[2] = uint8_t(Clamp((l + 51 * e + 16) >> 5));
    }
}

uint8_t* Y(LImage& i, int x, int y)
{
    return i.GetPixels() + y * i.rowStride0 + x;
}
uint8_t* U(LImage& i, int x, int y)
{
    return i.GetPlane1() + y * i.rowStride1 + x;
}
uint8_t* V(LImage& i, int x, int y)
{
    return i.GetPlane2() + y * i.rowStride2 + x;
}

} // namespace

TEST(YuvConversions, PlanarToBgraFollowsTheEquations)
{
    const int sizes[][2] = {{19, 5}, {1, 1}, {8, 2}, {17, 3}, {32, 4}};
    for (bool full : {false, true}) {
        for (const auto& size : sizes) {
            const int w = size[0], h = size[1];
            LImage source, destination;
            source.Create(full ? 9 : 8, w, h);
            FillRandom(source, uint32_t(w * h));
            destination.Create(0, w, h);
            ASSERT_TRUE((full ? ConvertFullRangeYuvToBgra : ConvertI420ToBgra)(destination, source));
            for (int y = 0; y < h; ++y) {
                for (int x = 0; x < w; ++x) {
                    uint8_t expected[4] = {0, 0, 0, 255};
                    RefYuvToBgr(full, *Y(source, x, y), *U(source, x / 2, y / 2), *V(source, x / 2, y / 2), expected);
                    ASSERT_EQ(std::memcmp(destination.GetPixels() + y * destination.rowStride0 + 4 * x, expected, 4), 0)
                            << full << " " << w << "x" << h << " at " << x << "," << y;
                }
            }
        }
    }
}

TEST(YuvConversions, VectorAndPlainRowKernelsAgree)
{
    const int width = 37;
    auto y = PseudoRandomBytes(2 * width, 1), c = PseudoRandomBytes(2 * 19, 2);
    for (YuvRowPath path : {YuvRowPath::Sse2, YuvRowPath::Avx2}) {
        if (!CanRunYuvRowPath(path))
            continue;
        for (bool full : {false, true}) {
            std::vector<uint8_t> plain(8 * width), vector(8 * width);
            GetYuvToBgraRows(full, YuvRowPath::Plain)(y.data(), y.data() + width, c.data(), c.data() + 19, width,
                                                      plain.data(), plain.data() + 4 * width);
            GetYuvToBgraRows(full, path)(y.data(), y.data() + width, c.data(), c.data() + 19, width, vector.data(),
                                         vector.data() + 4 * width);
            EXPECT_EQ(plain, vector) << full << " path " << int(path);
        }
    }
}

TEST(YuvConversions, VideoRangeLimits)
{
    const int cases[][4] = {{16, 0, 0, 0}, {235, 253, 253, 253}, {0, 0, 0, 0}, {255, 255, 255, 255}};
    for (const auto& c : cases) {
        LImage source, destination;
        source.Create(8, 2, 2);
        std::memset(source.GetPixels(), 128, source.GetByteSize32());
        std::memset(source.GetPixels(), c[0], 2 * source.rowStride0);
        destination.Create(0, 2, 2);
        ASSERT_TRUE(ConvertI420ToBgra(destination, source));
        const uint8_t* p = destination.GetPixels();
        EXPECT_EQ(p[0], c[3]);
        EXPECT_EQ(p[1], c[2]);
        EXPECT_EQ(p[2], c[1]);
        EXPECT_EQ(p[3], 255);
    }
}

TEST(YuvConversions, PlanarToBgraCentresInALargerDestinationAndRefusesASmallerOne)
{
    LImage source, destination;
    source.Create(8, 2, 2);
    std::memset(source.GetPixels(), 128, source.GetByteSize32());
    destination.Create(0, 4, 4);
    std::memset(destination.GetPixels(), 0x11, destination.GetByteSize32());
    ASSERT_TRUE(ConvertI420ToBgra(destination, source));
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 4; ++x) {
            const uint8_t* p = destination.GetPixels() + y * destination.rowStride0 + 4 * x;
            bool inside = x >= 1 && x <= 2 && y >= 1 && y <= 2;
            EXPECT_EQ(p[3], inside ? 255 : 0x11) << x << "," << y;
        }
    }

    LImage small;
    small.Create(0, 2, 1);
    FillRandom(small, 3);
    std::vector<uint8_t> before = BytesOf(small);
    EXPECT_FALSE(ConvertI420ToBgra(small, source));
    EXPECT_EQ(BytesOf(small), before);
    EXPECT_FALSE(ConvertFullRangeYuvToBgra(destination, source)); // format 8 is not full range
    LImage rgb24;
    rgb24.Create(1, 4, 4);
    EXPECT_FALSE(ConvertI420ToBgra(rgb24, source));
}

TEST(YuvConversions, PackedToPlanarTakesChromaFromEvenRows)
{
    LImage packed, planar;
    packed.Create(7, 3, 2);
    ASSERT_EQ(packed.rowStride0, 8u);
    const uint8_t rows[2][8] = {{1, 2, 3, 4, 5, 6, 7, 8}, {11, 12, 13, 14, 15, 16, 17, 18}};
    std::memcpy(packed.GetPixels(), rows[0], 8);
    std::memcpy(packed.GetPixels() + 8, rows[1], 8);
    planar.Create(8, 3, 2);
    ASSERT_TRUE(ConvertYuy2ToI420(planar, packed));
    EXPECT_EQ(std::vector<uint8_t>(Y(planar, 0, 0), Y(planar, 0, 0) + 3), (std::vector<uint8_t>{1, 3, 5}));
    EXPECT_EQ(std::vector<uint8_t>(Y(planar, 0, 1), Y(planar, 0, 1) + 3), (std::vector<uint8_t>{11, 13, 15}));
    EXPECT_EQ(std::vector<uint8_t>(U(planar, 0, 0), U(planar, 0, 0) + 2), (std::vector<uint8_t>{2, 6}));
    EXPECT_EQ(std::vector<uint8_t>(V(planar, 0, 0), V(planar, 0, 0) + 2), (std::vector<uint8_t>{4, 8}));

    LImage wrongSize;
    wrongSize.Create(8, 3, 3);
    EXPECT_FALSE(ConvertYuy2ToI420(wrongSize, packed));
}

TEST(YuvConversions, PlanarToPackedAndBackIsExact)
{
    for (int w : {3, 6, 7}) {
        LImage planar, packed, back;
        planar.Create(8, w, 5);
        FillRandom(planar, uint32_t(w));
        packed.format.Init(7, w, 5); // no storage yet: the conversion gives it its own
        ASSERT_TRUE(ConvertI420ToYuy2(packed, planar));
        ASSERT_TRUE(packed.IsValid());
        const uint8_t* row3 = packed.GetPixels() + 3 * packed.rowStride0;
        EXPECT_EQ(row3[0], *Y(planar, 0, 3));
        EXPECT_EQ(row3[1], *U(planar, 0, 1));
        EXPECT_EQ(row3[2], *Y(planar, 1, 3));
        EXPECT_EQ(row3[3], *V(planar, 0, 1));
        if (w & 1) {
            const uint8_t* last = row3 + 4 * (w / 2);
            EXPECT_EQ(last[0], *Y(planar, w - 1, 3));
            EXPECT_EQ(last[2], *Y(planar, w - 1, 3));
            EXPECT_EQ(last[3], *V(planar, w / 2, 1));
        }
        back.Create(8, w, 5);
        ASSERT_TRUE(ConvertYuy2ToI420(back, packed));
        EXPECT_TRUE(ImagesEqualI420(back, planar)) << w;
    }
}

TEST(YuvConversions, InterleavedChromaSplitsIntoTwoPlanes)
{
    const int sizes[][2] = {{5, 3}, {301, 7}, {256, 4}};
    for (const auto& size : sizes) {
        const int w = size[0], h = size[1];
        LImage nv12, planar;
        nv12.Create(10, w, h);
        FillRandom(nv12, uint32_t(w + h));
        planar.Create(1, 2, 2); // another format: made format 8 of the source's size
        ASSERT_TRUE(ConvertNv12ToI420(planar, nv12));
        ASSERT_EQ(planar.format.format, 8);
        ASSERT_EQ(planar.format.width, w);
        ASSERT_EQ(planar.format.height, h);
        for (int y = 0; y < h; ++y)
            ASSERT_EQ(std::memcmp(Y(planar, 0, y), nv12.GetPixels() + y * nv12.rowStride0, w), 0) << y;
        for (int y = 0; y < (h + 1) / 2; ++y) {
            const uint8_t* pairs = nv12.GetPlane1() + y * nv12.rowStride1;
            for (int k = 0; k < (w + 1) / 2; ++k) {
                ASSERT_EQ(*U(planar, k, y), pairs[2 * k]) << w << " " << k << "," << y;
                ASSERT_EQ(*V(planar, k, y), pairs[2 * k + 1]) << w << " " << k << "," << y;
            }
        }
    }
    LImage notNv12, destination;
    notNv12.Create(8, 4, 4);
    destination.Create(8, 4, 4);
    EXPECT_FALSE(ConvertNv12ToI420(destination, notNv12));
}

TEST(YuvConversions, RangeConversionsMapEverySample)
{
    // Luma row 0..255 twice, so that the chroma rows (256 samples) hold every value too.
    LImage video, full, again;
    video.Create(8, 512, 2);
    for (int x = 0; x < 512; ++x)
        *Y(video, x, 0) = *Y(video, x, 1) = uint8_t(x);
    for (int x = 0; x < 256; ++x)
        *U(video, x, 0) = *V(video, x, 0) = uint8_t(x);
    full.Create(9, 512, 2);
    ASSERT_TRUE(ConvertVideoToFullRange(full, video));
    for (int v = 0; v < 256; ++v) {
        EXPECT_EQ(*Y(full, v, 1), Clamp((v * 1192 - 18560) >> 10)) << v;
        EXPECT_EQ(*U(full, v, 0), Clamp(((v - 128) * 1161 + 131584) >> 10)) << v;
        EXPECT_EQ(*V(full, v, 0), *U(full, v, 0));
    }
    EXPECT_EQ(*Y(full, 0, 0), 0); // clamped, not wrapped
    EXPECT_EQ(*Y(full, 255, 0), 255);

    again.Create(8, 512, 2);
    EXPECT_FALSE(ConvertFullToVideoRange(again, video)); // format 8 is not full range
    LImage fullSource;
    fullSource.Create(9, 512, 2);
    std::memcpy(fullSource.GetPixels(), video.GetPixels(), video.GetByteSize32());
    ASSERT_TRUE(ConvertFullToVideoRange(again, fullSource));
    for (int v = 0; v < 256; ++v) {
        EXPECT_EQ(*Y(again, v, 0), (v * 879 + 16896) >> 10) << v;
        EXPECT_EQ(*U(again, v, 0), std::max(16, (v * 903 + 16000) >> 10)) << v;
    }
    EXPECT_EQ(*Y(again, 0, 0), 16);
    EXPECT_EQ(*U(again, 0, 0), 16);
    EXPECT_EQ(*U(again, 255, 0), 240);
    EXPECT_EQ(*U(again, 128, 0), 128);

    LImage otherSize;
    otherSize.Create(9, 512, 4);
    EXPECT_FALSE(ConvertVideoToFullRange(otherSize, video));
}

TEST(YuvConversions, EqualPlanarImagesCompareTheLastChromaColumnAndRow)
{
    LImage a, b;
    a.Create(8, 5, 3);
    b.Create(8, 5, 3);
    FillRandom(a, 8);
    std::memcpy(b.GetPixels(), a.GetPixels(), a.GetByteSize32());
    EXPECT_TRUE(ImagesEqualI420(a, b));

    uint8_t* const changes[] = {U(b, 2, 0), V(b, 0, 1), Y(b, 4, 2)};
    for (uint8_t* p : changes) {
        *p ^= 1;
        EXPECT_FALSE(ImagesEqualI420(a, b));
        *p ^= 1;
    }
    LImage c, d, e;
    c.Create(9, 5, 3);
    d.Create(9, 5, 3);
    std::memset(c.GetPixels(), 0, c.GetByteSize32());
    std::memset(d.GetPixels(), 0, d.GetByteSize32());
    EXPECT_FALSE(ImagesEqualI420(c, d));
    e.Create(8, 5, 4);
    EXPECT_FALSE(ImagesEqualI420(a, e));
}

TEST(YuvConversions, FloatVideoRangeOfAColour)
{
    const float k16 = 16.0f / 255.0f, k128 = 128.0f / 255.0f;
    YuvFloat black = ColorToYuvVideoF(0, 0, 0);
    EXPECT_FLOAT_EQ(black.y, k16);
    EXPECT_FLOAT_EQ(black.u, k128);
    EXPECT_FLOAT_EQ(black.v, k128);
    YuvFloat white = ColorToYuvVideoF(255, 255, 255);
    EXPECT_FLOAT_EQ(white.y, 235.0f / 255.0f);
    EXPECT_FLOAT_EQ(white.u, k128);
    EXPECT_FLOAT_EQ(white.v, k128);
    YuvFloat blue = ColorToYuvVideoF(0, 0, 255);
    EXPECT_FLOAT_EQ(blue.y, float(114.0 * 255 / 255000.0 * 219 / 255 + 16.0 / 255));
    EXPECT_FLOAT_EQ(blue.u, float((886.0 * 255 + 226816) / 451860 * 224 / 255 + 16.0 / 255));
    EXPECT_FLOAT_EQ(blue.v, float((-114.0 * 255 + 179456) / 357510 * 224 / 255 + 16.0 / 255));
    EXPECT_NEAR(ColorToYuvVideoF(255, 0, 0).v, 240.0f / 255.0f, 0.005f);
}
