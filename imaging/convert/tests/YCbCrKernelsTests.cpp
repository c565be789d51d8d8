#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "testsupport/PixelTestSupport.h"
#include "imaging/convert/YCbCrKernels.h"
#include "imaging/convert/YuvClampTable.h"

namespace {

// The BT.601 equations as written for the two ranges, with >> an arithmetic shift.
int RefLuma(bool full, RefChannels c)
{
    return full ? (306 * c.r + 601 * c.g + 117 * c.b + 512) >> 10 : (263 * c.r + 516 * c.g + 100 * c.b + 16896) >> 10;
}

struct Sums {
    int r = 0, g = 0, b = 0, n = 0;
    void Add(RefChannels c) { r += c.r, g += c.g, b += c.b, ++n; }
    int Shift() const { return n == 4 ? 2 : n == 2 ? 1 : 0; }
};

int RefCb(bool full, const Sums& s)
{
    int k = s.Shift();
    int v = full ? 512 * s.b - 339 * s.g - 173 * s.r : 450 * s.b - 298 * s.g - 152 * s.r;
    return ((v + (1 << (9 + k)) - 1) >> (10 + k)) + 128;
}

int RefCr(bool full, const Sums& s)
{
    int k = s.Shift();
    int v = full ? 512 * s.r - 429 * s.g - 83 * s.b : 450 * s.r - 377 * s.g - 73 * s.b;
    return ((v + (1 << (9 + k)) - 1) >> (10 + k)) + 128;
}

RefChannels RefDecode(bool full, int y, int cb, int cr)
{
    int d = cb - 128, e = cr - 128;
    auto clamp = [](int v) { return std::clamp(v, 0, 255); };
    if (full) {
        int l = 1024 * y;
        return {clamp((l + 1436 * e + 512) >> 10), clamp((l - 352 * d - 731 * e + 512) >> 10),
                clamp((l + 1815 * d + 512) >> 10), 255};
    }
    int l = 1192 * (y - 16);
    return {clamp((l + 1634 * e + 512) >> 10), clamp((l - 401 * d - 832 * e + 512) >> 10),
            clamp((l + 2066 * d + 512) >> 10), 255};
}

struct Planes {
    int width, height, yStride, cStride;
    std::vector<uint8_t> y, cb, cr;
    Planes(int w, int h, uint32_t seed = 0)
            : width(w), height(h), yStride(w + 3), cStride((w + 1) / 2 + 1),
              y(PseudoRandomBytes(size_t(yStride) * h, seed + 1)),
              cb(PseudoRandomBytes(size_t(cStride) * ((h + 1) / 2), seed + 2)),
              cr(PseudoRandomBytes(size_t(cStride) * ((h + 1) / 2), seed + 3))
    {}
    YuvPlanes View() { return {y.data(), cb.data(), cr.data(), yStride, cStride, cStride}; }
};

const std::pair<int, int> kSizes[] = {{1, 1}, {3, 3}, {5, 3}, {4, 4}, {6, 1}, {1, 4}, {17, 5}};

} // namespace

TEST(YCbCrKernels, ClampTableMapsItsRangeOntoBytes)
{
    EnsureYuvClampTable();
    EnsureYuvClampTable();
    for (int v = -1024; v < 1280; ++v)
        ASSERT_EQ(YuvClampTable[kYuvClampTableOffset + v], std::clamp(v, 0, 255)) << v;
}

