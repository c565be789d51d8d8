#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "imaging/PackedPixels.h"
#include "imaging/convert/PixelCodec.h"

namespace {

struct Quad {
    uint8_t b, g, r, a;
    bool operator==(const Quad&) const = default;
};

Quad ReadAs(int32_t format, const uint8_t* pixel)
{
    uint8_t q[4];
    GetPixelReader(format)(pixel, q);
    return {q[0], q[1], q[2], q[3]};
}

Quad ReadWord(int32_t format, uint16_t word)
{
    uint8_t bytes[2];
    std::memcpy(bytes, &word, 2);
    return ReadAs(format, bytes);
}

int Rounded(int x, int max)
{
    return int(std::floor(x * 255.0 / max + 0.5));
}

} // namespace

TEST(PixelCodec, SixteenBitFieldsReadAsRoundedExpansion)
{
    for (int x = 0; x < 32; ++x)
        EXPECT_EQ(ExpandField5Rounded(x), Rounded(x, 31)) << x;
    for (int x = 0; x < 64; ++x)
        EXPECT_EQ(ExpandField6Rounded(x), Rounded(x, 63)) << x;

    // Every field is taken by itself: each 16-bit reader against the rounded expansion.
    for (uint32_t w = 0; w < 0x10000; w += 7) {
        Quad q565 = ReadWord(2, uint16_t(w));
        ASSERT_EQ(q565, (Quad{uint8_t(Rounded(w & 31, 31)), uint8_t(Rounded((w >> 5) & 63, 63)),
                              uint8_t(Rounded(w >> 11, 31)), 255}))
                << w;
        Quad colours{uint8_t(Rounded(w & 31, 31)), uint8_t(Rounded((w >> 5) & 31, 31)),
                     uint8_t(Rounded((w >> 10) & 31, 31)), 0};
        Quad q1555 = ReadWord(3, uint16_t(w));
        colours.a = (w & 0x8000) ? 255 : 0;
        ASSERT_EQ(q1555, colours) << w;
        colours.a = 255;
        ASSERT_EQ(ReadWord(4, uint16_t(w)), colours) << w;
    }
}

TEST(PixelCodec, ReadsTheFormatsEdgeValues)
{
    struct Row {
        int32_t format;
        uint16_t word;
        Quad expected;
    };
    const Row rows[] = {
            {2, 0x07E0, {0, 255, 0, 255}},   {2, 0xF800, {0, 0, 255, 255}}, {2, 0x001F, {255, 0, 0, 255}},
            {2, 0x0018, {197, 0, 0, 255}}, // round(24 x 255 / 31); the unpack helpers give 198
            {2, 0x0003, {25, 0, 0, 255}},  // round(3 x 255 / 31); the unpack helpers give 24
            {3, 0x7FFF, {255, 255, 255, 0}}, {3, 0x8000, {0, 0, 0, 255}},   {4, 0x7FFF, {255, 255, 255, 255}},
            {4, 0x0000, {0, 0, 0, 255}},
    };
    for (const Row& row : rows)
        EXPECT_EQ(ReadWord(row.format, row.word), row.expected) << row.format << " " << row.word;

    const uint8_t bytes[4] = {10, 20, 30, 40};
    EXPECT_EQ(ReadAs(0, bytes), (Quad{10, 20, 30, 40}));
    EXPECT_EQ(ReadAs(1, bytes), (Quad{10, 20, 30, 255}));
    EXPECT_EQ(ReadAs(5, bytes), (Quad{30, 20, 10, 40}));
    EXPECT_EQ(ReadAs(6, bytes), (Quad{30, 20, 10, 255}));
    const uint8_t index = 7;
    EXPECT_EQ(ReadAs(12, &index), (Quad{7, 0, 0, 255}));
    const Quad magenta{255, 0, 255, 255};
    for (int32_t format : {7, 8, 9, 10, 11, -1, 13})
        EXPECT_EQ(ReadAs(format, bytes), magenta) << format;
}

TEST(PixelCodec, WritesEachFormat)
{
    struct Row {
        int32_t format;
        Quad colour;
        uint8_t expected[4];
        int size;
    };
    const Row rows[] = {
            {0, {1, 2, 3, 4}, {1, 2, 3, 4}, 4},
            {1, {1, 2, 3, 4}, {1, 2, 3, 0xEE}, 3},
            {5, {1, 2, 3, 4}, {3, 2, 1, 4}, 4},
            {6, {1, 2, 3, 4}, {3, 2, 1, 0xEE}, 3},
            {12, {9, 2, 3, 4}, {9, 0xEE, 0xEE, 0xEE}, 1},
            // 5-6-5: R >> 3 in 11-15, G >> 2 in 5-10, B >> 3 in 0-4.
            {2, {0xFF, 0x04, 0x80, 0}, {0x3F, 0x80, 0xEE, 0xEE}, 2},
            // Formats 3 and 4: bit 15 is the top bit of A; green is not affected by it.
            {3, {0, 0xFF, 0, 128}, {0xE0, 0x83, 0xEE, 0xEE}, 2},
            {3, {0, 0xFF, 0, 127}, {0xE0, 0x03, 0xEE, 0xEE}, 2},
            {4, {0, 0, 0xFF, 200}, {0x00, 0xFC, 0xEE, 0xEE}, 2},
            {7, {1, 2, 3, 4}, {0xEE, 0xEE, 0xEE, 0xEE}, 0},
            {11, {1, 2, 3, 4}, {0xEE, 0xEE, 0xEE, 0xEE}, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.format);
        uint8_t pixel[4];
        std::memset(pixel, 0xEE, 4);
        const uint8_t q[4] = {row.colour.b, row.colour.g, row.colour.r, row.colour.a};
        GetPixelWriter(row.format)(pixel, q);
        EXPECT_EQ(std::memcmp(pixel, row.expected, 4), 0)
                << int(pixel[0]) << " " << int(pixel[1]) << " " << int(pixel[2]) << " " << int(pixel[3]);
    }
}

