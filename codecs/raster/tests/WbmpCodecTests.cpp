#include <gtest/gtest.h>

#include <string>

#include "codecs/raster/PnmCodec.h"
#include "codecs/raster/WbmpCodec.h"
#include "codecs/raster/tests/RasterTestSupport.h"
#include "testsupport/ImageCodecsSession.h"
#include "imaging/ImageFileTypes.h"
#include "testsupport/ScratchFolder.h"

// Fixture: bilevel.wbmp `pbmtowbmp bilevel.pbm`.

using namespace rastertest;

namespace {

const bool kImageCodecsWbmpCodec = RegisterImageCodecsSession();

int EncodeToBytesWbmpCodec(LImage& image, std::string& bytes)
{
    return Encode([&](DibSink& sink) { return EncodeWbmp(image, sink, nullptr); }, bytes);
}

std::string WrittenInteger(uint32_t value)
{
    std::string bytes;
    Encode(
            [&](DibSink& sink) {
                RasterWriter writer(sink);
                return WriteWbmpInteger(writer, value) == kTaskDone && writer.Flush() ? kTaskDone : kTaskFailed;
            },
            bytes);
    return bytes;
}

int ReadInteger(const std::string& bytes, uint32_t& value)
{
    LMemoryReadStream stream;
    stream.SetMemory(bytes.data(), bytes.size());
    DibMemorySource source(stream);
    RasterReader reader(source);
    return ReadWbmpInteger(reader, value);
}

TEST(WbmpCodec, MultiByteIntegers)
{
    uint32_t value = 0;
    ASSERT_EQ(kTaskDone, ReadInteger(std::string("\x81\x00", 2), value));
    EXPECT_EQ(128u, value);
    EXPECT_EQ(kTaskFailed, ReadInteger("\x81", value));
    EXPECT_EQ(std::string("\x81\x00", 2), WrittenInteger(128));
    EXPECT_EQ(std::string(1, '\0'), WrittenInteger(0));
    EXPECT_EQ("\x82\x2C", WrittenInteger(300));
    EXPECT_EQ("\xFF\xFF\xFF\x7F", WrittenInteger(0xFFFFFFFFu)); // the low 28 bits
}

TEST(WbmpCodec, FilesRead)
{
    LImage image;
    LImage reference;
    int32_t bits = 0;
    ASSERT_EQ(kTaskDone, Decode(&DecodeWbmp, Fixture(L"bilevel.wbmp"), image, &bits));
    ASSERT_EQ(kTaskDone, Decode(&DecodePnm, Fixture(L"bilevel.pbm"), reference));
    EXPECT_EQ(2, bits);
    EXPECT_TRUE(SamePixels(image, reference));

    // Width 10: two bytes a row, the last six bits dropped.
    ASSERT_EQ(kTaskDone, Decode(&DecodeWbmp, std::string("\x00\x00\x0A\x01\x80\x7F", 6), image));
    EXPECT_EQ(0xFFFFFFFFu, Pixel(image, 0, 0));
    EXPECT_EQ(0xFF000000u, Pixel(image, 1, 0));
    EXPECT_EQ(0xFF000000u, Pixel(image, 8, 0));
    EXPECT_EQ(0xFFFFFFFFu, Pixel(image, 9, 0));

    // Type 1, a fixed header other than 0, short rows, a claim the input cannot hold.
    for (const std::string& bad :
         {std::string("\x01\x00\x01\x01\x80", 5), std::string("\x00\x01\x01\x01\x80", 5),
          std::string("\x00\x00\x0A\x02\x80\x7F\x00", 7), std::string("\x00\x00\x83\xD4\x60\x83\xD4\x60\x00", 9)}) {
        LImage refused;
        EXPECT_EQ(kTaskFailed, Decode(&DecodeWbmp, bad, refused));
        EXPECT_FALSE(refused.IsValid());
    }
}

TEST(WbmpCodec, WriterHalftone)
{
    // White and black are exact; rows of width 10 end in six zero bits.
    LImage image;
    image.Create(1, 10, 2);
    image.Fill(0xFFFFFFFFu);
    SetPixel(image, 3, 1, 0xFF000000u);
    std::string bytes;
    ASSERT_EQ(kTaskDone, EncodeToBytesWbmpCodec(image, bytes));
    EXPECT_EQ(std::string("\x00\x00\x0A\x02\xFF\xC0\xEF\xC0", 8), bytes);

    // Mid-grey comes out about half white.
    LImage grey;
    grey.Create(0, 200, 100);
    grey.Fill(0xFF808080u);
    ASSERT_EQ(kTaskDone, EncodeToBytesWbmpCodec(grey, bytes));
    LImage back;
    ASSERT_EQ(kTaskDone, Decode(&DecodeWbmp, bytes, back));
    int whites = 0;
    for (int32_t y = 0; y < 100; ++y)
        for (int32_t x = 0; x < 200; ++x)
            whites += (Pixel(back, x, y) & 0xFF) == 0xFF;
    EXPECT_GT(whites, 20000 * 40 / 100);
    EXPECT_LT(whites, 20000 * 60 / 100);
}

class WbmpFiles : public ScratchFolderTest {};

TEST_F(WbmpFiles, RoundTripThroughTheDispatch)
{
    LImage image;
    image.Create(1, 19, 5);
    image.Fill(0xFF000000u);
    for (int32_t x = 0; x < 19; x += 2)
        SetPixel(image, x, 2, 0xFFFFFFFFu);
    const std::wstring path = PathOf(L"a.wbmp");
    ASSERT_TRUE(LImage::SaveToFile(image, path.c_str()));
    LImage back;
    EXPECT_EQ(2, LImage::LoadFile(path.c_str(), back));
    EXPECT_TRUE(SamePixels(back, image));
}

} // namespace
