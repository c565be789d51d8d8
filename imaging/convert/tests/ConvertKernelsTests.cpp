#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "testsupport/PixelTestSupport.h"
#include "imaging/convert/ConvertKernels.h"

namespace {

constexpr uint8_t kGuard = 0xA5;

// Converts `count` pixels with the pair's row routine into a destination pre-filled with
// `dstFill` followed by guard bytes.
std::vector<uint8_t> ConvertWithKernel(RowConverter convert, const std::vector<uint8_t>& in, int count,
                                       const std::vector<uint8_t>& dstFill)
{
    std::vector<uint8_t> out(dstFill);
    out.resize(dstFill.size() + 16, kGuard);
    convert(in.data(), count, out.data());
    return out;
}

// The same conversion pixel by pixel with the reference rules.
std::vector<uint8_t> ConvertWithReference(int src, int dst, const std::vector<uint8_t>& in, int count,
                                          const std::vector<uint8_t>& dstFill)
{
    std::vector<uint8_t> out(dstFill);
    out.resize(dstFill.size() + 16, kGuard);
    for (int i = 0; i < count; ++i) {
        const uint8_t* s = in.data() + i * RefPixelSize(src);
        uint8_t* d = out.data() + i * RefPixelSize(dst);
        if (src == 3 && dst == 4) // the whole word is copied, bit 15 included
            d[0] = s[0], d[1] = s[1];
        else
            RefWrite(dst, d, RefRead(src, s));
    }
    return out;
}

} // namespace

// Both the chosen (vector) routines and the plain ones, on rows of whole groups of eight, of
// a remainder only, and of both.
TEST(ConvertKernels, EveryPairMatchesTheChannelRulesForEveryRowLength)
{
    for (int src = 0; src <= 6; ++src) {
        for (int dst = 0; dst <= 6; ++dst) {
            if (src == dst) {
                EXPECT_EQ(GetRowConverter(src, dst), nullptr);
                EXPECT_EQ(GetRowConverterPlain(src, dst), nullptr);
                continue;
            }
            for (RowConverter convert : {GetRowConverter(src, dst), GetRowConverterPlain(src, dst)}) {
                ASSERT_NE(convert, nullptr) << src << "->" << dst;
                for (int count : {0, 1, 5, 8, 13, 16, 37, 300}) {
                    SCOPED_TRACE(testing::Message() << src << "->" << dst << " count " << count);
                    auto in = PseudoRandomBytes(size_t(count) * RefPixelSize(src) + 4, uint32_t(src * 7 + dst + count));
                    auto fill = PseudoRandomBytes(size_t(count) * RefPixelSize(dst), uint32_t(1000 + count));
                    EXPECT_EQ(ConvertWithKernel(convert, in, count, fill),
                              ConvertWithReference(src, dst, in, count, fill));
                }
            }
        }
    }
    EXPECT_EQ(GetRowConverter(7, 0), nullptr);
    EXPECT_EQ(GetRowConverter(0, 7), nullptr);
    EXPECT_EQ(GetRowConverter(-1, 0), nullptr);
}

TEST(ConvertKernels, SixteenBitEdgeValuesIntoBgra)
{
    struct Row {
        int src;
        uint16_t word;
        uint8_t bgra[4];
    };
    const Row rows[] = {
            {2, 0xFFFF, {255, 255, 255, 255}}, {2, 0xF800, {0, 0, 255, 255}},     {2, 0x07E0, {0, 255, 0, 255}},
            {2, 0x001F, {255, 0, 0, 255}},     {2, 0x8410, {132, 130, 132, 255}}, {2, 0x0018, {198, 0, 0, 255}},
            {3, 0x7FFF, {255, 255, 255, 0}},   {3, 0x8000, {0, 0, 0, 255}},       {4, 0x7FFF, {255, 255, 255, 255}},
    };
    for (const Row& row : rows) {
        uint8_t out[4];
        GetRowConverter(row.src, 0)(reinterpret_cast<const uint8_t*>(&row.word), 1, out);
        EXPECT_EQ(std::memcmp(out, row.bgra, 4), 0) << row.src << " " << row.word;
    }
}

TEST(ConvertKernels, AlphaBitOfFormat3FollowsTheTopBitOfAlpha)
{
    const uint8_t a127[4] = {0, 255, 0, 127}, a128[4] = {0, 255, 0, 128};
    uint16_t w = 0;
    GetRowConverter(0, 3)(a127, 1, reinterpret_cast<uint8_t*>(&w));
    EXPECT_EQ(w, 0x03E0);
    GetRowConverter(0, 3)(a128, 1, reinterpret_cast<uint8_t*>(&w));
    EXPECT_EQ(w, 0x83E0);
    // Sources without alpha give words with bit 15 set.
    const uint8_t bgr[3] = {0, 0, 0};
    GetRowConverter(1, 3)(bgr, 1, reinterpret_cast<uint8_t*>(&w));
    EXPECT_EQ(w, 0x8000);
}

TEST(ConvertKernels, RoundTripsThroughEightBitsKeepTheColourFields)
{
    std::vector<uint16_t> words(0x10000), back(0x10000);
    for (uint32_t w = 0; w < 0x10000; ++w)
        words[w] = uint16_t(w);
    std::vector<uint8_t> wide(0x10000 * 4);
    auto in = reinterpret_cast<const uint8_t*>(words.data());
    auto out = reinterpret_cast<uint8_t*>(back.data());

    GetRowConverter(2, 0)(in, 0x10000, wide.data());
    GetRowConverter(0, 2)(wide.data(), 0x10000, out);
    EXPECT_EQ(back, words);

    GetRowConverter(3, 0)(in, 0x10000, wide.data());
    GetRowConverter(0, 3)(wide.data(), 0x10000, out);
    EXPECT_EQ(back, words);

    GetRowConverter(4, 1)(in, 0x10000, wide.data());
    std::fill(back.begin(), back.end(), 0);
    GetRowConverter(1, 4)(wide.data(), 0x10000, out);
    for (uint32_t w = 0; w < 0x10000; ++w)
        ASSERT_EQ(back[w], w & 0x7FFF) << w; // bit 15 of the destination stays clear
}
