#include "codecs/raster/IcoCodec.h"
#include "codecs/raster/tests/RasterTestSupport.h"
#include "testsupport/ImageCodecsSession.h"
#include "imaging/ImageFileTypes.h"
#include "imaging/PixelFormat.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

using namespace rastertest;

namespace {

const bool kImageCodecsIcoCodec = RegisterImageCodecsSession();

void Put16(std::string& s, uint32_t v)
{
    s += char(v);
    s += char(v >> 8);
}

void Put32(std::string& s, uint32_t v)
{
    Put16(s, v & 0xFFFF);
    Put16(s, v >> 16);
}

std::string InfoHeader(int32_t width, int32_t height, uint32_t bits)
{
    std::string s;
    Put32(s, 40);
    Put32(s, uint32_t(width));
    Put32(s, uint32_t(height) * 2);
    Put16(s, 1);
    Put16(s, bits);
    s.append(24, '\0');
    return s;
}

// A w x h 32-bit DIB entry of one colour (bytes B, G, R, A), without a mask.
std::string Dib32(int32_t width, int32_t height, uint32_t bgra)
{
    std::string s = InfoHeader(width, height, 32);
    for (int32_t i = 0; i < width * height; ++i)
        Put32(s, bgra);
    return s;
}

// An 8-bit DIB entry: index 1 (colour 10, 20, 30) everywhere, the AND mask bit of the top-left pixel set.
std::string Dib8WithMask(int32_t size)
{
    std::string s = InfoHeader(size, size, 8);
    std::string table(1024, '\0');
    table[4] = 10, table[5] = 20, table[6] = 30;
    s += table;
    s.append(size_t(size) * size, '\1');
    const int32_t maskRow = ((size + 7) / 8 + 3) & ~3;
    std::string mask(size_t(maskRow) * size, '\0');
    mask[size_t(maskRow) * (size - 1)] = char(0x80); // the last stored row is the top one
    return s + mask;
}

struct Entry {
    uint8_t width;
    uint8_t height;
    uint8_t colours;
    std::string data;
    uint8_t reserved = 0;
};

// Directory and data in entry order; every offset field is 0 (the reader does not use them).
std::string IcoFile(const std::vector<Entry>& entries, uint16_t type = 1)
{
    std::string s;
    Put16(s, 0);
    Put16(s, type);
    Put16(s, uint32_t(entries.size()));
    for (const Entry& e : entries) {
        s += char(e.width);
        s += char(e.height);
        s += char(e.colours);
        s += char(e.reserved);
        Put16(s, 1);
        Put16(s, 32);
        Put32(s, uint32_t(e.data.size()));
        Put32(s, 0);
    }
    for (const Entry& e : entries)
        s += e.data;
    return s;
}

uint32_t BgraIcoCodec(LImage& image, int32_t x, int32_t y)
{
    uint32_t v;
    std::memcpy(&v, PixelAt(image, x, y), 4);
    return v;
}

// A picture of four coloured quarters, opaque.
void MakeQuarters(LImage& image, int32_t width, int32_t height)
{
    image.Create(kPixelFormatBGRA32, width, height);
    const uint32_t colours[4] = {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu, 0xFFFFFF00u};
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x)
            std::memcpy(image.GetPixels() + size_t(y) * image.rowStride0 + 4 * x,
                        &colours[(y * 2 / height) * 2 + x * 2 / width], 4);
}

int SaveIco(LImage& image, uint32_t set, std::string& bytes)
{
    LImageSaveOptions options;
    options.icoImageSet = set;
    return EncodeRasterBytes(image, kImageFileIco, options, bytes);
}

} // namespace

TEST(IcoDecode, ChoosesTheLargestEntryWithTheMostColours)
{
    struct Case {
        const char* name;
        std::vector<Entry> entries;
        int32_t chosen;
    };
    const Case cases[] = {
            {"a colour count of 0 wins at equal size",
             {{16, 16, 16, Dib32(16, 16, 0xFF000000u)},
              {32, 32, 16, Dib32(32, 32, 0xFF000001u)},
              {32, 32, 0, Dib32(32, 32, 0xFF000002u)}},
             2},
            {"a smaller entry never wins",
             {{48, 48, 16, Dib32(48, 48, 0xFF000000u)}, {32, 32, 0, Dib32(32, 32, 0xFF000001u)}},
             0},
            {"the later of two equal entries",
             {{16, 16, 0, Dib32(16, 16, 0xFF000000u)}, {16, 16, 0, Dib32(16, 16, 0xFF000001u)}},
             1},
            {"256 written as 0", {{0, 0, 0, Dib32(256, 256, 0xFF000000u)}, {48, 48, 0, Dib32(48, 48, 0xFF000001u)}}, 0},
    };
    for (const Case& c : cases) {
        LImage image;
        int32_t bits = 0;
        ASSERT_EQ(DecodeRasterBytes(IcoFile(c.entries), kImageFileIco, image, &bits), kTaskDone) << c.name;
        EXPECT_EQ(bits, 32) << c.name;
        EXPECT_EQ(BgraIcoCodec(image, 0, 0), 0xFF000000u + uint32_t(c.chosen)) << c.name;
    }
}

