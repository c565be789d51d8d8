#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "codecs/BmpCodec.h"
#include "testsupport/ImageCodecsSession.h"
#include "foundation/memory/LBuffer.h"
#include "foundation/streams/LFileReadStream.h"
#include "foundation/streams/LFileWriteStream.h"
#include "foundation/streams/LMemoryReadStream.h"
#include "foundation/streams/LMemoryWriteStream.h"
#include "imaging/ImageFileTypes.h"
#include "imaging/LImage.h"
#include "imaging/LImageSaveOptions.h"
#include "imaging/convert/PixelCodec.h"
#include "testsupport/TempFilePath.h"
#include "testsupport/TestDataFiles.h"

// Fixtures in codecs/tests/data, made from src.ppm (5 x 3, colours written out in P3 and turned into
// P6 by `convert src.ppm -depth 8`):
//   rgb24.bmp   convert src.ppm BMP3:rgb24.bmp                                  (40-byte header, 24 bits)
//   rle8.bmp    convert src.ppm -compress RLE -type Palette BMP3:rle8.bmp       (RLE8, 256 colours)
//   rgb565.bmp  convert src.ppm -define bmp:subtype=RGB565 rgb565.bmp           (124-byte header, 5-6-5 fields)
//   pal4.bmp    convert src.ppm -type Palette -colors 8 BMP3:pal4.bmp           (4 bits); pal4.ppm from it
//   bilevel.bmp convert src.ppm -colors 2 -type Bilevel BMP3:bilevel.bmp        (1 bit); bilevel.ppm from it
// The .ppm companions were made with `convert X.bmp -depth 8 X.ppm`.

