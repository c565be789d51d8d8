#include <gtest/gtest.h>

#include <string>

#include "codecs/raster/PnmCodec.h"
#include "codecs/raster/SunRasterCodec.h"
#include "codecs/raster/tests/RasterTestSupport.h"
#include "testsupport/ImageCodecsSession.h"
#include "imaging/ImageFileTypes.h"
#include "testsupport/ScratchFolder.h"

// Fixtures made with netpbm: src8.ras `pnmtorast -standard src.ppm`, src8rle.ras `pnmtorast -rle src.ppm`
// (8 bits with a map), many24.ras `pnmtorast -standard many.ppm` (20 x 15, 300 colours: 24 bits),
// grey.ras `pnmtorast grey.pgm`. (This netpbm's pnmtorast writes 1-bit files blank; the 1-bit layout
// is checked on hand-made rows.)

using namespace rastertest;

namespace {

const bool kImageCodecsSunRasterCodec = RegisterImageCodecsSession();

std::string Big32(uint32_t v)
{
    return std::string{char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
}

std::string SunFile(uint32_t width, uint32_t height, uint32_t depth, uint32_t type, uint32_t mapType,
                    const std::string& map, const std::string& data, uint32_t magic = kSunRasterMagic)
{
    return Big32(magic) + Big32(width) + Big32(height) + Big32(depth) + Big32(0) + Big32(type) + Big32(mapType) +
           Big32(uint32_t(map.size())) + map + data;
}

int DecodeRle(const std::string& data, uint32_t rowLength, std::string& rows, int count)
{
    LMemoryReadStream stream;
    stream.SetMemory(data.data(), data.size());
    DibMemorySource source(stream);
    RasterReader reader(source);
    SunRleCarry carry;
    rows.clear();
    for (int i = 0; i < count; ++i) {
        std::string row(rowLength, '\0');
        if (!DecodeSunRleRow(reader, carry, reinterpret_cast<uint8_t*>(row.data()), rowLength))
            return i;
        rows += row;
    }
    return count;
}

TEST(SunRasterCodec, NetpbmFilesRead)
{
    struct Case {
        const wchar_t* name;
        const wchar_t* sameAs;
    };
    for (const Case& c : {Case{L"src8.ras", L"src.ppm"}, Case{L"src8rle.ras", L"src.ppm"},
                          Case{L"many24.ras", L"many.ppm"}, Case{L"grey.ras", L"grey.pgm"}}) {
        SCOPED_TRACE(testing::Message() << c.name);
        LImage image;
        LImage reference;
        int32_t bits = 0;
        ASSERT_EQ(kTaskDone, Decode(&DecodeSunRaster, Fixture(c.name), image, &bits));
        ASSERT_EQ(kTaskDone, Decode(&DecodePnm, Fixture(c.sameAs), reference));
        EXPECT_EQ(24, bits);
        EXPECT_TRUE(SamePixels(image, reference));
    }
}

TEST(SunRasterCodec, RunLengthRows)
{
    std::string rows;
    EXPECT_EQ(1, DecodeRle(std::string("\x80\x00\x41", 3), 2, rows, 1));
    EXPECT_EQ(std::string("\x80\x41", 2), rows);
    EXPECT_EQ(1, DecodeRle(std::string("\x80\x04\x11", 3), 5, rows, 1));
    EXPECT_EQ(std::string(5, '\x11'), rows);
    // A run that ends in the middle of the next row.
    EXPECT_EQ(2, DecodeRle(std::string("\x80\x04\x11\x22", 4), 3, rows, 2));
    EXPECT_EQ(std::string("\x11\x11\x11\x11\x11\x22", 6), rows);
    // Data that ends inside a run escape.
    EXPECT_EQ(0, DecodeRle(std::string("\x80\x04", 2), 5, rows, 1));
}

TEST(SunRasterCodec, HeaderChecksAndLayouts)
{
    LImage image;
    const std::string pixel(4, '\x10');
    // The magic's bytes in the reverse order, a type above 3, maps that do not fit the depth.
    EXPECT_EQ(kTaskFailed, Decode(&DecodeSunRaster, SunFile(1, 1, 24, 1, 0, "", pixel, 0x956AA659u), image));
    EXPECT_EQ(kTaskFailed, Decode(&DecodeSunRaster, SunFile(1, 1, 24, 4, 0, "", pixel), image));
    EXPECT_EQ(kTaskFailed, Decode(&DecodeSunRaster, SunFile(1, 1, 24, 1, 1, "abc", pixel), image));
    EXPECT_EQ(kTaskFailed, Decode(&DecodeSunRaster, SunFile(1, 1, 8, 1, 2, "abc", pixel), image));
    EXPECT_EQ(kTaskFailed, Decode(&DecodeSunRaster, SunFile(1, 1, 8, 1, 1, std::string(771, 'a'), pixel), image));
    EXPECT_EQ(kTaskFailed, Decode(&DecodeSunRaster, SunFile(1, 1, 4, 1, 0, "", pixel), image));

    // 1 bit, width 17: 4-byte rows; a set bit is black.
    ASSERT_EQ(kTaskDone,
              Decode(&DecodeSunRaster, SunFile(17, 1, 1, 1, 0, "", std::string("\x80\x00\x80\x00", 4)), image));
    EXPECT_EQ(0xFF000000u, Pixel(image, 0, 0));
    EXPECT_EQ(0xFFFFFFFFu, Pixel(image, 1, 0));
    EXPECT_EQ(0xFF000000u, Pixel(image, 16, 0));
    EXPECT_EQ(kTaskFailed, Decode(&DecodeSunRaster, SunFile(17, 1, 1, 1, 0, "", std::string(3, '\0')), image));
    // The same rows run-length encoded, a run crossing into the second row.
    ASSERT_EQ(kTaskDone,
              Decode(&DecodeSunRaster, SunFile(16, 2, 1, 2, 0, "", std::string("\x80\x02\xFF\x80\x00", 5)), image));
    EXPECT_EQ(0xFF000000u, Pixel(image, 15, 0));
    EXPECT_EQ(0xFF000000u, Pixel(image, 0, 1));
    EXPECT_EQ(0xFF000000u, Pixel(image, 7, 1));
    EXPECT_EQ(0xFFFFFFFFu, Pixel(image, 9, 1));

    // 8 bits with a 768-byte map: red at i, green at 256 + i, blue at 512 + i; an index past the map fails.
    std::string map(768, '\0');
    map[7] = 1;
    map[256 + 7] = 2;
    map[512 + 7] = 3;
    ASSERT_EQ(kTaskDone, Decode(&DecodeSunRaster, SunFile(1, 1, 8, 1, 1, map, std::string("\x07\x00", 2)), image));
    EXPECT_EQ(0xFF010203u, Pixel(image, 0, 0));
    EXPECT_EQ(kTaskFailed,
              Decode(&DecodeSunRaster, SunFile(1, 1, 8, 1, 1, "abcdef", std::string("\x02\x00", 2)), image));

    // 24 bits, width 3: 10-byte rows; B, G, R for type 1 and R, G, B for type 3.
    const std::string row24("\x01\x02\x03\x04\x05\x06\x07\x08\x09\x00", 10);
    ASSERT_EQ(kTaskDone, Decode(&DecodeSunRaster, SunFile(3, 1, 24, 1, 0, "", row24), image));
    EXPECT_EQ(0xFF030201u, Pixel(image, 0, 0));
    EXPECT_EQ(0xFF090807u, Pixel(image, 2, 0));
    ASSERT_EQ(kTaskDone, Decode(&DecodeSunRaster, SunFile(3, 1, 24, 3, 0, "", row24), image));
    EXPECT_EQ(0xFF010203u, Pixel(image, 0, 0));
    // 32 bits: a pad byte before each pixel; loads opaque.
    int32_t bits = 0;
    ASSERT_EQ(kTaskDone,
              Decode(&DecodeSunRaster, SunFile(1, 1, 32, 1, 0, "", std::string("\x00\x01\x02\x03", 4)), image, &bits));
    EXPECT_EQ(0, image.format.format);
    EXPECT_EQ(0xFF030201u, Pixel(image, 0, 0));
    EXPECT_EQ(24, bits);
}

TEST(SunRasterCodec, HostileAndDamagedFiles)
{
    LImage image;
    EXPECT_EQ(kTaskFailed, Decode(&DecodeSunRaster, SunFile(60000, 60000, 24, 1, 0, "", "12345678"), image));
    EXPECT_EQ(kTaskFailed, Decode(&DecodeSunRaster, SunFile(60000, 60000, 24, 2, 0, "", "12345678"), image));
    EXPECT_FALSE(image.IsValid());
    for (const wchar_t* name : {L"src8.ras", L"src8rle.ras", L"many24.ras", L"grey.ras"}) {
        const std::string whole = Fixture(name);
        ASSERT_FALSE(whole.empty());
        LImage cut;
        EXPECT_EQ(kTaskFailed, Decode(&DecodeSunRaster, whole.substr(0, whole.size() - 2), cut)) << name;
        for (size_t bit = 0; bit < whole.size() * 8; bit += 5) {
            std::string flipped = whole;
            flipped[bit / 8] = char(flipped[bit / 8] ^ (1 << (bit % 8)));
            LImage any;
            const int result = Decode(&DecodeSunRaster, flipped, any);
            EXPECT_TRUE(result == kTaskDone || result == kTaskFailed);
        }
    }
}

TEST(SunRasterCodec, WriterWritesPlain24BitRows)
{
    LImage image;
    image.Create(0, 3, 2);
    image.Fill(0x80112233u);
    std::string bytes;
    ASSERT_EQ(kTaskDone, Encode([&](DibSink& sink) { return EncodeSunRaster(image, sink, nullptr); }, bytes));
    EXPECT_EQ(SunFile(3, 2, 24, 1, 0, "", ""), bytes.substr(0, 32));
    ASSERT_EQ(32u + 2 * 10, bytes.size());
    EXPECT_EQ(std::string("\x33\x22\x11\x33\x22\x11\x33\x22\x11\x00", 10), bytes.substr(32, 10));
    LImage back;
    ASSERT_EQ(kTaskDone, Decode(&DecodeSunRaster, bytes, back));
    EXPECT_EQ(1, back.format.format); // the alpha is lost
    EXPECT_TRUE(SamePixels(back, image));
}

class SunRasterFiles : public ScratchFolderTest {};

TEST_F(SunRasterFiles, RoundTripThroughTheDispatch)
{
    LImage image;
    MakePattern(image, 1, 33, 7);
    const std::wstring path = PathOf(L"a.ras");
    ASSERT_TRUE(LImage::SaveToFile(image, path.c_str()));
    LImage back;
    EXPECT_EQ(24, LImage::LoadFile(path.c_str(), back));
    EXPECT_TRUE(SamePixels(back, image));
}

} // namespace