TEST(IcoDecode, DataIsFoundBySummedSizesAndMasksApplyBelow32Bits)
{
    // The 8-bit entry's mask makes the top-left pixel transparent; the rest is opaque index 1.
    LImage image;
    int32_t bits = 0;
    ASSERT_EQ(DecodeRasterBytes(IcoFile({{16, 16, 16, Dib32(16, 16, 0xFF000000u)}, {32, 32, 0, Dib8WithMask(32)}}),
                                kImageFileIco, image, &bits),
              kTaskDone);
    EXPECT_EQ(bits, 8);
    ASSERT_EQ(image.format.width, 32);
    ASSERT_EQ(image.format.height, 32);
    EXPECT_EQ(BgraIcoCodec(image, 0, 0), 0x001E140Au);
    EXPECT_EQ(BgraIcoCodec(image, 1, 0), 0xFF1E140Au);
    EXPECT_EQ(BgraIcoCodec(image, 0, 31), 0xFF1E140Au);

    // A 32-bit entry keeps its own alpha and has no mask to read.
    ASSERT_EQ(DecodeRasterBytes(IcoFile({{8, 8, 0, Dib32(8, 8, 0x40112233u)}}), kImageFileIco, image), kTaskDone);
    EXPECT_EQ(BgraIcoCodec(image, 7, 7), 0x40112233u);
}

TEST(IcoDecode, RefusesBadDirectoriesAndHostileEntries)
{
    const std::string good = Dib32(4, 4, 0xFF000000u);
    Entry reserved{4, 4, 0, good};
    reserved.reserved = 1;
    std::string huge = InfoHeader(60000, 60000, 32); // a 40-byte entry claiming 60000 x 60000
    std::string wrongDepth = InfoHeader(4, 4, 7) + std::string(200, '\0');
    struct Case {
        const char* name;
        std::string bytes;
    };
    const Case cases[] = {
            {"a cursor file", IcoFile({{4, 4, 0, good}}, 2)},
            {"no entries", IcoFile({})},
            {"reserved byte set in an entry not chosen", IcoFile({reserved, {8, 8, 0, Dib32(8, 8, 0)}})},
            {"pixels longer than the input", IcoFile({{0, 0, 0, huge}})},
            {"a depth of 7 bits", IcoFile({{4, 4, 0, wrongDepth}})},
            {"cut inside the pixels", IcoFile({{4, 4, 0, good}}).substr(0, 22 + 40 + 30)},
            {"cut inside the directory", IcoFile({{4, 4, 0, good}}).substr(0, 12)},
    };
    for (const Case& c : cases) {
        LargestAllocationScope largest;
        LImage image;
        EXPECT_EQ(DecodeRasterBytes(c.bytes, kImageFileIco, image), kTaskFailed) << c.name;
        EXPECT_FALSE(image.IsValid()) << c.name;
        EXPECT_LT(largest.Get(), 1u << 20) << c.name;
    }
    const std::string fixture = Fixture(L"magick.ico");
    ASSERT_FALSE(fixture.empty());
    // The last 48 rows of 8 bytes are the 32-bit entry's AND mask, which is not read.
    for (size_t cut = 0; cut < fixture.size() - 48 * 8; cut += 7) {
        LImage image;
        ASSERT_EQ(DecodeRasterBytes(fixture.substr(0, cut), kImageFileIco, image), kTaskFailed) << cut;
    }
    ExpectBitFlipsDecodeOrFail(fixture, kImageFileIco, 6 + 3 * 16 + 40);
}

