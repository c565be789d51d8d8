#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "foundation/memory/LMemory.h"
#include "testsupport/PixelTestSupport.h"
#include "imaging/LImage.h"
#include "imaging/PixelFormat.h"
#include "imaging/convert/ChromaInterleaver.h"
#include "imaging/convert/PixelConverterTable.h"
#include "imaging/convert/YuvRowPath.h"
#include "imaging/convert/RgbToYuv420Rows.h"
#include "imaging/convert/Yuv422DecodeRows.h"
#include "imaging/convert/YuvToRgb16Rows.h"
#include "imaging/convert/Yuy2Splitter.h"

namespace {

const YuvRowPath kVectorPathsYuvVectorConversions[] = {YuvRowPath::Sse2, YuvRowPath::Avx2};

struct ForcedPathResetYuvVectorConversions {
    ~ForcedPathResetYuvVectorConversions() { StopForcingYuvRowPath(); }
};

// Two rows (or one) of 16-bit pixels from sources at an offset into a destination block that starts
// out random, so that format 4's kept bit 15 and any write past the rows show.
std::vector<uint8_t> Run16(Yuv420DecodeRows kernel, int32_t width, int offset, bool pair,
                           const std::vector<uint8_t>& luma, const std::vector<uint8_t>& chroma)
{
    const size_t chromaWidth = size_t(width + 1) / 2;
    std::vector<uint8_t> y(offset + 2 * size_t(width) + 1), cb(offset + chromaWidth + 1), cr(cb.size());
    std::memcpy(y.data() + offset, luma.data(), 2 * size_t(width));
    std::memcpy(cb.data() + offset, chroma.data(), chromaWidth);
    std::memcpy(cr.data() + offset, chroma.data() + 160, chromaWidth);
    std::vector<uint8_t> out = PseudoRandomBytes(offset + 4 * size_t(width) + 64, 77);
    uint8_t* dst0 = out.data() + offset;
    kernel(y.data() + offset, pair ? y.data() + offset + width : nullptr, cb.data() + offset, cr.data() + offset, width,
           dst0, pair ? dst0 + 2 * size_t(width) : nullptr);
    return out;
}

// Every width from 0 to 300 at odd addresses, pairs of rows and single rows: each vector path
// gives the plain loops' words and leaves every other byte as it was.
TEST(YuvVectorConversions, SixteenBitRowsMatchThePlainLoops)
{
    const std::vector<uint8_t> luma = PseudoRandomBytes(600, 21), chroma = PseudoRandomBytes(320, 22);
    for (YuvRowPath path : kVectorPathsYuvVectorConversions) {
        if (!CanRunYuvRowPath(path))
            continue;
        for (int32_t format : {2, 3, 4}) {
            for (bool full : {false, true}) {
                Yuv420DecodeRows plain = GetYuvToRgb16Rows(format, full, YuvRowPath::Plain);
                Yuv420DecodeRows vector = GetYuvToRgb16Rows(format, full, path);
                ASSERT_NE(plain, vector);
                for (int32_t width = 0; width <= 300; ++width) {
                    for (int offset : {0, 1, 3}) {
                        for (bool pair : {true, false}) {
                            ASSERT_EQ(Run16(plain, width, offset, pair, luma, chroma),
                                      Run16(vector, width, offset, pair, luma, chroma))
                                    << "path " << int(path) << ", format " << format << ", full " << full << ", width "
                                    << width << ", offset " << offset << ", pair " << pair;
                        }
                    }
                }
            }
        }
    }
}

// RGB rows of every width from 0 to 300 at odd addresses into packed 4:2:2 groups, from random
// channels and from channels of only 0 and 255: each vector path gives the plain loops' bytes and
// writes nothing past the row's groups.
TEST(YuvVectorConversions, PackedEncoderRowsMatchThePlainLoops)
{
    std::vector<uint8_t> extremes = PseudoRandomBytes(4 * 300 + 3, 61);
    for (uint8_t& b : extremes)
        b = b & 1 ? 255 : 0;
    const std::vector<uint8_t> sources[] = {PseudoRandomBytes(4 * 300 + 3, 63), extremes};
    for (YuvRowPath path : kVectorPathsYuvVectorConversions) {
        if (!CanRunYuvRowPath(path))
            continue;
        for (int32_t format = 0; format <= 6; ++format) {
            Yuv422EncodeRow plain = GetRgbToYuv422Row(format, YuvRowPath::Plain);
            Yuv422EncodeRow vector = GetRgbToYuv422Row(format, path);
            for (const std::vector<uint8_t>& source : sources) {
                for (int32_t width = 0; width <= 300; ++width) {
                    for (int offset : {0, 1, 3}) {
                        auto run = [&](Yuv422EncodeRow encode) {
                            std::vector<uint8_t> out(offset + 4 * 151 + 32, 0xCD);
                            encode(source.data() + offset, width, out.data() + offset);
                            return out;
                        };
                        ASSERT_EQ(run(plain), run(vector)) << "path " << int(path) << ", format " << format
                                                           << ", width " << width << ", offset " << offset;
                    }
                }
            }
        }
    }
}

// Packed 4:2:2 rows of every width from 0 to 300 at odd addresses into formats 0 to 4, with an odd
// width's last group inside the stride or cut off by it: each vector path gives the plain rows'
// bytes over a destination that starts out random (format 4 keeps bit 15), and nothing more.
TEST(YuvVectorConversions, PackedRowDecodersMatchThePlainRows)
{
    const std::vector<uint8_t> packed = PseudoRandomBytes(4 * 151 + 3, 41);
    for (YuvRowPath path : kVectorPathsYuvVectorConversions) {
        if (!CanRunYuvRowPath(path))
            continue;
        for (int32_t format = 0; format <= 4; ++format) {
            Yuv422DecodeRow plain = GetYuv422DecodeRowOnPath(format, YuvRowPath::Plain);
            Yuv422DecodeRow vector = GetYuv422DecodeRowOnPath(format, path);
            ASSERT_NE(plain, vector);
            for (int32_t width = 0; width <= 300; ++width) {
                for (int offset : {0, 1, 3}) {
                    for (int32_t stride : {4 * ((width + 1) / 2), 2 * width}) {
                        auto run = [&](Yuv422DecodeRow decode) {
                            std::vector<uint8_t> out = PseudoRandomBytes(offset + 4 * 300 + 64, 43);
                            decode(packed.data() + offset, width, stride, out.data() + offset);
                            return out;
                        };
                        ASSERT_EQ(run(plain), run(vector))
                                << "path " << int(path) << ", format " << format << ", width " << width << ", offset "
                                << offset << ", stride " << stride;
                    }
                }
            }
        }
    }
}

// RGB row pairs and single last rows of every width from 0 to 300 at odd addresses into luma and
// chroma rows, from random channels and from channels of only 0 and 255 (the largest sums): each
// vector path gives the plain loops' bytes and writes nothing past the rows.
TEST(YuvVectorConversions, EncoderRowsMatchThePlainLoops)
{
    std::vector<uint8_t> extremes = PseudoRandomBytes(2 * 4 * 300 + 3, 51);
    for (uint8_t& b : extremes)
        b = b & 1 ? 255 : 0;
    const std::vector<uint8_t> sources[] = {PseudoRandomBytes(2 * 4 * 300 + 3, 53), extremes};
    for (YuvRowPath path : kVectorPathsYuvVectorConversions) {
        if (!CanRunYuvRowPath(path))
            continue;
        for (int32_t format = 0; format <= 6; ++format) {
            const size_t size = GetBitsPerPixel(format) / 8;
            for (bool full : {false, true}) {
                Yuv420EncodeRows plain = GetRgbToYuv420Rows(format, full, YuvRowPath::Plain);
                Yuv420EncodeRows vector = GetRgbToYuv420Rows(format, full, path);
                for (const std::vector<uint8_t>& source : sources) {
                    for (int32_t width = 0; width <= 300; ++width) {
                        for (int offset : {0, 1, 3}) {
                            for (bool pair : {true, false}) {
                                auto run = [&](Yuv420EncodeRows encode) {
                                    std::vector<uint8_t> out(offset + 1024, 0xCD);
                                    uint8_t* y = out.data() + offset;
                                    const uint8_t* src = source.data() + offset;
                                    encode(src, pair ? src + size * width : nullptr, width, y, pair ? y + 300 : nullptr,
                                           y + 600, y + 800);
                                    return out;
                                };
                                ASSERT_EQ(run(plain), run(vector))
                                        << "path " << int(path) << ", format " << format << ", full " << full
                                        << ", width " << width << ", offset " << offset << ", pair " << pair;
                            }
                        }
                    }
                }
            }
        }
    }
}

// Every group count up to 150 (widths to 300) at odd addresses, with and without chroma, on each
// forced vector path: the groups' bytes land where the plain byte loop puts them, and nothing past
// them is written.
TEST(YuvVectorConversions, Yuy2RowSplitMatchesTheByteLoop)
{
    ForcedPathResetYuvVectorConversions reset;
    const std::vector<uint8_t> packed = PseudoRandomBytes(4 * 150 + 3, 31);
    for (YuvRowPath path : kVectorPathsYuvVectorConversions) {
        if (!ForceYuvRowPath(path))
            continue;
        for (int32_t groups = 0; groups <= 150; ++groups) {
            for (int offset : {0, 1, 3}) {
                for (bool chroma : {true, false}) {
                    std::vector<uint8_t> expected(640 + 3, 0xCD), actual(expected);
                    uint8_t* y = expected.data() + offset;
                    for (int32_t k = 0; k < groups; ++k) {
                        y[2 * k] = packed[offset + 4 * k];
                        y[2 * k + 1] = packed[offset + 4 * k + 2];
                        if (chroma) {
                            y[320 + k] = packed[offset + 4 * k + 1];
                            y[480 + k] = packed[offset + 4 * k + 3];
                        }
                    }
                    uint8_t* a = actual.data() + offset;
                    SplitYuy2Row(packed.data() + offset, groups, a, chroma ? a + 320 : nullptr,
                                 chroma ? a + 480 : nullptr);
                    ASSERT_EQ(expected, actual) << "path " << int(path) << ", " << groups << " groups, offset "
                                                << offset << ", chroma " << chroma;
                }
            }
        }
    }
}

// Interleaved chroma rows of every length up to 150 pairs at addresses aligned to 32 bytes and odd
// ones, one row and two rows with and without padding, with and without non-temporal stores, on each
// forced vector path: the byte loop's bytes, nothing past them.
TEST(YuvVectorConversions, ChromaInterleaveMatchesTheByteLoop)
{
    ForcedPathResetYuvVectorConversions reset;
    const std::vector<uint8_t> planes = PseudoRandomBytes(4 * 160, 33);
    for (YuvRowPath path : kVectorPathsYuvVectorConversions) {
        if (!ForceYuvRowPath(path))
            continue;
        for (int32_t pairs = 0; pairs <= 150; ++pairs) {
            for (int offset : {0, 1, 3}) {
                for (int32_t padding : {0, 16}) {
                    for (bool stream : {false, true}) {
                        const int32_t stride = pairs + padding;
                        std::vector<uint8_t> expected(4 * 160 + 64, 0xCD), block(expected);
                        uint8_t* actual = block.data() + (32 - uintptr_t(block.data()) % 32) % 32;
                        const uint8_t* cb = planes.data() + offset;
                        const uint8_t* cr = planes.data() + 2 * 160 + offset;
                        for (int32_t row = 0; row < 2; ++row) {
                            for (int32_t k = 0; k < pairs; ++k) {
                                expected[offset + 2 * row * stride + 2 * k] = cb[row * stride + k];
                                expected[offset + 2 * row * stride + 2 * k + 1] = cr[row * stride + k];
                            }
                        }
                        InterleavePlanes(cb, stride, cr, stride, actual + offset, 2 * stride, pairs, 2, stream);
                        ASSERT_EQ(0, std::memcmp(expected.data(), actual, 4 * 160))
                                << "path " << int(path) << ", " << pairs << " pairs, offset " << offset << ", padding "
                                << padding << ", stream " << stream;
                    }
                }
            }
        }
    }
}

// The bytes of every row of every plane that belong to the picture, one row after another.
std::vector<uint8_t> PictureBytes(LImage& image)
{
    const int32_t format = image.format.format, width = image.format.width, height = image.format.height;
    const int32_t half = (width + 1) / 2, chromaRows = (height + 1) / 2;
    std::vector<uint8_t> bytes;
    auto take = [&](const uint8_t* plane, int32_t stride, int32_t rowBytes, int32_t rows) {
        for (int32_t row = 0; row < rows; ++row)
            bytes.insert(bytes.end(), plane + intptr_t(row) * stride, plane + intptr_t(row) * stride + rowBytes);
    };
    if (format <= 6) {
        take(image.GetPixels(), int32_t(image.rowStride0), width * GetBitsPerPixel(format) / 8, height);
    } else if (format == 7) {
        take(image.GetPixels(), int32_t(image.rowStride0), 4 * half, height);
    } else {
        take(image.GetPixels(), int32_t(image.rowStride0), width, height);
        if (format == 10) {
            take(image.GetPlane1(), int32_t(image.rowStride1), 2 * half, chromaRows);
        } else {
            take(image.GetPlane1(), int32_t(image.rowStride1), half, chromaRows);
            take(image.GetPlane2(), int32_t(image.rowStride2), half, chromaRows);
        }
    }
    return bytes;
}

// The table's conversions that have vector rows give, on every forced path, the image of the plain
// loops (destinations start out alike and random, so that format 4's kept bit 15 shows), at sizes with odd
// widths and heights and one wide enough for whole vector steps.
TEST(YuvVectorConversions, TableConversionsGiveTheSameImagesOnEveryForcedPath)
{
    ForcedPathResetYuvVectorConversions reset;
    const int32_t pairs[][2] = {{8, 2}, {8, 3}, {8, 4}, {9, 2}, {9, 3}, {9, 4}, {8, 10}, {7, 8},
                                {7, 0}, {7, 1}, {7, 2}, {7, 3}, {7, 4}, {0, 8}, {1, 8},  {5, 8},
                                {6, 8}, {1, 9}, {0, 9}, {0, 7}, {1, 7}, {5, 7}, {6, 7}};
    const int32_t sizes[][2] = {{301, 7}, {64, 2}, {1, 1}, {33, 5}};
    for (const auto& p : pairs) {
        PixelConverter convert = GetPixelConverter(p[0], p[1]);
        ASSERT_NE(nullptr, convert);
        for (const auto& size : sizes) {
            LImage source;
            source.Create(p[0], size[0], size[1]);
            ASSERT_TRUE(source.IsValid());
            FillRandom(source, uint32_t(p[0] * 10 + p[1]));
            auto run = [&](YuvRowPath path) {
                LImage out;
                out.Create(p[1], size[0], size[1]);
                FillRandom(out, 5);
                EXPECT_TRUE(ForceYuvRowPath(path));
                // A refusal (format 10 refuses a 1 x 1 picture) must be the same on every path.
                if (!convert(out, source))
                    return std::vector<uint8_t>();
                return PictureBytes(out);
            };
            const std::vector<uint8_t> expected = run(YuvRowPath::Plain);
            ASSERT_TRUE(!expected.empty() || size[0] == 1) << p[0] << " -> " << p[1];
            for (YuvRowPath path : kVectorPathsYuvVectorConversions) {
                if (!CanRunYuvRowPath(path))
                    continue;
                // Also as if the picture were far larger than the cache: the writes that stream then.
                for (size_t streamFrom : {size_t(0), size_t(1)}) {
                    SetFastCopyStreamingThresholdForTesting(streamFrom);
                    std::vector<uint8_t> actual = run(path);
                    SetFastCopyStreamingThresholdForTesting(0);
                    ASSERT_EQ(expected, actual) << p[0] << " -> " << p[1] << ", path " << int(path) << ", " << size[0]
                                                << " x " << size[1] << ", streaming from " << streamFrom;
                }
            }
        }
    }
}

} // namespace
