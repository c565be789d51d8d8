#include <gtest/gtest.h>

#include <string>

#include "codecs/raster/PcxCodec.h"
#include "codecs/raster/PnmCodec.h"
#include "codecs/raster/tests/RasterTestSupport.h"
#include "testsupport/ImageCodecsSession.h"
#include "imaging/ImageFileTypes.h"
#include "testsupport/ScratchFolder.h"

// Fixtures made with netpbm: src24.pcx `ppmtopcx -24bit src.ppm`, src8.pcx `ppmtopcx -8bit src.ppm`,
// bilevel.pcx `ppmtopcx bilevel.pbm`.

using namespace rastertest;

namespace {

const bool kImageCodecsPcxCodec = RegisterImageCodecsSession();

// A 128-byte header followed by the data.
std::string PcxFile(int version, int encoding, int bits, int planes, int width, int height, int bytesPerLine,
                    const std::string& data)
{
    std::string bytes(128, '\0');
    bytes[0] = 10;
    bytes[1] = char(version);
    bytes[2] = char(encoding);
    bytes[3] = char(bits);
    bytes[8] = char((width - 1) & 0xFF);
    bytes[9] = char((width - 1) >> 8);
    bytes[10] = char((height - 1) & 0xFF);
    bytes[11] = char((height - 1) >> 8);
    bytes[65] = char(planes);
    bytes[66] = char(bytesPerLine & 0xFF);
    bytes[67] = char(bytesPerLine >> 8);
    return bytes + data;
}

int EncodeToBytes(LImage& image, std::string& bytes)
{
    return Encode([&](DibSink& sink) { return EncodePcx(image, sink, nullptr); }, bytes);
}

TEST(PcxCodec, NetpbmFilesRead)
{
    struct Case {
        const wchar_t* name;
        const wchar_t* sameAs;
        int32_t bits;
    };
    for (const Case& c : {Case{L"src24.pcx", L"src.ppm", 24}, Case{L"src8.pcx", L"src.ppm", 8},
                          Case{L"bilevel.pcx", L"bilevel.pbm", 1}}) {
        SCOPED_TRACE(testing::Message() << c.name);
        LImage image;
        LImage reference;
        int32_t bits = 0;
        ASSERT_EQ(kTaskDone, Decode(&DecodePcx, Fixture(c.name), image, &bits));
        ASSERT_EQ(kTaskDone, Decode(&DecodePnm, Fixture(c.sameAs), reference));
        EXPECT_EQ(c.bits, bits);
        EXPECT_TRUE(SamePixels(image, reference));
    }
}

TEST(PcxCodec, HeaderChecks)
{
    const std::string pixel("\x01\x02\x03\x04\x05\x06", 6);
    struct Case {
        int version, bits, planes, width, bytesPerLine, result;
    };
    const Case cases[] = {
            {5, 8, 3, 1, 2, kTaskDone},   {0, 8, 3, 1, 2, kTaskDone},     {1, 8, 3, 1, 2, kTaskFailed},
            {6, 8, 3, 1, 2, kTaskFailed}, {255, 8, 3, 1, 2, kTaskFailed}, {5, 1, 3, 1, 2, kTaskFailed},
            {5, 4, 1, 1, 2, kTaskFailed}, {5, 8, 2, 1, 2, kTaskFailed},   {5, 8, 3, 3, 2, kTaskFailed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.version << " " << c.bits << " " << c.planes << " " << c.width);
        std::string bytes = PcxFile(c.version, 0, c.bits, c.planes, c.width, 1, c.bytesPerLine, pixel);
        bytes[0] = 0; // the manufacturer is not checked
        LImage image;
        EXPECT_EQ(c.result, Decode(&DecodePcx, bytes, image));
    }
    // x max below x min.
    std::string bytes = PcxFile(5, 0, 8, 3, 1, 1, 2, pixel);
    bytes[4] = 5;
    LImage image;
    EXPECT_EQ(kTaskFailed, Decode(&DecodePcx, bytes, image));
}

TEST(PcxCodec, LinesRunsAndPalette)
{
    LImage image;
    // 1 bit, width 10, two bytes a line: ten pixels, the other six bits dropped; set bits white.
    ASSERT_EQ(kTaskDone, Decode(&DecodePcx, PcxFile(5, 0, 1, 1, 10, 1, 2, std::string("\x80\x7F", 2)), image));
    EXPECT_EQ(0xFFFFFFFFu, Pixel(image, 0, 0));
    EXPECT_EQ(0xFF000000u, Pixel(image, 1, 0));
    EXPECT_EQ(0xFF000000u, Pixel(image, 8, 0));
    EXPECT_EQ(0xFFFFFFFFu, Pixel(image, 9, 0));

    // Dots per inch become pixels per metre, truncated.
    std::string withDpi = PcxFile(5, 0, 8, 3, 1, 1, 1, std::string("\x01\x02\x03", 3));
    withDpi[12] = 96;
    withDpi[14] = 72;
    ASSERT_EQ(kTaskDone, Decode(&DecodePcx, withDpi, image));
    EXPECT_EQ(3779, image.format.xResolution);
    EXPECT_EQ(2834, image.format.yResolution);

    // A run that crosses from the red line into the green and blue ones.
    ASSERT_EQ(kTaskDone, Decode(&DecodePcx, PcxFile(5, 1, 8, 3, 2, 1, 2, std::string("\xC5\x07\x09", 3)), image));
    EXPECT_EQ(0xFF070707u, Pixel(image, 0, 0));
    EXPECT_EQ(0xFF070709u, Pixel(image, 1, 0));
    // Not encoded: bytes of 192 and above are literal values.
    ASSERT_EQ(kTaskDone, Decode(&DecodePcx, PcxFile(5, 0, 8, 3, 1, 1, 1, std::string("\xC1\xC2\xFF", 3)), image));
    EXPECT_EQ(0xFFC1C2FFu, Pixel(image, 0, 0));
    // A run with repeats left after the last row fails.
    EXPECT_EQ(kTaskFailed, Decode(&DecodePcx, PcxFile(5, 1, 8, 3, 1, 1, 1, std::string("\xC4\x07", 2)), image));

    // 256 colours: the marker 12 and the palette after the data.
    std::string palette(768, '\0');
    palette[3 * 5] = 10;
    palette[3 * 5 + 1] = 20;
    palette[3 * 5 + 2] = 30;
    ASSERT_EQ(kTaskDone,
              Decode(&DecodePcx, PcxFile(5, 1, 8, 1, 2, 1, 2, std::string("\xC2\x05\x0C", 3) + palette), image));
    EXPECT_EQ(0xFF0A141Eu, Pixel(image, 1, 0));
    EXPECT_EQ(kTaskFailed,
              Decode(&DecodePcx, PcxFile(5, 1, 8, 1, 2, 1, 2, std::string("\xC2\x05\x0B", 3) + palette), image));
}

TEST(PcxCodec, HostileAndDamagedFiles)
{
    LImage image;
    // 65535 x 65535 claimed by a 140-byte file: refused before the image is made.
    EXPECT_EQ(kTaskFailed, Decode(&DecodePcx, PcxFile(5, 1, 8, 3, 65535, 65535, 65535, std::string(12, 'a')), image));
    EXPECT_FALSE(image.IsValid());
    for (const wchar_t* name : {L"src24.pcx", L"src8.pcx", L"bilevel.pcx"}) {
        const std::string whole = Fixture(name);
        ASSERT_FALSE(whole.empty());
        LImage cut;
        EXPECT_EQ(kTaskFailed, Decode(&DecodePcx, whole.substr(0, 130), cut)) << name;
        for (size_t bit = 0; bit < whole.size() * 8; bit += 3) {
            std::string flipped = whole;
            flipped[bit / 8] = char(flipped[bit / 8] ^ (1 << (bit % 8)));
            LImage any;
            const int result = Decode(&DecodePcx, flipped, any);
            EXPECT_TRUE(result == kTaskDone || result == kTaskFailed);
        }
    }
}

TEST(PcxCodec, WriterRunsPadsAndResolution)
{
    // A row of 100 equal pixels: red 0x10, green 200, blue 100 alternate... one value per plane.
    LImage image;
    image.Create(1, 100, 1);
    image.Fill(0xFF10C864u); // red 0x10, green 200, blue 100
    image.format.xResolution = 3780;
    image.format.yResolution = 3780;
    std::string bytes;
    ASSERT_EQ(kTaskDone, EncodeToBytes(image, bytes));
    ASSERT_EQ(128u + 3 * 4, bytes.size());
    EXPECT_EQ(10, bytes[0]);
    EXPECT_EQ(5, bytes[1]);
    EXPECT_EQ(1, bytes[2]);
    EXPECT_EQ(3, bytes[65]);
    EXPECT_EQ(100, uint8_t(bytes[66]));
    EXPECT_EQ(96, uint8_t(bytes[12]));
    EXPECT_EQ(96, uint8_t(bytes[14]));
    EXPECT_EQ(std::string("\xFF\x10\xE5\x10", 4), bytes.substr(128, 4)); // 63 + 37
    EXPECT_EQ(std::string("\xFF\xC8\xE5\xC8", 4), bytes.substr(132, 4));

    // A single 200 is a one-long run, a single 100 its own byte; width 3 gets a literal 0 pad.
    LImage narrow;
    narrow.Create(1, 3, 1);
    SetPixel(narrow, 0, 0, 0xFFC80000u | 0x64);
    SetPixel(narrow, 1, 0, 0xFF010000u | 0x64);
    SetPixel(narrow, 2, 0, 0xFF020000u | 0x64);
    ASSERT_EQ(kTaskDone, EncodeToBytes(narrow, bytes));
    EXPECT_EQ(4, bytes[66]);
    EXPECT_EQ(std::string("\xC1\xC8\x01\x02\x00", 5), bytes.substr(128, 5)); // red line
    EXPECT_EQ(std::string("\xC3\x00\x00", 3), bytes.substr(133, 3));         // green line
    EXPECT_EQ(std::string("\xC3\x64\x00", 3), bytes.substr(136, 3));         // blue line

    LImage back;
    ASSERT_EQ(kTaskDone, Decode(&DecodePcx, bytes, back));
    EXPECT_TRUE(SamePixels(back, narrow));
}

class PcxFiles : public ScratchFolderTest {};

TEST_F(PcxFiles, RoundTripThroughTheDispatch)
{
    LImage image;
    MakePattern(image, 0, 37, 9);
    const std::wstring path = PathOf(L"a.pcx");
    ASSERT_TRUE(LImage::SaveToFile(image, path.c_str()));
    LImage back;
    EXPECT_EQ(24, LImage::LoadFile(path.c_str(), back));
    EXPECT_TRUE(SamePixels(back, image));
    LBuffer buffer;
    ASSERT_EQ(kTaskDone, LImage::EncodeToMemory(image, buffer, kMemoryImagePcx));
    LImage fromMemory;
    EXPECT_EQ(24, LImage::LoadFromMemory(fromMemory, buffer.data, buffer.size, kMemoryImagePcx));
    EXPECT_TRUE(SamePixels(fromMemory, image));
}

} // namespace