TEST(IcoEncode, DefaultSetWritesThreeEntriesThatReadBack)
{
    CpuScalerScope scaler;
    LImage picture;
    MakeQuarters(picture, 64, 64);
    std::string bytes;
    ASSERT_EQ(SaveIco(picture, kDefaultIconImageSet, bytes), kTaskDone);
    ASSERT_GE(bytes.size(), 54u);
    EXPECT_EQ(Le16At(bytes, 2), 1u);
    ASSERT_EQ(Le16At(bytes, 4), 3u);
    struct Expected {
        uint8_t size;
        uint8_t colours;
        uint32_t bits;
    };
    const Expected expected[] = {{16, 16, 4}, {32, 0, 8}, {48, 0, 32}};
    uint32_t offset = 54;
    for (int i = 0; i < 3; ++i) {
        const size_t e = 6 + 16 * i;
        EXPECT_EQ(uint8_t(bytes[e]), expected[i].size);
        EXPECT_EQ(uint8_t(bytes[e + 1]), expected[i].size);
        EXPECT_EQ(uint8_t(bytes[e + 2]), expected[i].colours);
        EXPECT_EQ(Le16At(bytes, e + 6), expected[i].bits);
        EXPECT_EQ(Le32At(bytes, e + 12), offset);
        // The entry's data: a 40-byte header of height 2 x S, and the sizes add up.
        EXPECT_EQ(Le32At(bytes, offset), 40u);
        EXPECT_EQ(Le32At(bytes, offset + 8), 2u * expected[i].size);
        offset += Le32At(bytes, e + 8);
    }
    EXPECT_EQ(offset, bytes.size());

    LImage image;
    int32_t bits = 0;
    ASSERT_EQ(DecodeRasterBytes(bytes, kImageFileIco, image, &bits), kTaskDone);
    EXPECT_EQ(bits, 32);
    ASSERT_EQ(image.format.width, 48);
    EXPECT_EQ(BgraIcoCodec(image, 2, 2), 0xFFFF0000u);
    EXPECT_EQ(BgraIcoCodec(image, 45, 45), 0xFFFFFF00u);

    // The 4- and 8-bit entries keep the four colours exactly (16 and 256 palette entries).
    for (uint32_t set : {1u, 16u}) {
        ASSERT_EQ(SaveIco(picture, set, bytes), kTaskDone);
        ASSERT_EQ(DecodeRasterBytes(bytes, kImageFileIco, image), kTaskDone);
        const int32_t s = image.format.width;
        EXPECT_EQ(BgraIcoCodec(image, 1, 1), 0xFFFF0000u) << set;
        EXPECT_EQ(BgraIcoCodec(image, s - 2, 1), 0xFF00FF00u) << set;
        EXPECT_EQ(BgraIcoCodec(image, s - 2, s - 2), 0xFFFFFF00u) << set;
    }
}

TEST(IcoEncode, WidePictureGetsTransparentMarginsAndTheLargeEntryIsPng)
{
    CpuScalerScope scaler;
    LImage picture;
    MakeQuarters(picture, 200, 100);
    std::string bytes;
    ASSERT_EQ(SaveIco(picture, 32, bytes), kTaskDone); // 32 x 32 at 32 bits
    LImage image;
    ASSERT_EQ(DecodeRasterBytes(bytes, kImageFileIco, image), kTaskDone);
    for (int32_t y = 0; y < 32; ++y) {
        const bool margin = y < 8 || y >= 24;
        EXPECT_EQ(PixelAt(image, 16, y)[3], margin ? 0 : 255) << y;
    }

    // A 1000 x 1 line still has one row at 16 x 16.
    LImage line;
    MakeQuarters(line, 1000, 1);
    ASSERT_EQ(SaveIco(line, 4, bytes), kTaskDone);

    ASSERT_EQ(SaveIco(picture, 512, bytes), kTaskDone);
    EXPECT_EQ(uint8_t(bytes[6]), 0);
    EXPECT_EQ(uint8_t(bytes[7]), 0);
    EXPECT_EQ(bytes.substr(22, 4), "\x89PNG");
    int32_t bits = 0;
    ASSERT_EQ(DecodeRasterBytes(bytes, kImageFileIco, image, &bits), kTaskDone);
    EXPECT_EQ(image.format.width, 256);
    EXPECT_EQ(image.format.height, 256);

    EXPECT_EQ(SaveIco(picture, 0, bytes), kTaskFailed);
    EXPECT_EQ(SaveIco(picture, 1u << 13, bytes), kTaskFailed);
}

// magick.ico: `convert src.png -define icon:auto-resize=16,32,48 magick.ico` from a 48 x 48 red-to-blue
// gradient whose first four columns are transparent; magick48.rgba: `convert 'magick.ico[2]' -depth 8
// RGBA:magick48.rgba`, the 48 x 48 entry as R, G, B, A.
TEST(IcoDecode, AnotherToolsIconReadsItsLargestEntry)
{
    const std::string bytes = Fixture(L"magick.ico");
    const std::string expected = Fixture(L"magick48.rgba");
    ASSERT_FALSE(bytes.empty()) << "QUORVEL_TEST_DATA must name codecs/tests/data";
    ASSERT_EQ(expected.size(), 48u * 48 * 4);
    LImage image;
    ASSERT_EQ(DecodeRasterBytes(bytes, kImageFileIco, image), kTaskDone);
    ASSERT_EQ(image.format.width, 48);
    ASSERT_EQ(image.format.height, 48);
    int largest = 0;
    for (int32_t y = 0; y < 48; ++y)
        for (int32_t x = 0; x < 48; ++x) {
            const uint8_t* p = PixelAt(image, x, y);
            const uint8_t* e = reinterpret_cast<const uint8_t*>(expected.data()) + (y * 48 + x) * 4;
            const int rgba[4] = {p[2], p[1], p[0], p[3]};
            for (int c = 0; c < 4; ++c)
                largest = std::max(largest, std::abs(rgba[c] - int(e[c])));
        }
    EXPECT_EQ(largest, 0);
}
