#include <gtest/gtest.h>

#include <string>

#include "codecs/raster/PnmCodec.h"
#include "codecs/raster/TgaCodec.h"
#include "codecs/raster/tests/RasterTestSupport.h"
#include "testsupport/ImageCodecsSession.h"
#include "imaging/ImageFileTypes.h"
#include "testsupport/ScratchFolder.h"
#include "testsupport/StoppedTaskContext.h"

// Fixtures made with netpbm (all bottom-up, with an ID field): src-cmap.tga `ppmtotga -cmap -norle
// src.ppm`, src-cmap-rle.tga `ppmtotga -cmap src.ppm`, many-rgb.tga `ppmtotga -rgb -norle many.ppm`,
// many-rgb-rle.tga `ppmtotga -rgb many.ppm`, grey-rle.tga `ppmtotga -mono grey.pgm`.

using namespace rastertest;

namespace {

const bool kImageCodecsTgaCodec = RegisterImageCodecsSession();

std::string TgaFile(int mapType, int type, int first, int length, int entryBits, int width, int height, int depth,
                    int descriptor, const std::string& rest)
{
    std::string h(18, '\0');
    h[1] = char(mapType);
    h[2] = char(type);
    h[3] = char(first);
    h[4] = char(first >> 8);
    h[5] = char(length);
    h[6] = char(length >> 8);
    h[7] = char(entryBits);
    h[12] = char(width);
    h[13] = char(width >> 8);
    h[14] = char(height);
    h[15] = char(height >> 8);
    h[16] = char(depth);
    h[17] = char(descriptor);
    return h + rest;
}

int EncodeToBytesTgaCodec(LImage& image, std::string& bytes)
{
    return Encode([&](DibSink& sink) { return EncodeTga(image, sink, nullptr); }, bytes);
}

TEST(TgaCodec, NetpbmFilesRead)
{
    struct Case {
        const wchar_t* name;
        const wchar_t* sameAs;
        int32_t bits;
    };
    for (const Case& c : {Case{L"src-cmap.tga", L"src.ppm", 8}, Case{L"src-cmap-rle.tga", L"src.ppm", 8},
                          Case{L"many-rgb.tga", L"many.ppm", 24}, Case{L"many-rgb-rle.tga", L"many.ppm", 24},
                          Case{L"grey-rle.tga", L"grey.pgm", 8}}) {
        SCOPED_TRACE(testing::Message() << c.name);
        LImage image;
        LImage reference;
        int32_t bits = 0;
        ASSERT_EQ(kTaskDone, Decode(&DecodeTga, Fixture(c.name), image, &bits));
        ASSERT_EQ(kTaskDone, Decode(&DecodePnm, Fixture(c.sameAs), reference));
        EXPECT_EQ(c.bits, bits);
        EXPECT_TRUE(SamePixels(image, reference));
    }
}

TEST(TgaCodec, KindsMapsAndPixelModes)
{
    LImage image;
    // Run-length colour-mapped, 24-bit entries: no alpha; 32-bit entries: alpha.
    std::string map24;
    for (int i = 0; i < 256; ++i)
        map24 += std::string{char(i), char(i), char(255 - i)};
    ASSERT_EQ(kTaskDone, Decode(&DecodeTga, TgaFile(1, 9, 0, 256, 24, 2, 1, 8, 0, map24 + "\x81\x05"), image));
    EXPECT_EQ(1, image.format.format);
    EXPECT_EQ(0xFFFA0505u, Pixel(image, 1, 0));
    std::string map32;
    for (int i = 0; i < 256; ++i)
        map32 += std::string{char(i), char(i), char(i), char(i)};
    ASSERT_EQ(kTaskDone, Decode(&DecodeTga, TgaFile(1, 9, 0, 256, 32, 2, 1, 8, 0, map32 + "\x81\x05"), image));
    EXPECT_EQ(0, image.format.format);
    EXPECT_EQ(0x05050505u, Pixel(image, 0, 0));

    // First index 2, length 5: three entries load; pixel value 3 fails.
    const std::string map5 = std::string(15, '\0');
    EXPECT_EQ(kTaskDone, Decode(&DecodeTga, TgaFile(1, 1, 2, 5, 24, 1, 1, 8, 0, map5 + "\x02"), image));
    EXPECT_EQ(kTaskFailed, Decode(&DecodeTga, TgaFile(1, 1, 2, 5, 24, 1, 1, 8, 0, map5 + "\x03"), image));
    // A first index above the length is refused.
    EXPECT_EQ(kTaskFailed, Decode(&DecodeTga, TgaFile(1, 1, 6, 5, 24, 1, 1, 8, 0, map5 + "\x00"), image));
    // More than 256 entries after the first: the rest are skipped.
    std::string map300(300 * 3, '\0');
    map300[255 * 3] = 9;
    ASSERT_EQ(kTaskDone, Decode(&DecodeTga, TgaFile(1, 1, 0, 300, 24, 1, 1, 8, 0, map300 + "\xFF"), image));
    EXPECT_EQ(0xFF000009u, Pixel(image, 0, 0));

    // 32-bit true colour: alpha bits 0 loads without alpha, 8 with, 4 is refused.
    const std::string pixel32("\x01\x02\x03\x80", 4);
    ASSERT_EQ(kTaskDone, Decode(&DecodeTga, TgaFile(0, 2, 0, 0, 0, 1, 1, 32, 0, pixel32), image));
    EXPECT_EQ(0xFF030201u, Pixel(image, 0, 0));
    ASSERT_EQ(kTaskDone, Decode(&DecodeTga, TgaFile(0, 2, 0, 0, 0, 1, 1, 32, 8, pixel32), image));
    EXPECT_EQ(0x80030201u, Pixel(image, 0, 0));
    EXPECT_EQ(kTaskFailed, Decode(&DecodeTga, TgaFile(0, 2, 0, 0, 0, 1, 1, 32, 4, pixel32), image));
    // 16-bit colour: 0x7FFF white, 0x001F pure blue; 16-bit grey carries alpha.
    ASSERT_EQ(kTaskDone,
              Decode(&DecodeTga, TgaFile(0, 2, 0, 0, 0, 2, 1, 16, 0x20, std::string("\xFF\x7F\x1F\x00", 4)), image));
    EXPECT_EQ(0xFFFFFFFFu, Pixel(image, 0, 0));
    EXPECT_EQ(0xFF0000FFu, Pixel(image, 1, 0));
    ASSERT_EQ(kTaskDone, Decode(&DecodeTga, TgaFile(0, 3, 0, 0, 0, 1, 1, 16, 0, "\x40\x90"), image));
    EXPECT_EQ(0x90404040u, Pixel(image, 0, 0));
    // Other kinds, depths and map types are refused.
    EXPECT_EQ(kTaskFailed, Decode(&DecodeTga, TgaFile(0, 0, 0, 0, 0, 1, 1, 8, 0, "\x01"), image));
    EXPECT_EQ(kTaskFailed, Decode(&DecodeTga, TgaFile(0, 3, 0, 0, 0, 1, 1, 24, 0, "\x01\x01\x01"), image));
    EXPECT_EQ(kTaskFailed, Decode(&DecodeTga, TgaFile(2, 3, 0, 0, 0, 1, 1, 8, 0, "\x01"), image));
    EXPECT_EQ(kTaskFailed, Decode(&DecodeTga, TgaFile(0, 3, 0, 1, 24, 1, 1, 8, 0, "\x01\x01\x01\x01"), image));
    EXPECT_EQ(kTaskFailed, Decode(&DecodeTga, TgaFile(0, 19, 0, 0, 0, 1, 1, 8, 0, "\x01"), image));
    EXPECT_EQ(kTaskFailed, Decode(&DecodeTga, TgaFile(0, 3, 0, 0, 0, 0, 1, 8, 0, "\x01"), image));
}

TEST(TgaCodec, OriginsAndPacketsAcrossRows)
{
    // 2 x 2 grey, stored pixels 1, 2, 3, 4.
    struct Case {
        int descriptor;
        uint8_t topLeft, topRight, bottomLeft;
    };
    for (const Case& c : {Case{0x20, 1, 2, 3}, Case{0x00, 3, 4, 1}, Case{0x10, 4, 3, 2}, Case{0x30, 2, 1, 4}}) {
        SCOPED_TRACE(c.descriptor);
        LImage image;
        ASSERT_EQ(kTaskDone,
                  Decode(&DecodeTga, TgaFile(0, 3, 0, 0, 0, 2, 2, 8, c.descriptor, "\x01\x02\x03\x04"), image));
        EXPECT_EQ(c.topLeft, Pixel(image, 0, 0) & 0xFF);
        EXPECT_EQ(c.topRight, Pixel(image, 1, 0) & 0xFF);
        EXPECT_EQ(c.bottomLeft, Pixel(image, 0, 1) & 0xFF);
    }
    // A run packet of 3 over rows of 2, then a raw packet of 1.
    LImage image;
    ASSERT_EQ(kTaskDone,
              Decode(&DecodeTga, TgaFile(0, 11, 0, 0, 0, 2, 2, 8, 0x20, std::string("\x82\x07\x00\x09", 4)), image));
    EXPECT_EQ(7u, Pixel(image, 1, 0) & 0xFF);
    EXPECT_EQ(7u, Pixel(image, 0, 1) & 0xFF);
    EXPECT_EQ(9u, Pixel(image, 1, 1) & 0xFF);
}

TEST(TgaCodec, HostileAndDamagedFiles)
{
    LImage image;
    EXPECT_EQ(kTaskFailed, Decode(&DecodeTga, TgaFile(0, 2, 0, 0, 0, 60000, 60000, 24, 0, "0123456789"), image));
    EXPECT_EQ(kTaskFailed, Decode(&DecodeTga, TgaFile(0, 10, 0, 0, 0, 60000, 60000, 24, 0, "0123456789"), image));
    EXPECT_FALSE(image.IsValid());
    for (const wchar_t* name : {L"src-cmap.tga", L"src-cmap-rle.tga", L"many-rgb-rle.tga", L"grey-rle.tga"}) {
        const std::string whole = Fixture(name);
        ASSERT_FALSE(whole.empty());
        LImage cut;
        EXPECT_EQ(kTaskFailed, Decode(&DecodeTga, whole.substr(0, whole.size() - 2), cut)) << name;
        for (size_t bit = 0; bit < whole.size() * 8; bit += 3) {
            std::string flipped = whole;
            flipped[bit / 8] = char(flipped[bit / 8] ^ (1 << (bit % 8)));
            LImage any;
            const int result = Decode(&DecodeTga, flipped, any);
            EXPECT_TRUE(result == kTaskDone || result == kTaskFailed);
        }
    }
}

TEST(TgaCodec, WriterPicksTheSmallestKind)
{
    // White 100 x 100 without alpha: grey, depth 8, 10,000 bytes (before run-length encoding).
    LImage white;
    white.Create(1, 100, 100);
    white.Fill(0xFFFFFFFFu);
    TgaColourAnalysis analysis;
    AnalyseTgaColours(white, analysis);
    EXPECT_TRUE(analysis.grey);
    EXPECT_EQ(1, analysis.count);
    std::string bytes;
    ASSERT_EQ(kTaskDone, EncodeToBytesTgaCodec(white, bytes));
    EXPECT_EQ(3 + 8, bytes[2]);
    EXPECT_EQ(8, bytes[16]);
    EXPECT_EQ(0x20, bytes[17]);
    EXPECT_EQ(18u + 100 * 2, bytes.size()); // one run packet of 100 per row

    // 300 colours: true colour, 24 bits; with alpha 32 bits and descriptor 0x28.
    LImage many;
    MakePattern(many, 1, 30, 10);
    AnalyseTgaColours(many, analysis);
    EXPECT_EQ(-1, analysis.count);
    ASSERT_EQ(kTaskDone, EncodeToBytesTgaCodec(many, bytes));
    EXPECT_EQ(2, bytes[2]); // run-length data not smaller: plain
    EXPECT_EQ(24, bytes[16]);
    EXPECT_EQ(18u + 30 * 10 * 3, bytes.size());
    LImage back;
    ASSERT_EQ(kTaskDone, Decode(&DecodeTga, bytes, back));
    EXPECT_TRUE(SamePixels(back, many));
    LImage manyAlpha;
    MakePattern(manyAlpha, 0, 30, 10);
    SetPixel(manyAlpha, 3, 3, 0x40102030u);
    ASSERT_EQ(kTaskDone, EncodeToBytesTgaCodec(manyAlpha, bytes));
    EXPECT_EQ(32, bytes[16]);
    EXPECT_EQ(0x28, bytes[17]);
    ASSERT_EQ(kTaskDone, Decode(&DecodeTga, bytes, back));
    EXPECT_EQ(0, back.format.format);
    EXPECT_TRUE(SamePixels(back, manyAlpha));

    // Few colours: colour-mapped with the sorted palette.
    LImage few;
    few.Create(1, 8, 8);
    few.Fill(0xFF302010u);
    SetPixel(few, 0, 0, 0xFF000001u);
    ASSERT_EQ(kTaskDone, EncodeToBytesTgaCodec(few, bytes));
    EXPECT_EQ(1, bytes[1]);
    EXPECT_EQ(2, bytes[5]);
    EXPECT_EQ(24, bytes[7]);
    EXPECT_EQ(std::string("\x01\x00\x00\x10\x20\x30", 6), bytes.substr(18, 6));
    ASSERT_EQ(kTaskDone, Decode(&DecodeTga, bytes, back));
    EXPECT_TRUE(SamePixels(back, few));
}

TEST(TgaCodec, RunAndRawPackets)
{
    // A row of 5 equal pixels and 3 different ones (plus a grey image so the row is one byte a pixel).
    LImage image;
    image.Create(1, 8, 1);
    const uint8_t greys[8] = {9, 9, 9, 9, 9, 1, 2, 3};
    for (int x = 0; x < 8; ++x)
        SetPixel(image, x, 0, 0xFF000000u | greys[x] * 0x010101u);
    std::string bytes;
    ASSERT_EQ(kTaskDone, EncodeToBytesTgaCodec(image, bytes));
    // Four colours: the mapped size 8 + 12 is above grey's 8.
    EXPECT_EQ(3 + 8, bytes[2]);
    EXPECT_EQ(std::string("\x84\x09\x02\x01\x02\x03", 6), bytes.substr(18));
}

TEST(TgaCodec, StopWhileWritingGivesOne)
{
    StoppedContext stopped;
    LImage image;
    MakePattern(image, 1, 16, 16);
    std::string bytes;
    EXPECT_EQ(kTaskStopped, Encode([&](DibSink& sink) { return EncodeTga(image, sink, &stopped); }, bytes));
}

class TgaFiles : public ScratchFolderTest {};

TEST_F(TgaFiles, RoundTripThroughTheDispatch)
{
    LImage image;
    MakePattern(image, 0, 41, 13);
    const std::wstring path = PathOf(L"a.tga");
    ASSERT_TRUE(LImage::SaveToFile(image, path.c_str()));
    LImage back;
    EXPECT_EQ(24, LImage::LoadFile(path.c_str(), back));
    EXPECT_TRUE(SamePixels(back, image));
}

} // namespace
