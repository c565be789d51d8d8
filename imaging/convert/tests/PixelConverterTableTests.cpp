#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "testsupport/PixelTestSupport.h"
#include "imaging/LImage.h"
#include "imaging/convert/PixelConverterTable.h"
#include "imaging/convert/YCbCrConverters.h"

TEST(PixelConverterTable, HoldsADirectConverterExactlyForTheListedPairs)
{
    // Rows by source format, columns by destination format; 'x' marks a direct converter.
    const char* const kPairs[13] = {
            "xxxxxxxxxx---", "xxxxxxxxxx---", "xxxxxxxxxx---", "xxxxxxxxxx---", "xxxxxxxxxx---",
            "xxxxxxxxxx---", "xxxxxxxxxx---", "xxxxx--xx----", "xxxxx--xxxx--", "xxxxx---xx---",
            "--------x-x--", "-----------x-", "------------x",
    };
    for (int s = 0; s < 13; ++s) {
        for (int d = 0; d < 13; ++d)
            EXPECT_EQ(GetPixelConverter(s, d) != nullptr, kPairs[s][d] == 'x') << s << " -> " << d;
    }
    EXPECT_EQ(GetPixelConverter(-1, 0), nullptr);
    EXPECT_EQ(GetPixelConverter(0, 13), nullptr);
    EXPECT_EQ(GetPixelConverter(7, 5), nullptr); // reached through format 0 by the caller
}

TEST(PixelConverterTable, EveryEntryFillsAnAllocatedDestinationOfItsPair)
{
    for (int s = 0; s < 13; ++s) {
        for (int d = 0; d < 13; ++d) {
            PixelConverter convert = GetPixelConverter(s, d);
            if (!convert)
                continue;
            LImage source, destination;
            source.Create(s, 7, 5);
            destination.Create(d, 7, 5);
            FillRandom(source, uint32_t(s * 13 + d));
            EXPECT_TRUE(convert(destination, source)) << s << " -> " << d;
        }
    }
}

TEST(PixelConverterTable, RgbPairsFollowTheChannelRules)
{
    const int width = 13, height = 3; // one group of eight and five single pixels per row
    for (int s = 0; s <= 6; ++s) {
        for (int d = 0; d <= 6; ++d) {
            if (s == d)
                continue;
            LImage source, destination;
            source.Create(s, width, height);
            destination.Create(d, width, height);
            FillRandom(source, uint32_t(10 + s));
            FillRandom(destination, uint32_t(20 + d)); // format 4 keeps the old words' bit 15
            std::vector<uint8_t> expected = BytesOf(destination);
            for (int y = 0; y < height; ++y) {
                for (int x = 0; x < width; ++x) {
                    const uint8_t* in = source.GetPixels() + y * source.rowStride0 + x * RefPixelSize(s);
                    uint8_t* out = expected.data() + y * destination.rowStride0 + x * RefPixelSize(d);
                    if (s == 3 && d == 4)
                        std::memcpy(out, in, 2); // the whole word, bit 15 included
                    else
                        RefWrite(d, out, RefRead(s, in));
                }
            }
            ASSERT_TRUE(GetPixelConverter(s, d)(destination, source));
            EXPECT_EQ(BytesOf(destination), expected) << s << " -> " << d;
        }
    }
}

TEST(PixelConverterTable, NamedRgbCases)
{
    struct Case {
        int src, dst;
        std::vector<uint8_t> in, out;
    };
    const Case cases[] = {
            {5, 6, {10, 20, 30, 40}, {10, 20, 30}},   // alpha dropped, R,G,B order kept
            {6, 1, {10, 20, 30}, {30, 20, 10}},       // red and blue swapped
            {6, 4, {0xFF, 0x08, 0x10}, {0x22, 0x7C}}, // R 31, G 1, B 2 packed, bit 15 of the zeroed word kept
            {4, 3, {0x22, 0x7C}, {0x22, 0xFC}},       // opaque: alpha bit set
            {3, 4, {0x34, 0x92}, {0x34, 0x92}},       // the whole word
    };
    for (const Case& c : cases) {
        LImage source, destination;
        source.Create(c.src, 1, 1);
        destination.Create(c.dst, 1, 1);
        std::memcpy(source.GetPixels(), c.in.data(), c.in.size());
        std::memset(destination.GetPixels(), 0, destination.GetByteSize32());
        ASSERT_TRUE(GetPixelConverter(c.src, c.dst)(destination, source));
        EXPECT_EQ(std::vector<uint8_t>(destination.GetPixels(), destination.GetPixels() + c.out.size()), c.out)
                << c.src << " -> " << c.dst;
    }
}

TEST(PixelConverterTable, RgbConverterRefusesOtherSizesAndImagesWithoutPixels)
{
    LImage source, destination;
    source.Create(0, 4, 4);
    FillRandom(source, 1);
    destination.Create(1, 4, 3);
    FillRandom(destination, 2);
    std::vector<uint8_t> before = BytesOf(destination);
    EXPECT_FALSE(GetPixelConverter(0, 1)(destination, source));
    EXPECT_EQ(BytesOf(destination), before);

    LImage empty;
    EXPECT_FALSE(ConvertRgbImage(destination, empty));
    LImage yuv;
    yuv.Create(8, 4, 3);
    EXPECT_FALSE(ConvertRgbImage(destination, yuv));
}

TEST(PixelConverterTable, YuvEntriesAreTheirPairsRoutines)
{
    // The encoder entries for a format-0 source give the encoder's own result and bytes.
    LImage bgra, viaTable, direct;
    bgra.Create(0, 6, 4);
    FillRandom(bgra, 5);
    viaTable.Create(9, 6, 4);
    direct.Create(9, 6, 4);
    ASSERT_TRUE(GetPixelConverter(0, 9)(viaTable, bgra));
    ASSERT_TRUE(GetYuv420Encoder(0, true)(direct, bgra));
    EXPECT_EQ(BytesOf(viaTable), BytesOf(direct));
    LImage wrong;
    wrong.Create(9, 6, 2);
    EXPECT_FALSE(GetPixelConverter(0, 9)(wrong, bgra));
    LImage packed;
    packed.Create(7, 5, 4);
    EXPECT_FALSE(GetPixelConverter(0, 7)(packed, bgra));
}