namespace {

const bool kImageCodecsBmpCodec = RegisterImageCodecsSession();

struct Rgb {
    int width = 0;
    int height = 0;
    std::string pixels; // R, G, B rows, top row first
};

// The binary PPM files of the fixtures: "P6", width, height, 255, one whitespace, the pixels.
Rgb ReadPpm(const wchar_t* name)
{
    std::string bytes = ReadTestDataFile(name);
    Rgb rgb;
    int maxValue = 0;
    int consumed = 0;
    if (std::sscanf(bytes.c_str(), "P6 %d %d %d%n", &rgb.width, &rgb.height, &maxValue, &consumed) != 3 ||
        maxValue != 255)
        return Rgb();
    rgb.pixels = bytes.substr(size_t(consumed) + 1);
    return rgb;
}

int DecodeBytesBmpCodec(const std::string& bytes, LImage& image, int32_t* bits = nullptr)
{
    LMemoryReadStream stream;
    stream.SetMemory(bytes.data(), bytes.size());
    int32_t sourceBits = 0;
    int result = DecodeBmp(stream, image, sourceBits, nullptr);
    if (bits)
        *bits = sourceBits;
    return result;
}

int EncodeBytes(LImage& image, int32_t choice, std::string& bytes)
{
    LBuffer buffer;
    LMemoryWriteStream stream;
    stream.Attach(buffer);
    BmpEncodeOptions options;
    options.choice = choice;
    int result = EncodeBmp(image, options, stream, nullptr);
    bytes.assign(reinterpret_cast<const char*>(buffer.data), buffer.size);
    return result;
}

uint32_t Word(const std::string& bytes, size_t offset)
{
    uint32_t v = 0;
    std::memcpy(&v, bytes.data() + offset, 4);
    return v;
}

// The largest difference of any channel between a decoded image and the expected RGB pixels.
int LargestDifference(LImage& image, const Rgb& expected)
{
    if (image.format.width != expected.width || image.format.height != expected.height ||
        expected.pixels.size() < size_t(expected.width) * expected.height * 3)
        return 256;
    const int step = image.format.format == 0 ? 4 : 3;
    int largest = 0;
    for (int y = 0; y < expected.height; ++y)
        for (int x = 0; x < expected.width; ++x) {
            const uint8_t* p = image.GetPixels() + int64_t(y) * image.rowStride0 + x * step;
            const uint8_t* e = reinterpret_cast<const uint8_t*>(expected.pixels.data()) + (y * expected.width + x) * 3;
            for (int c = 0; c < 3; ++c)
                largest = std::max(largest, std::abs(int(p[2 - c]) - int(e[c])));
        }
    return largest;
}

TEST(BmpDecode, FilesOfAnotherToolReadWithTheirPixels)
{
    struct Case {
        const wchar_t* file;
        const wchar_t* expected;
        int32_t bits;
        int tolerance;
    };
    const Case cases[] = {
            {L"rgb24.bmp", L"src.ppm", 24, 0},  {L"rle8.bmp", L"src.ppm", 8, 0},
            {L"rgb565.bmp", L"src.ppm", 16, 8}, // within one step of 5 bits (the writer truncates)
            {L"pal4.bmp", L"pal4.ppm", 4, 0},   {L"bilevel.bmp", L"bilevel.ppm", 1, 0},
    };
    for (const Case& c : cases) {
        std::string bytes = ReadTestDataFile(c.file);
        ASSERT_FALSE(bytes.empty()) << "QUORVEL_TEST_DATA must name codecs/tests/data";
        Rgb expected = ReadPpm(c.expected);
        LImage image;
        int32_t bits = 0;
        ASSERT_EQ(DecodeBytesBmpCodec(bytes, image, &bits), kTaskDone) << c.file;
        EXPECT_EQ(bits, c.bits) << c.file;
        EXPECT_LE(LargestDifference(image, expected), c.tolerance) << c.file;
    }
}

TEST(BmpDecode, AnotherTypeThanBmIsRefused)
{
    std::string bytes = ReadTestDataFile(L"rgb24.bmp");
    ASSERT_FALSE(bytes.empty());
    bytes[1] = 'A';
    LImage image;
    EXPECT_EQ(DecodeBytesBmpCodec(bytes, image), kTaskFailed);
}

// Every prefix of every fixture and every single-bit flip in their headers: a cut file fails with
// 2 and a flipped one decodes or fails, never reading outside the input.
TEST(BmpDecode, TruncatedAndBitFlippedFilesFailCleanly)
{
    for (const wchar_t* file : {L"rgb24.bmp", L"rle8.bmp", L"rgb565.bmp", L"pal4.bmp", L"bilevel.bmp"}) {
        const std::string bytes = ReadTestDataFile(file);
        ASSERT_FALSE(bytes.empty());
        for (size_t length = 0; length < bytes.size(); ++length) {
            LImage image;
            // rle8.bmp's end-of-bitmap marker is its last two bytes; all earlier cuts must fail.
            EXPECT_EQ(DecodeBytesBmpCodec(bytes.substr(0, length), image), kTaskFailed) << length;
        }
        for (size_t bit = 0; bit < 54 * 8; ++bit) {
            std::string flipped = bytes;
            flipped[bit / 8] = char(flipped[bit / 8] ^ (1 << (bit % 8)));
            LImage image;
            int result = DecodeBytesBmpCodec(flipped, image);
            EXPECT_TRUE(result == kTaskDone || result == kTaskFailed) << bit;
        }
    }
    // Flips that break the file for certain: the type, the header size, the bit count, the compression.
    const std::string bytes = ReadTestDataFile(L"rgb24.bmp");
    for (size_t offset : {0, 14, 28, 30}) {
        std::string flipped = bytes;
        flipped[offset] = char(flipped[offset] ^ 0x04);
        LImage image;
        EXPECT_EQ(DecodeBytesBmpCodec(flipped, image), kTaskFailed) << offset;
    }
}

LImage& FillImage(LImage& image, int32_t format, int32_t width, int32_t height, uint32_t bgra)
{
    image.Create(format, width, height);
    image.Fill(bgra);
    return image;
}

TEST(BmpEncode, ThirtyTwoBitChoiceWritesTheLongHeaderAndAlpha)
{
    LImage image;
    FillImage(image, 0, 4, 3, 0x80102030u);
    std::string bytes;
    ASSERT_EQ(EncodeBytes(image, 2, bytes), kTaskDone);
    ASSERT_EQ(bytes.size(), 138u + 4u * 3u * 4u);
    EXPECT_EQ(bytes.substr(0, 2), "BM");
    EXPECT_EQ(Word(bytes, 2), uint32_t(bytes.size()));
    EXPECT_EQ(Word(bytes, 10), 138u);
    EXPECT_EQ(Word(bytes, 14), 124u);
    EXPECT_EQ(Word(bytes, 14 + 16), 3u);
    EXPECT_EQ(Word(bytes, 14 + 20), 4u * 3u * 4u);
    EXPECT_EQ(Word(bytes, 138), 0x80102030u);

    LImage back;
    int32_t bits = 0;
    ASSERT_EQ(DecodeBytesBmpCodec(bytes, back, &bits), kTaskDone);
    EXPECT_EQ(bits, 32);
    EXPECT_EQ(Word(std::string(reinterpret_cast<char*>(back.GetPixels()), 4), 0), 0x80102030u);

    // A 24-bit image written with the 32-bit choice comes out opaque.
    LImage rgb;
    FillImage(rgb, 1, 2, 2, 0xFF405060u);
    ASSERT_EQ(EncodeBytes(rgb, 2, bytes), kTaskDone);
    EXPECT_EQ(Word(bytes, 138), 0xFF405060u);
}

TEST(BmpEncode, TwentyFourBitChoicesLayAlphaOverTheColour)
{
    LImage image;
    FillImage(image, 0, 3, 1, 0x80000000u); // black at alpha 128
    std::string bytes;
    ASSERT_EQ(EncodeBytes(image, 1, bytes), kTaskDone);
    ASSERT_EQ(bytes.size(), 54u + 12u);
    EXPECT_EQ(Word(bytes, 10), 54u);
    EXPECT_EQ(Word(bytes, 14), 40u);
    EXPECT_EQ(Word(bytes, 14 + 20), 12u);
    // (0 x 128 + 255 x 127) >> 8 = 126 in every channel over white; the row is padded to 12 bytes.
    EXPECT_EQ(bytes.substr(54), std::string(9, char(126)) + std::string(3, '\0'));

    // Choice 0 keeps 5-6-5 precision in a 24-bit file: 0x123456 comes back as the 5-6-5 expansion.
    LImage colour;
    FillImage(colour, 1, 1, 1, 0xFF123456u);
    ASSERT_EQ(EncodeBytes(colour, 0, bytes), kTaskDone);
    EXPECT_EQ(Word(bytes, 14 + 14) & 0xFFFF, 24u);
    uint8_t packed[2];
    uint8_t expected[4];
    const uint8_t bgra[4] = {0x56, 0x34, 0x12, 0xFF};
    GetPixelWriter(2)(packed, bgra);
    GetPixelReader(2)(packed, expected);
    EXPECT_EQ(bytes.substr(54, 3), std::string(reinterpret_cast<char*>(expected), 3));
    EXPECT_NE(expected[0], 0x56);
}

TEST(BmpEncode, UnknownChoiceFailsAfterTheFileHeader)
{
    LImage image;
    FillImage(image, 1, 2, 2, 0xFF000000u);
    std::string bytes;
    EXPECT_EQ(EncodeBytes(image, 7, bytes), kTaskFailed);
    EXPECT_EQ(bytes.substr(0, 2), "BM");
}

TEST(BmpCodec, FileStreamsGiveTheSameBytesAndPixelsAsMemory)
{
    LImage image;
    image.Create(1, 7, 5);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 21; ++x)
            image.GetPixels()[y * image.rowStride0 + x] = uint8_t(x * 11 + y * 37);
    std::string inMemory;
    ASSERT_EQ(EncodeBytes(image, 1, inMemory), kTaskDone);