TEST(YCbCrKernels, LimitsOfBothRanges)
{
    struct Row {
        bool full;
        uint8_t grey;
        uint8_t y;
    };
    const Row rows[] = {{false, 255, 235}, {false, 0, 16}, {true, 255, 255}, {true, 0, 0}};
    for (const Row& row : rows) {
        uint8_t pixel[3] = {row.grey, row.grey, row.grey};
        uint8_t y = 0, cb = 0, cr = 0;
        GetYuv420EncodeRows(1, row.full)(pixel, nullptr, 1, &y, nullptr, &cb, &cr);
        EXPECT_EQ(y, row.y) << row.full << " " << int(row.grey);
    }
    // Any grey gives neutral chroma, alone or summed over a block.
    for (int g = 0; g < 256; ++g) {
        for (bool full : {false, true}) {
            uint8_t rows2[2][6];
            std::fill(&rows2[0][0], &rows2[0][0] + 12, uint8_t(g));
            uint8_t y[2][2], cb = 0, cr = 0;
            GetYuv420EncodeRows(6, full)(rows2[0], rows2[1], 2, y[0], y[1], &cb, &cr);
            ASSERT_EQ(cb, 128);
            ASSERT_EQ(cr, 128);
        }
        uint8_t pair[6] = {uint8_t(g), uint8_t(g), uint8_t(g), uint8_t(g), uint8_t(g), uint8_t(g)}, group[4];
        GetYuv422EncodeRow(1)(pair, 2, group);
        ASSERT_EQ(group[1], 128);
        ASSERT_EQ(group[3], 128);
    }

    struct Decode {
        bool full;
        uint8_t y, cb, cr;
        uint8_t bgr[3];
    };
    const Decode decodes[] = {
            {false, 16, 128, 128, {0, 0, 0}},        {false, 235, 128, 128, {255, 255, 255}},
            {true, 255, 128, 128, {255, 255, 255}},  {true, 0, 128, 128, {0, 0, 0}},
            {false, 0, 255, 128, {238, 0, 0}},       // red and green fall below 0 and are clamped
            {false, 255, 255, 255, {255, 125, 255}}, // red and blue clamped at 255
    };
    for (const Decode& d : decodes) {
        uint8_t y[1] = {d.y}, cb[1] = {d.cb}, cr[1] = {d.cr}, out[3] = {};
        GetYuv420DecodeRows(1, d.full)(y, nullptr, cb, cr, 1, out, nullptr);
        EXPECT_EQ(out[0], d.bgr[0]) << int(d.y) << " " << int(d.cb) << " " << int(d.cr);
        EXPECT_EQ(out[1], d.bgr[1]) << int(d.y) << " " << int(d.cb) << " " << int(d.cr);
        EXPECT_EQ(out[2], d.bgr[2]) << int(d.y) << " " << int(d.cb) << " " << int(d.cr);
    }
}

TEST(YCbCrKernels, PlanarEncodeFollowsTheEquationsForEverySourceFormat)
{
    for (int format = 0; format <= 6; ++format) {
        for (bool full : {false, true}) {
            for (auto [w, h] : kSizes) {
                SCOPED_TRACE(testing::Message()
                             << "format " << format << (full ? " full " : " video ") << w << "x" << h);
                int size = RefPixelSize(format), srcStride = w * size + 2;
                auto src = PseudoRandomBytes(size_t(srcStride) * h, uint32_t(format * 31 + w * h));
                Planes out(w, h);
                Planes expected = out;
                ASSERT_TRUE(EncodeYuv420Frame(format, full, src.data(), srcStride, w, h, out.View()));
                auto pixel = [&](int x, int y) { return RefRead(format, src.data() + y * srcStride + x * size); };
                for (int by = 0; by < (h + 1) / 2; ++by) {
                    for (int bx = 0; bx < (w + 1) / 2; ++bx) {
                        Sums sums;
                        for (int y = 2 * by; y < std::min(h, 2 * by + 2); ++y) {
                            for (int x = 2 * bx; x < std::min(w, 2 * bx + 2); ++x) {
                                expected.y[y * expected.yStride + x] = uint8_t(RefLuma(full, pixel(x, y)));
                                sums.Add(pixel(x, y));
                            }
                        }
                        expected.cb[by * expected.cStride + bx] = uint8_t(RefCb(full, sums));
                        expected.cr[by * expected.cStride + bx] = uint8_t(RefCr(full, sums));
                    }
                }
                EXPECT_EQ(out.y, expected.y);
                EXPECT_EQ(out.cb, expected.cb);
                EXPECT_EQ(out.cr, expected.cr);
            }
        }
    }
    Planes planes(2, 2);
    uint8_t src[16] = {};
    EXPECT_FALSE(EncodeYuv420Frame(7, false, src, 8, 2, 2, planes.View()));
    EXPECT_FALSE(EncodeYuv420Frame(0, false, src, 8, 0, 2, planes.View()));
}

TEST(YCbCrKernels, PackedEncodeFollowsTheEquationsForEverySourceFormat)
{
    for (int format = 0; format <= 6; ++format) {
        for (int w : {1, 2, 5, 8}) {
            SCOPED_TRACE(testing::Message() << "format " << format << " width " << w);
            int size = RefPixelSize(format), groups = (w + 1) / 2;
            auto src = PseudoRandomBytes(size_t(w) * size * 2, uint32_t(format + 100 * w));
            std::vector<uint8_t> out(groups * 4 * 2 + 4, uint8_t(0xC3));
            ASSERT_TRUE(EncodeYuv422Frame(format, src.data(), w * size, w, 2, out.data(), groups * 4));
            std::vector<uint8_t> expected(out.size(), uint8_t(0xC3));
            for (int row = 0; row < 2; ++row) {
                for (int g = 0; g < groups; ++g) {
                    RefChannels p0 = RefRead(format, src.data() + row * w * size + 2 * g * size);
                    bool single = 2 * g + 1 == w;
                    RefChannels p1 = single ? p0 : RefRead(format, src.data() + row * w * size + (2 * g + 1) * size);
                    Sums sums;
                    sums.Add(p0);
                    if (!single)
                        sums.Add(p1);
                    uint8_t* q = expected.data() + row * groups * 4 + 4 * g;
                    q[0] = uint8_t(RefLuma(false, p0));
                    q[1] = uint8_t(RefCb(false, sums));
                    q[2] = uint8_t(RefLuma(false, p1));
                    q[3] = uint8_t(RefCr(false, sums));
                }
            }
            EXPECT_EQ(out, expected);
        }
    }
}

