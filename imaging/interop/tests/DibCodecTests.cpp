#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "foundation/memory/LBuffer.h"
#include "foundation/streams/LMemoryReadStream.h"
#include "foundation/streams/LMemoryWriteStream.h"
#include "imaging/LImage.h"
#include "imaging/interop/DibCodec.h"
#include "testsupport/StoppedTaskContext.h"

namespace {

void Put16(std::string& out, uint32_t v)
{
    out.push_back(char(v & 0xFF));
    out.push_back(char((v >> 8) & 0xFF));
}

void Put32(std::string& out, uint32_t v)
{
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}

// A DIB with a 40-byte header: masks (for bit fields), palette entries and pixel bytes follow.
struct DibFields {
    int32_t width = 1;
    int32_t height = 1;
    uint16_t bitCount = 24;
    uint32_t compression = 0;
    uint32_t coloursUsed = 0;
    std::vector<uint32_t> masks;   // written after the header as given
    std::vector<uint32_t> palette; // 0x00RRGGBB entries
    std::string pixels;
};

std::string BuildDib(const DibFields& fields)
{
    std::string out;
    Put32(out, 40);
    Put32(out, uint32_t(fields.width));
    Put32(out, uint32_t(fields.height));
    Put16(out, 1);
    Put16(out, fields.bitCount);
    Put32(out, fields.compression);
    Put32(out, 0);
    Put32(out, 2835);
    Put32(out, 3780);
    Put32(out, fields.coloursUsed);
    Put32(out, 0);
    for (uint32_t mask : fields.masks)
        Put32(out, mask);
    for (uint32_t entry : fields.palette)
        Put32(out, entry);
    return out + fields.pixels;
}

struct Decoded {
    int result = -1;
    int32_t bitCount = 0;
};

Decoded Decode(const std::string& bytes, LImage& image, uint64_t pixelOffset = 0, LTaskContext* task = nullptr)
{
    LMemoryReadStream stream;
    stream.SetMemory(bytes.data(), bytes.size());
    DibMemorySource source(stream);
    DibDecodeRequest request;
    request.source = &source;
    request.pixelOffset = pixelOffset;
    request.target = &image;
    Decoded decoded;
    decoded.result = DecodeDib(request, task);
    decoded.bitCount = request.bitCount;
    return decoded;
}

// B, G, R (and A for 32-bit images) of a pixel, as one word 0xAARRGGBB (alpha 0xFF for 24-bit).
uint32_t PixelAt(LImage& image, int x, int y)
{
    const uint8_t* p = image.GetPixels() + int64_t(y) * image.rowStride0;
    if (image.format.format == 0) {
        p += x * 4;
        return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
    }
    p += x * 3;
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | 0xFF000000u;
}

std::string Bytes(std::initializer_list<int> values)
{
    std::string out;
    for (int v : values)
        out.push_back(char(v));
    return out;
}

const std::vector<uint32_t> kFourColours = {0x000000, 0xFF0000, 0x00FF00, 0x0000FF};

DibFields Rle8(int32_t width, int32_t height, std::string data)
{
    DibFields fields;
    fields.width = width;
    fields.height = height;
    fields.bitCount = 8;
    fields.compression = kDibRle8;
    fields.coloursUsed = 4;
    fields.palette = kFourColours;
    fields.pixels = std::move(data);
    return fields;
}

TEST(DibDecode, MalformedDibsAreRefusedWithTwo)
{
    DibFields good;
    good.width = 2;
    good.pixels = std::string(8, '\0');
    struct Case {
        const char* what;
        std::string bytes;
    };
    std::vector<Case> cases;
    auto add = [&cases](const char* what, DibFields fields) { cases.push_back({what, BuildDib(fields)}); };
    {
        std::string bytes = BuildDib(good);
        bytes[0] = 20; // a stored header size below 40 other than 12
        cases.push_back({"header size 20", bytes});
        cases.push_back({"short header", bytes.substr(0, 30)});
    }
    DibFields s = good;
    s.compression = 4;
    add("compression 4", s);
    s = good;
    s.bitCount = 8;
    s.coloursUsed = 257;
    add("257 colours", s);
    s = Rle8(2, 1, Bytes({2, 0, 0, 1}));
    s.bitCount = 4;
    add("RLE8 with 4 bits", s);
    s = good;
    s.compression = kDibRle4;
    s.bitCount = 8;
    add("RLE4 with 8 bits", s);
    s = good;
    s.compression = kDibBitFields;
    s.masks = {0xFF0000, 0xFF00, 0xFF};
    add("bit fields with 24 bits", s);
    s = good;
    s.bitCount = 2;
    add("2 bits", s);
    s = good;
    s.bitCount = 16;
    s.compression = kDibBitFields;
    s.masks = {0xF800, 0x0FE0, 0x001F};
    add("overlapping masks", s);
    s.masks = {0x10000, 0x07E0, 0x001F};
    add("16-bit mask above 0xFFFF", s);
    add("RLE8 top-down", Rle8(2, -1, Bytes({2, 1, 0, 0, 0, 1})));
    add("RLE8 delta", Rle8(2, 1, Bytes({1, 1, 0, 2, 1, 0, 0, 1})));
    add("RLE8 short row", Rle8(2, 2, Bytes({1, 1, 0, 0, 2, 1, 0, 0, 0, 1})));
    add("RLE8 early end", Rle8(2, 2, Bytes({2, 1, 0, 0, 0, 1})));
    add("RLE8 run past the padded row", Rle8(2, 1, Bytes({5, 1, 0, 0, 0, 1})));
    add("RLE8 index outside the palette", Rle8(2, 1, Bytes({2, 9, 0, 0, 0, 1})));
    add("RLE8 without an end", Rle8(2, 1, Bytes({2, 1, 0, 0})));
    s = good;
    s.bitCount = 8;
    s.coloursUsed = 16;
    s.palette.assign(16, 0x808080);
    s.pixels = Bytes({3, 20, 0, 0});
    add("index 20 of 16 colours", s);
    s = good;
    s.width = 1000;
    s.height = 1000;
    add("pixels longer than the input", s);
    s = good;
    s.width = 0;
    add("width 0", s);

    for (const Case& c : cases) {
        LImage image;
        EXPECT_EQ(Decode(c.bytes, image).result, kTaskFailed) << c.what;
    }
    LImage big;
    Decode(BuildDib([&] {
               DibFields b = good;
               b.width = 30000;
               b.height = 30000;
               return b;
           }()),
           big);
    EXPECT_FALSE(big.IsValid()) << "refused before the image is allocated";
}

TEST(DibDecode, AllZeroAlphaLoadsOpaqueAndAnyAlphaIsKept)
{
    DibFields fields;
    fields.width = 2;
    fields.bitCount = 32;
    fields.pixels = Bytes({1, 2, 3, 0, 4, 5, 6, 0});
    LImage image;
    Decoded decoded = Decode(BuildDib(fields), image);
    ASSERT_EQ(decoded.result, kTaskDone);
    EXPECT_EQ(decoded.bitCount, 32);
    EXPECT_EQ(image.format.format, 0);
    EXPECT_EQ(PixelAt(image, 0, 0), 0xFF030201u);
    EXPECT_EQ(PixelAt(image, 1, 0), 0xFF060504u);

    fields.pixels = Bytes({1, 2, 3, 0, 4, 5, 6, 9});
    ASSERT_EQ(Decode(BuildDib(fields), image).result, kTaskDone);
    EXPECT_EQ(PixelAt(image, 0, 0), 0x00030201u);
    EXPECT_EQ(PixelAt(image, 1, 0), 0x09060504u);
    EXPECT_EQ(image.format.xResolution, 2835);
    EXPECT_EQ(image.format.yResolution, 3780);
}

TEST(DibDecode, SixteenBitsReadAs555OrThroughTheirMasks)
{
    DibFields fields;
    fields.width = 3;
    fields.bitCount = 16;
    // 0x7FFF white, 0xFFFF white too (the top bit is ignored), 0x001F blue; two padding bytes.
    fields.pixels = Bytes({0xFF, 0x7F, 0xFF, 0xFF, 0x1F, 0x00, 0, 0});
    LImage image;
    ASSERT_EQ(Decode(BuildDib(fields), image).result, kTaskDone);
    EXPECT_EQ(image.format.format, 1);
    EXPECT_EQ(PixelAt(image, 0, 0), 0xFFFFFFFFu);
    EXPECT_EQ(PixelAt(image, 1, 0), 0xFFFFFFFFu);
    EXPECT_EQ(PixelAt(image, 2, 0), 0xFF0000FFu);

    // 5-6-5 masks: green 0x07E0 half way (32 of 63) scales to round(32 x 255 / 63) = 130.
    fields.compression = kDibBitFields;
    fields.masks = {0xF800, 0x07E0, 0x001F};
    fields.pixels = Bytes({0x00, 0xF8, 0x00, 0x04, 0x1F, 0x00, 0, 0});
    ASSERT_EQ(Decode(BuildDib(fields), image).result, kTaskDone);
    EXPECT_EQ(PixelAt(image, 0, 0), 0xFFFF0000u);
    EXPECT_EQ(PixelAt(image, 1, 0), 0xFF008200u);
    EXPECT_EQ(PixelAt(image, 2, 0), 0xFF0000FFu);
}

TEST(DibDecode, BitFieldChannelPacksScatteredBitsAndRounds)
{
    EXPECT_EQ(BitFieldChannel(0x3, 0x7), 109); // (3 x 255 + 3) / 7
    EXPECT_EQ(BitFieldChannel(0x7, 0x7), 255);
    EXPECT_EQ(BitFieldChannel(0x5, 0x5), 255); // two scattered bits both set
    EXPECT_EQ(BitFieldChannel(0x4, 0x5), 170); // the high one of two: v = 2 of 3
    EXPECT_EQ(BitFieldChannel(0xFFFFFFFF, 0), 0);
    EXPECT_EQ(BitFieldChannel(0x80000000u, 0xFFFFFFFFu), 128);
}

TEST(DibDecode, RunLengthDataWithAbsoluteRuns)
{
    // RLE8, 5 x 2 bottom-up: bottom row a run of 2 of index 1 and an absolute run of 3 (padded
    // to 4 bytes); top row a run of 5 of index 3.
    std::string data = Bytes({2, 1, 0, 3, 2, 3, 0, 0, 0, 0, 5, 3, 0, 0, 0, 1});
    LImage image;
    Decoded decoded = Decode(BuildDib(Rle8(5, 2, data)), image);
    ASSERT_EQ(decoded.result, kTaskDone);
    EXPECT_EQ(decoded.bitCount, 8);
    const uint32_t bottom[5] = {0xFFFF0000u, 0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu, 0xFF000000u};
    for (int x = 0; x < 5; ++x) {
        EXPECT_EQ(PixelAt(image, x, 1), bottom[x]) << x;
        EXPECT_EQ(PixelAt(image, x, 0), 0xFF0000FFu) << x;
    }

    // RLE4, 3 x 2: bottom row a run of 3 alternating the nibbles 1 and 2; top row an absolute run
    // of the nibbles 3, 2, 1.
    DibFields rle4 = Rle8(3, 2, Bytes({3, 0x12, 0, 0, 0, 3, 0x32, 0x10, 0, 0, 0, 1}));
    rle4.bitCount = 4;
    rle4.compression = kDibRle4;
    ASSERT_EQ(Decode(BuildDib(rle4), image).result, kTaskDone);
    EXPECT_EQ(PixelAt(image, 0, 1), 0xFFFF0000u);
    EXPECT_EQ(PixelAt(image, 1, 1), 0xFF00FF00u);
    EXPECT_EQ(PixelAt(image, 2, 1), 0xFFFF0000u);
    EXPECT_EQ(PixelAt(image, 0, 0), 0xFF0000FFu);
    EXPECT_EQ(PixelAt(image, 1, 0), 0xFF00FF00u);
    EXPECT_EQ(PixelAt(image, 2, 0), 0xFFFF0000u);
}

TEST(DibDecode, IndexedRowsCoreHeaderTopDownAndPixelOffset)
{
    // 1 bit, 10 x 1: bits from the most significant first.
    DibFields fields;
    fields.width = 10;
    fields.bitCount = 1;
    fields.palette = {0x000000, 0xFFFFFF};
    fields.pixels = Bytes({0xA0, 0x40, 0, 0});
    LImage image;
    ASSERT_EQ(Decode(BuildDib(fields), image).result, kTaskDone);
    const int expected[10] = {1, 0, 1, 0, 0, 0, 0, 0, 0, 1};
    for (int x = 0; x < 10; ++x)
        EXPECT_EQ(PixelAt(image, x, 0), expected[x] ? 0xFFFFFFFFu : 0xFF000000u) << x;

    // 12-byte core header, 4 bits, three-byte palette entries (16 implied), 2 x 2 bottom-up.
    std::string core;
    Put32(core, 12);
    Put16(core, 2);
    Put16(core, 2);
    Put16(core, 1);
    Put16(core, 4);
    for (int i = 0; i < 16; ++i)
        core += Bytes({i, i * 2, i * 3});
    core += Bytes({0x12, 0, 0, 0, 0x34, 0, 0, 0});
    ASSERT_EQ(Decode(core, image).result, kTaskDone);
    EXPECT_EQ(PixelAt(image, 0, 1), 0xFF030201u);
    EXPECT_EQ(PixelAt(image, 1, 1), 0xFF060402u);
    EXPECT_EQ(PixelAt(image, 0, 0), 0xFF090603u);
    EXPECT_EQ(PixelAt(image, 1, 0), 0xFF0C0804u);

    // Top-down 24 bits, 1 x 2, its pixels 6 bytes past the header (reached by skipping); an
    // offset inside the header is refused.
    DibFields top;
    top.height = -2;
    top.pixels = Bytes({9, 9, 9, 9, 9, 9, 1, 2, 3, 0, 4, 5, 6, 0});
    std::string bytes = BuildDib(top);
    ASSERT_EQ(Decode(bytes, image, 46).result, kTaskDone);
    EXPECT_EQ(PixelAt(image, 0, 0), 0xFF030201u);
    EXPECT_EQ(PixelAt(image, 0, 1), 0xFF060504u);
    EXPECT_EQ(Decode(bytes, image, 30).result, kTaskFailed);
}

TEST(DibDecode, StopRequestGivesOne)
{
    DibFields fields;
    fields.pixels = std::string(4, '\0');
    StoppedContext stopped;
    LImage image;
    EXPECT_EQ(Decode(BuildDib(fields), image, 0, &stopped).result, kTaskStopped);
}

struct Encoded {
    int result = -1;
    std::string bytes;
};

Encoded Encode(LImage& image, int32_t layout)
{
    LBuffer buffer;
    LMemoryWriteStream stream;
    stream.Attach(buffer);
    DibMemorySink sink(stream);
    DibEncodeRequest request;
    request.image = &image;
    request.layout = layout;
    request.sink = &sink;
    Encoded encoded;
    encoded.result = EncodeDib(request, nullptr);
    encoded.bytes.assign(reinterpret_cast<const char*>(buffer.data), buffer.size);
    return encoded;
}

uint32_t Word(const std::string& bytes, size_t offset)
{
    uint32_t v = 0;
    std::memcpy(&v, bytes.data() + offset, 4);
    return v;
}

TEST(DibEncode, ThirtyTwoBitsWriteTheVersion5HeaderAndRoundTrip)
{
    LImage image;
    image.Create(0, 3, 2);
    image.format.xResolution = 3780;
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x) {
            uint8_t* p = image.GetPixels() + y * image.rowStride0 + x * 4;
            p[0] = uint8_t(x);
            p[1] = uint8_t(y);
            p[2] = 7;
            p[3] = uint8_t(100 + x);
        }
    Encoded encoded = Encode(image, 0);
    ASSERT_EQ(encoded.result, kTaskDone);
    ASSERT_EQ(encoded.bytes.size(), 124u + 24u);
    EXPECT_EQ(Word(encoded.bytes, 0), 124u);
    EXPECT_EQ(Word(encoded.bytes, 16), uint32_t(kDibBitFields));
    EXPECT_EQ(Word(encoded.bytes, 20), 3u * 2u * 4u);
    EXPECT_EQ(Word(encoded.bytes, 24), 3780u);
    EXPECT_EQ(Word(encoded.bytes, 40), 0x00FF0000u);
    EXPECT_EQ(Word(encoded.bytes, 52), 0xFF000000u);
    EXPECT_EQ(encoded.bytes.substr(56, 4), "BGRs");
    EXPECT_EQ(Word(encoded.bytes, 124), 0x64070100u) << "the bottom row comes first";