    TempFilePath path;
    {
        HANDLE file =
                CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
        ASSERT_NE(file, INVALID_HANDLE_VALUE);
        LFileWriteStream stream;
        stream.Attach(file);
        BmpEncodeOptions options;
        ASSERT_EQ(EncodeBmp(image, options, stream, nullptr), kTaskDone);
    }
    EXPECT_EQ(path.Read(), inMemory);

    LFileReadStream stream;
    ASSERT_TRUE(stream.Open(path.c_str()));
    LImage back;
    int32_t bits = 0;
    ASSERT_EQ(DecodeBmp(stream, back, bits, nullptr), kTaskDone);
    EXPECT_EQ(bits, 24);
    for (int y = 0; y < 5; ++y)
        EXPECT_EQ(std::memcmp(back.GetPixels() + y * back.rowStride0, image.GetPixels() + y * image.rowStride0, 21), 0)
                << y;
}

// The dispatch reaches the codec by type code: memory with the options' choice, files by extension.
TEST(BmpCodec, DispatchLoadsAndSavesBmp)
{
    LImage image;
    FillImage(image, 0, 3, 2, 0x80FF0000u);
    LBuffer buffer;
    LImageSaveOptions options;
    options.SetDefaults();
    options.bmpPixelFormat = 2;
    ASSERT_EQ(LImage::EncodeToMemoryWithOptions(image, buffer, kMemoryImageBmp, options), kTaskDone);
    LImage decoded;
    EXPECT_EQ(LImage::LoadFromMemory(decoded, buffer.data, buffer.size, kMemoryImageBmp), 32);
    EXPECT_EQ(Word(std::string(reinterpret_cast<char*>(decoded.GetPixels()), 4), 0), 0x80FF0000u);

    TempFilePath temp;
    const std::wstring path = std::wstring(temp.c_str()) + L".bmp";
    ASSERT_TRUE(LImage::SaveToFile(image, path.c_str()));
    LImage loaded;
    EXPECT_EQ(LImage::LoadFile(path.c_str(), loaded), 24); // the default choice writes 24 bits
    EXPECT_EQ(loaded.format.width, 3);
    EXPECT_EQ(loaded.format.height, 2);
    DeleteFileW(path.c_str());
}

} // namespace