TEST(YCbCrKernels, PlanarDecodeFollowsTheEquationsForEveryDestinationFormat)
{
    for (int format = 1; format <= 4; ++format) {
        for (bool full : {false, true}) {
            for (auto [w, h] : kSizes) {
                SCOPED_TRACE(testing::Message()
                             << "format " << format << (full ? " full " : " video ") << w << "x" << h);
                Planes in(w, h, uint32_t(format * 5 + w + h));
                int size = RefPixelSize(format), dstStride = w * size + 2;
                auto out = PseudoRandomBytes(size_t(dstStride) * h, 77);
                auto expected = out;
                ASSERT_TRUE(DecodeYuv420Frame(format, full, in.View(), w, h, out.data(), dstStride));
                for (int y = 0; y < h; ++y) {
                    for (int x = 0; x < w; ++x) {
                        int c = (y / 2) * in.cStride + x / 2;
                        RefWrite(format, expected.data() + y * dstStride + x * size,
                                 RefDecode(full, in.y[y * in.yStride + x], in.cb[c], in.cr[c]));
                    }
                }
                EXPECT_EQ(out, expected);
            }
        }
    }
    EXPECT_EQ(GetYuv420DecodeRows(0, false), nullptr);
    EXPECT_EQ(GetYuv420DecodeRows(5, true), nullptr);
}

TEST(YCbCrKernels, PackedDecodeFollowsTheEquationsForEveryDestinationFormat)
{
    for (int format = 0; format <= 4; ++format) {
        for (int w : {1, 2, 5, 9}) {
            SCOPED_TRACE(testing::Message() << "format " << format << " width " << w);
            int groups = (w + 1) / 2, size = RefPixelSize(format);
            auto src = PseudoRandomBytes(size_t(groups) * 4 * 3, uint32_t(format * 3 + w));
            auto out = PseudoRandomBytes(size_t(w) * size * 3, 5);
            auto expected = out;
            ASSERT_TRUE(DecodeYuv422Frame(format, src.data(), groups * 4, w, 3, out.data(), w * size));
            for (int row = 0; row < 3; ++row) {
                for (int x = 0; x < w; ++x) {
                    const uint8_t* g = src.data() + row * groups * 4 + 4 * (x / 2);
                    // The odd last pixel takes the group's second luma slot.
                    int luma = (x & 1) || x + 1 == w ? g[2] : g[0];
                    RefWrite(format, expected.data() + (row * w + x) * size, RefDecode(false, luma, g[1], g[3]));
                }
            }
            EXPECT_EQ(out, expected);
        }
    }
}

TEST(YCbCrKernels, FivePixelRowsInPackedFormat)
{
    uint8_t rgb[5 * 3];
    for (int i = 0; i < 15; ++i)
        rgb[i] = uint8_t(40 * i + 3);
    uint8_t packed[12];
    GetYuv422EncodeRow(6)(rgb, 5, packed);
    EXPECT_EQ(packed[8], packed[10]); // the third group holds one pixel, its luma twice

    uint8_t back[5 * 4];
    std::fill(back, back + 20, uint8_t(0xEE));
    GetYuv422DecodeRow(0)(packed, 5, 12, back);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(back[4 * i + 3], 255) << i;

    // A stride that ends before the final group: the last pixel is black.
    std::fill(back, back + 20, uint8_t(0xEE));
    GetYuv422DecodeRow(0)(packed, 5, 10, back);
    EXPECT_EQ(back[16], 0);
    EXPECT_EQ(back[17], 0);
    EXPECT_EQ(back[18], 0);
    EXPECT_EQ(back[19], 255);
    uint16_t word555 = 0x8000;
    GetYuv422DecodeRow(4)(packed, 1, 2, reinterpret_cast<uint8_t*>(&word555));
    EXPECT_EQ(word555, 0x8000); // black, bit 15 kept
}