TEST(PackedPixels, UnpackReplicatesBitsWithoutRounding)
{
    uint8_t out[4];
    Unpack565ToBGR(0x0018, out);
    EXPECT_EQ(out[0], 198); // 24 << 3 | 24 >> 2
    Unpack565ToBGR(0x0003, out);
    EXPECT_EQ(out[0], 24);
    Unpack565ToBGRA(0x8410, out); // fields 16, 32, 16
    EXPECT_EQ((Quad{out[0], out[1], out[2], out[3]}), (Quad{132, 130, 132, 255}));
    Unpack565ToRGBA(0xF800, out);
    EXPECT_EQ((Quad{out[0], out[1], out[2], out[3]}), (Quad{255, 0, 0, 255}));
    Unpack565ToRGB(0x001F, out);
    EXPECT_EQ(out[2], 255);
    EXPECT_EQ(out[0], 0);

    Unpack555ToBGR(0xFC00, out); // bit 15 ignored, red full
    EXPECT_EQ(out[2], 255);
    EXPECT_EQ(out[0], 0);
    Unpack555ToRGBA(0x001F, out);
    EXPECT_EQ((Quad{out[0], out[1], out[2], out[3]}), (Quad{0, 0, 255, 255}));
    Unpack555ToBGRA(0x03E0, out);
    EXPECT_EQ((Quad{out[0], out[1], out[2], out[3]}), (Quad{0, 255, 0, 255}));
    Unpack555ToRGB(0x7C00, out);
    EXPECT_EQ(out[0], 255);
    Unpack1555ToBGRA(0x7FFF, out);
    EXPECT_EQ((Quad{out[0], out[1], out[2], out[3]}), (Quad{255, 255, 255, 0}));
    Unpack1555ToRGBA(0x8000, out);
    EXPECT_EQ((Quad{out[0], out[1], out[2], out[3]}), (Quad{0, 0, 0, 255}));
}

TEST(PackedPixels, PackTruncatesAndTreatsBit15AsTheFormatSays)
{
    const uint8_t bgr[3] = {0x0F, 0xFB, 0x87}; // B 15, G 251, R 135
    const uint8_t rgb[3] = {0x87, 0xFB, 0x0F};
    const uint16_t expected565 = uint16_t((0x87 >> 3) << 11 | (0xFB >> 2) << 5 | (0x0F >> 3));
    const uint16_t expected555 = uint16_t((0x87 >> 3) << 10 | (0xFB >> 3) << 5 | (0x0F >> 3));
    EXPECT_EQ(Pack565(0x87, 0xFB, 0x0F), expected565);
    EXPECT_EQ(PackBGRTo565(bgr), expected565);
    EXPECT_EQ(PackRGBTo565(rgb), expected565);
    EXPECT_EQ(Pack1555Opaque(0x87, 0xFB, 0x0F), expected555 | 0x8000);
    EXPECT_EQ(PackBGRTo1555Opaque(bgr), expected555 | 0x8000);
    EXPECT_EQ(PackRGBTo1555Opaque(rgb), expected555 | 0x8000);
    const uint8_t bgra127[4] = {0x0F, 0xFB, 0x87, 127}, bgra128[4] = {0x0F, 0xFB, 0x87, 128};
    const uint8_t rgba128[4] = {0x87, 0xFB, 0x0F, 128};
    EXPECT_EQ(PackBGRATo1555(bgra127), expected555);
    EXPECT_EQ(PackBGRATo1555(bgra128), expected555 | 0x8000);
    EXPECT_EQ(PackRGBATo1555(rgba128), expected555 | 0x8000);
    EXPECT_EQ(PackBGRTo555(bgr, 0x8000), expected555 | 0x8000);
    EXPECT_EQ(PackBGRTo555(bgr, 0x7FFF), expected555);
    EXPECT_EQ(PackRGBTo555(rgb, 0xFFFF), expected555 | 0x8000);

    // Repacking between the 16-bit layouts, over every word.
    for (uint32_t w = 0; w < 0x10000; ++w) {
        uint32_t g5 = (w >> 5) & 31, g6 = (w >> 5) & 63;
        uint16_t to565 = uint16_t(((w >> 10) & 31) << 11 | ((g5 << 1) | (g5 >> 4)) << 5 | (w & 31));
        ASSERT_EQ(Convert555To565(uint16_t(w)), to565) << w;
        uint16_t to555 = uint16_t((w >> 11) << 10 | (g6 >> 1) << 5 | (w & 31));
        ASSERT_EQ(Convert565To1555Opaque(uint16_t(w)), to555 | 0x8000) << w;
        ASSERT_EQ(Convert565To555(uint16_t(w), 0x8000), to555 | 0x8000) << w;
        ASSERT_EQ(Convert565To555(uint16_t(w), 0), to555) << w;
    }
}

TEST(PackedPixels, RowPackerMatchesThePixelPacker)
{
    uint8_t src[13 * 4];
    for (int i = 0; i < 13 * 4; ++i)
        src[i] = uint8_t(i * 37 + 11);
    uint16_t dst[14];
    dst[13] = 0xABCD;
    PackBGRARowTo565(src, 13, dst);
    for (int i = 0; i < 13; ++i)
        EXPECT_EQ(dst[i], PackBGRTo565(src + 4 * i)) << i;
    EXPECT_EQ(dst[13], 0xABCD);
}