    LImage back;
    ASSERT_EQ(Decode(encoded.bytes, back).result, kTaskDone);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            EXPECT_EQ(PixelAt(back, x, y), PixelAt(image, x, y));
}

TEST(DibEncode, TwentyFourBitRowsArePaddedAndOtherLayoutsFail)
{
    LImage image;
    image.Create(1, 3, 1);
    std::memset(image.GetPixels(), 0xAB, 9);
    Encoded encoded = Encode(image, 1);
    ASSERT_EQ(encoded.result, kTaskDone);
    ASSERT_EQ(encoded.bytes.size(), 40u + 12u);
    EXPECT_EQ(Word(encoded.bytes, 0), 40u);
    EXPECT_EQ(Word(encoded.bytes, 20), 12u);
    EXPECT_EQ(encoded.bytes.substr(40), std::string(9, char(0xAB)) + std::string(3, '\0'));

    // A 5-6-5 image is written as 24 bits through its pixel reader.
    LImage packed;
    packed.Create(2, 1, 1);
    packed.GetPixels()[0] = 0x00;
    packed.GetPixels()[1] = 0xF8; // pure red
    encoded = Encode(packed, 2);
    ASSERT_EQ(encoded.result, kTaskDone);
    EXPECT_EQ(encoded.bytes.substr(40), Bytes({0, 0, 0xFF, 0}));

    EXPECT_EQ(Encode(image, 12).result, kTaskFailed);
    EXPECT_EQ(Encode(image, -1).result, kTaskFailed);
}

} // namespace
