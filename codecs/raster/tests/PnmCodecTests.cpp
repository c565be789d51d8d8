#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "codecs/raster/PnmCodec.h"
#include "codecs/raster/tests/RasterTestSupport.h"
#include "testsupport/ImageCodecsSession.h"
#include "imaging/ImageFileTypes.h"
#include "imaging/LImageSaveOptions.h"
#include "testsupport/ScratchFolder.h"
#include "testsupport/StoppedTaskContext.h"

// Fixtures in codecs/raster/tests/data, made with netpbm from src.ppm (5 x 3, the BMP tests' source):
//   src-plain.ppm   pnmtoplainpnm src.ppm          grey.pgm        ppmtopgm src.ppm
//   grey-plain.pgm  pnmtoplainpnm grey.pgm         src16.ppm       pamdepth 65535 src.ppm
//   grey16.pgm      pamdepth 65535 grey.pgm        bilevel.pbm     pamthreshold src.ppm | pamtopnm
//   bilevel-plain.pbm  pnmtoplainpnm bilevel.pbm

using namespace rastertest;

namespace {

const bool kImageCodecsPnmCodec = RegisterImageCodecsSession();

int DecodeText(const std::string& text, LImage& image, int32_t* bits = nullptr)
{
    return Decode(&DecodePnm, text, image, bits);
}

int EncodeText(LImage& image, int32_t format, std::string& bytes, int32_t threshold = 32)
{
    PnmEncodeOptions options;
    options.format = format;
    options.threshold = threshold;
    return Encode([&](DibSink& sink) { return EncodePnm(image, options, sink, nullptr); }, bytes);
}

TEST(PnmCodec, NetpbmFilesOfEveryKindRead)
{
    struct Case {
        const wchar_t* name;
        const wchar_t* sameAs;
        int32_t bits;
    };
    const Case cases[] = {
            {L"src.ppm", L"src.ppm", 24},        {L"src-plain.ppm", L"src.ppm", 24},
            {L"src16.ppm", L"src.ppm", 48},      {L"grey.pgm", L"grey.pgm", 8},
            {L"grey-plain.pgm", L"grey.pgm", 8}, {L"grey16.pgm", L"grey.pgm", 16},
            {L"bilevel.pbm", L"bilevel.pbm", 1}, {L"bilevel-plain.pbm", L"bilevel.pbm", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.name);
        LImage image;
        int32_t bits = 0;
        ASSERT_EQ(kTaskDone, DecodeText(Fixture(c.name), image, &bits));
        EXPECT_EQ(c.bits, bits);
        EXPECT_EQ(1, image.format.format);
        LImage reference;
        ASSERT_EQ(kTaskDone, DecodeText(Fixture(c.sameAs), reference));
        EXPECT_TRUE(SamePixels(image, reference));
    }
    LImage image;
    ASSERT_EQ(kTaskDone, DecodeText(Fixture(L"src.ppm"), image));
    EXPECT_EQ(0xFFFF0000u, Pixel(image, 0, 0));
    EXPECT_EQ(0xFF0A141Eu, Pixel(image, 0, 1));
    LImage bilevel;
    ASSERT_EQ(kTaskDone, DecodeText(Fixture(L"bilevel-plain.pbm"), bilevel));
    EXPECT_EQ(0xFFFFFFFFu, Pixel(bilevel, 0, 0)); // 0 is white
    EXPECT_EQ(0xFF000000u, Pixel(bilevel, 1, 0));
}

TEST(PnmCodec, HeadersThatAreRefused)
{
    const char* const refused[] = {
            "P7\n1 1\n255\n\x01\x02\x03",
            "p6\n1 1\n255\n\x01\x02\x03",
            "P6\n1 1\n0\n\x01\x02\x03",
            "P6\n1 1\n65536\n\x01\x02\x03",
            "P6\n0 1\n255\n",
            "P6\n1 1\n255x\x01\x02\x03",
            "P6\n4294967296 1\n255\n",
            "P6\n1",
            "P2\n1 1\n255",
            "P3\n1 1\n255\n1 2 x",
            "P1\n2 1\n12",
            "",
    };
    for (const char* text : refused) {
        SCOPED_TRACE(text);
        LImage image;
        EXPECT_EQ(kTaskFailed, DecodeText(text, image));
    }
}

TEST(PnmCodec, CommentsSpacesAndSampleScaling)
{
    LImage image;
    // A comment between width and height; samples above the maximum give 255.
    ASSERT_EQ(kTaskDone, DecodeText("P2\n3 # width\n# more\n1\n100\n0 50 200\n", image));
    EXPECT_EQ(3, image.format.width);
    EXPECT_EQ(0xFF000000u, Pixel(image, 0, 0));
    EXPECT_EQ(0xFF7F7F7Fu, Pixel(image, 1, 0)); // 50 x 255 / 100
    EXPECT_EQ(0xFFFFFFFFu, Pixel(image, 2, 0));

    // 16-bit raw grey: 0xFFFF -> 255, 0x8000 -> 127.
    ASSERT_EQ(kTaskDone, DecodeText(std::string("P5 2 1 65535\n\xFF\xFF\x80\x00", 17), image));
    EXPECT_EQ(0xFFFFFFFFu, Pixel(image, 0, 0));
    EXPECT_EQ(0xFF7F7F7Fu, Pixel(image, 1, 0));

    // P1 needs no spaces between its digits.
    ASSERT_EQ(kTaskDone, DecodeText("P1 3 1 011", image));
    EXPECT_EQ(0xFFFFFFFFu, Pixel(image, 0, 0));
    EXPECT_EQ(0xFF000000u, Pixel(image, 2, 0));
}

TEST(PnmCodec, BilevelRowsArePaddedToWholeBytes)
{
    // Width 10: two bytes a row, the last six bits of the second ignored.
    LImage image;
    ASSERT_EQ(kTaskDone, DecodeText(std::string("P4\n10 2\n\x80\x7F\x00\xC0", 12), image));
    EXPECT_EQ(0xFF000000u, Pixel(image, 0, 0));
    EXPECT_EQ(0xFFFFFFFFu, Pixel(image, 1, 0));
    EXPECT_EQ(0xFFFFFFFFu, Pixel(image, 8, 0));
    EXPECT_EQ(0xFF000000u, Pixel(image, 9, 0));
    EXPECT_EQ(0xFFFFFFFFu, Pixel(image, 0, 1));
    EXPECT_EQ(0xFF000000u, Pixel(image, 8, 1));
    EXPECT_EQ(0xFF000000u, Pixel(image, 9, 1));
}

TEST(PnmCodec, ShortAndHostileDataFailsBeforeAllocating)
{
    LImage image;
    // 60000 x 60000 claimed by a tiny file: refused before the image is made.
    EXPECT_EQ(kTaskFailed, DecodeText("P6\n60000 60000\n255\n0123456789012345678", image));
    EXPECT_FALSE(image.IsValid());
    EXPECT_EQ(kTaskFailed, DecodeText("P3\n60000 60000\n255\n1 2 3 4 5 6 7 8 9", image));
    EXPECT_FALSE(image.IsValid());
    // Truncated fixtures of each kind fail.
    for (const wchar_t* name : {L"src.ppm", L"src-plain.ppm", L"src16.ppm", L"bilevel.pbm", L"grey-plain.pgm"}) {
        const std::string whole = Fixture(name);
        ASSERT_FALSE(whole.empty());
        LImage cut;
        EXPECT_EQ(kTaskFailed, DecodeText(whole.substr(0, whole.size() * 2 / 3), cut)) << name;
    }
    // Every single bit flipped: a clean result, never a crash.
    const std::string whole = Fixture(L"src-plain.ppm");
    for (size_t bit = 0; bit < whole.size() * 8; ++bit) {
        std::string flipped = whole;
        flipped[bit / 8] = char(flipped[bit / 8] ^ (1 << (bit % 8)));
        LImage any;
        const int result = DecodeText(flipped, any);
        EXPECT_TRUE(result == kTaskDone || result == kTaskFailed);
    }
}

TEST(PnmCodec, EveryKindWrittenReadsBack)
{
    LImage image;
    MakePattern(image, 0, 21, 5);
    LImage grey;
    grey.Create(1, 21, 5);
    ASSERT_TRUE(LImage::CopyConvert(grey, image));
    for (int32_t y = 0; y < 5; ++y)
        for (int32_t x = 0; x < 21; ++x) {
            const uint32_t p = Pixel(grey, x, y);
            const uint32_t g = (76 * (p >> 16 & 0xFF) + 155 * (p >> 8 & 0xFF) + 25 * (p & 0xFF) + 255) >> 8;
            SetPixel(grey, x, y, 0xFF000000u | g * 0x010101u);
        }
    const char* const magics[] = {"P1\n21 5\n", "P2\n21 5\n255\n", "P3\n21 5\n255\n",
                                  "P4\n21 5\n", "P5\n21 5\n255\n", "P6\n21 5\n255\n"};
    for (int32_t format = 0; format < 6; ++format) {
        SCOPED_TRACE(format);
        std::string bytes;
        ASSERT_EQ(kTaskDone, EncodeText(image, format, bytes));
        EXPECT_EQ(0u, bytes.find(magics[format]));
        LImage back;
        ASSERT_EQ(kTaskDone, DecodeText(bytes, back));
        if (format % 3 == 2) {
            EXPECT_TRUE(SamePixels(back, image));
        } else if (format % 3 == 1) {
            EXPECT_TRUE(SamePixels(back, grey));
        } else {
            for (int32_t y = 0; y < 5; ++y)
                for (int32_t x = 0; x < 21; ++x)
                    EXPECT_EQ((Pixel(grey, x, y) & 0xFF) < 32 ? 0xFF000000u : 0xFFFFFFFFu, Pixel(back, x, y));
        }
    }
    // Plain kinds: one line per row however long.
    std::string plain;
    ASSERT_EQ(kTaskDone, EncodeText(image, 2, plain));
    size_t lines = 0;
    for (char c : plain)
        lines += c == '\n';
    EXPECT_EQ(3u + 5u, lines);
    // A choice outside 0 to 5 fails.
    std::string none;
    EXPECT_EQ(kTaskFailed, EncodeText(image, 6, none));
    EXPECT_EQ(kTaskFailed, EncodeText(image, -1, none));
}

TEST(PnmCodec, BilevelThreshold)
{
    LImage image;
    image.Create(1, 2, 1);
    SetPixel(image, 0, 0, 0xFF1F1F1Fu); // grey 31
    SetPixel(image, 1, 0, 0xFF202020u); // grey 32
    std::string bytes;
    ASSERT_EQ(kTaskDone, EncodeText(image, 0, bytes, 32));
    EXPECT_EQ("P1\n2 1\n1 0\n", bytes);
    ASSERT_EQ(kTaskDone, EncodeText(image, 3, bytes, 32));
    EXPECT_EQ(std::string("P4\n2 1\n\x80", 8), bytes);
}

TEST(PnmCodec, StopRequestsEndDecodingAndEncoding)
{
    StoppedContext stopped;
    LImage image;
    LMemoryReadStream stream;
    const std::string bytes = Fixture(L"src.ppm");
    stream.SetMemory(bytes.data(), bytes.size());
    DibMemorySource source(stream);
    int32_t bits = 0;
    EXPECT_EQ(kTaskStopped, DecodePnm(source, image, bits, &stopped));
    LImage picture;
    MakePattern(picture, 1, 4, 4);
    std::string out;
    EXPECT_EQ(kTaskStopped, Encode([&](DibSink& sink) { return EncodePnm(picture, {}, sink, &stopped); }, out));
}

class PnmFiles : public ScratchFolderTest {};

TEST_F(PnmFiles, DispatchReachesTheCodecForEveryExtension)
{
    LImage image;
    MakePattern(image, 1, 7, 3);
    // The default choice writes P6 whatever the extension.
    for (const wchar_t* name : {L"a.pnm", L"a.pbm", L"a.pgm", L"a.ppm"}) {
        const std::wstring path = PathOf(name);
        ASSERT_TRUE(LImage::SaveToFile(image, path.c_str()));
        LImage back;
        EXPECT_EQ(24, LImage::LoadFile(path.c_str(), back));
        EXPECT_TRUE(SamePixels(back, image));
    }
    LImageSaveOptions options;
    options.SetDefaults();
    options.pnmFormat = 1;
    LBuffer buffer;
    ASSERT_EQ(kTaskDone, LImage::EncodeToMemoryWithOptions(image, buffer, kMemoryImagePgm, options));
    ASSERT_GT(buffer.size, 2u);
    EXPECT_EQ(0, std::memcmp(buffer.data, "P2", 2));
    LImage back;
    EXPECT_EQ(8, LImage::LoadFromMemory(back, buffer.data, buffer.size, kMemoryImagePnm));
}

} // namespace
